#pragma once
// The registry of models: one instance of each, created at start-up and kept for the whole run.
// Every model reaches another only through here. The accessors are declared over
// forward-declared classes so that including this header ties no folders together.
#include <memory>

class GameSceneModel;
class BgmModel;
class SeModel;
class UserDataModel;
class IngameModel;
class IngameTouchModel;
class IngameGameTouchModel;
class IngameCameraModel;
class IngameCharacterModel;
class IngameNPCModel;
class IngameEffectModel;
class IngameStageModel;
class IngameGoalModel;
class IngameStartUIModel;
class IngameGoalUIModel;
class IngameResultUIModel;
class IngameTitleUIModel;
class IngameUICharactersModel;
class IngameLoadingUIModel;
class IngameBonusStageUIModel;
class IngameEvaluationUIModel;
class IngameDispCoinModel;
class HeadPrefabModel;
class BodyPrefabModel;
class StageInfoModel;
class SlidingListModel;
class NPCNameListModel;
class ParameterListModel;

namespace engine {
class World;
}

class ModelManager {
 public:
  // Starts a fresh game context (util/game_context.h), constructs every model in registry order,
  // loads the master tables and grants the first unlocks on the default record. The new context
  // runs in `world` when given (its clock and generator are the game's; GameContext::AttachWorld).
  static void initialize(engine::World* world = nullptr);
  // Ends the game context: the application's controllers, the template cache, every model and the
  // helpers' state (tests start each case from a fresh registry).
  static void reset();
  static bool initialized();

  static ::GameSceneModel& GameSceneModel();
  static ::BgmModel& BgmModel();
  static ::SeModel& SeModel();
  static ::UserDataModel& UserDataModel();
  static ::IngameModel& IngameModel();
  static ::IngameTouchModel& IngameTouchModel();
  static ::IngameGameTouchModel& IngameGameTouchModel();
  static ::IngameCameraModel& IngameCameraModel();
  static ::IngameCharacterModel& IngamePlayerModel();
  static ::IngameNPCModel& IngameNPCModel();
  static ::IngameEffectModel& IngameEffectModel();
  static ::IngameStageModel& IngameStageModel();
  static ::IngameGoalModel& IngameGoalModel();
  static ::IngameStartUIModel& IngameStartUIModel();
  static ::IngameGoalUIModel& IngameGoalUIModel();
  static ::IngameResultUIModel& IngameResultUIModel();
  static ::IngameTitleUIModel& IngameTitleUIModel();
  static ::IngameUICharactersModel& IngameUICharactersModel();
  static ::IngameLoadingUIModel& IngameLoadingUIModel();
  static ::IngameBonusStageUIModel& IngameBonusStageUIModel();
  static ::IngameEvaluationUIModel& IngameEvaluationUIModel();
  static ::IngameDispCoinModel& IngameDispCoinModel();
  static ::HeadPrefabModel& HeadPrefabModel();
  static ::BodyPrefabModel& BodyPrefabModel();
  static ::StageInfoModel& StageInfoModel();
  static ::SlidingListModel& SlidingListModel();
  static ::NPCNameListModel& NPCNameListModel();
  static ::ParameterListModel& ParameterListModel();
};

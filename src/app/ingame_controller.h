#pragma once
// The one controller of the game scene: owns the race and screen controllers, wires the
// end-of-phase callbacks to phase changes, runs every controller once per frame, and on each
// phase change tears down and builds the views that the new phase needs.
#include <cstdint>
#include <memory>

#include "registry/ingame_model.h"

class BonusStageUIController;
class EffectController;
class EvaluationUIController;
class GameTouchController;
class GoalUIController;
class LoadingUIController;
class NPCController;
class PlayerController;
class ResultUIController;
class StageController;
class StartUIController;
class TitleUIController;
namespace engine {
class World;
}

class IngameController {
 public:
  // `world` is the scene the views build their objects in.
  explicit IngameController(engine::World& world);
  ~IngameController();

  // Start of the game scene: load the save, install the callbacks, enter the title.
  void createView();
  // Every frame, whatever the phase.
  void update();
  // End of the game scene (never reached in a normal run).
  void deleteView();

 private:
  // The phase switch: entry actions of the new phase.
  void OnChangeState(IngameModel::State state);
  // deleteView of the racers and their effects, which every phase but the race tears down.
  void DeleteRacers();

  engine::World& world_;
  std::unique_ptr<GameTouchController> gameTouchController;
  std::unique_ptr<PlayerController> _PlayerController;
  std::unique_ptr<NPCController> _NPCController;
  std::unique_ptr<EffectController> _EffectController;
  std::unique_ptr<StageController> _StageController;
  std::unique_ptr<TitleUIController> titleUIController;
  std::unique_ptr<EvaluationUIController> evaluationUIController;
  std::unique_ptr<LoadingUIController> loadingUIController;
  std::unique_ptr<StartUIController> startUIController;
  std::unique_ptr<GoalUIController> goalUIController;
  std::unique_ptr<ResultUIController> resultUIController;
  std::unique_ptr<BonusStageUIController> bonusStageUIController;
  // The frame the start signal went, for the race time of the goal's trace.
  int64_t playingFrame_ = 0;
};

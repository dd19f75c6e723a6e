#pragma once
// The one controller of the game scene: owns the race and screen controllers, wires the
// end-of-phase callbacks to phase changes, runs every controller once per frame, and on each
// phase change tears down and builds the views that the new phase needs.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "race/race_watchdog.h"
#include "registry/ingame_model.h"

class BonusStageUIController;
class EffectController;
class EvaluationUIController;
class GameTouchController;
class GoalUIController;
class LoadingUIController;
class NPCController;
class PauseUIController;
class PlayerController;
class RaceHudUIController;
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
  // The last resort of a race that makes no progress, in every mode (window, web, headless).
  void WatchRace();

  // One row of the controller table: what `update` and `deleteView` call on one controller,
  // each empty where the game leaves that call out.
  struct ControllerRow {
    std::function<void()> update;
    std::function<void()> deleteView;
  };
  enum class Calls { Both, UpdateOnly, DeleteViewOnly };
  template <class C>
  static ControllerRow Row(C& controller, Calls calls);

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
  std::unique_ptr<RaceHudUIController> raceHudUIController;
  std::unique_ptr<PauseUIController> pauseUIController;
  // Every controller in the order the game calls them, built once the members above exist.
  std::vector<ControllerRow> controllers_;
  // The frame the start signal went, for the race time of the goal's trace; moved on by the
  // frames a pause held the race.
  int64_t playingFrame_ = 0;
  int64_t pauseFrame_ = 0;  // the frame the race was paused
  RaceWatchdog raceWatchdog_;
  IngameModel::State previous_ = IngameModel::State::None;
};

#include "app/ingame_controller.h"

#include "app/race_frame.h"
#include "app/race_trace.h"
#include "app/screen_music.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "presentation/effect_controller.h"
#include "presentation/game_touch_controller.h"
#include "presentation/npc_controller.h"
#include "presentation/player_controller.h"
#include "presentation/stage_controller.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/bonus_stage_ui_controller.h"
#include "screens/evaluation_ui_controller.h"
#include "screens/goal_ui_controller.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "screens/ingame_goal_ui_model.h"
#include "screens/ingame_start_ui_model.h"
#include "screens/loading_ui_controller.h"
#include "screens/pause_ui_controller.h"
#include "screens/race_hud_ui_controller.h"
#include "screens/result_ui_controller.h"
#include "screens/start_ui_controller.h"
#include "screens/title_ui_controller.h"
#include "util/game_context.h"

template <class C>
IngameController::ControllerRow IngameController::Row(C& controller, Calls calls) {
  ControllerRow row;
  if (calls != Calls::DeleteViewOnly) row.update = [&controller] { controller.update(); };
  if (calls != Calls::UpdateOnly) row.deleteView = [&controller] { controller.deleteView(); };
  return row;
}

// The touch controller installs its show/hide callback on the touch model at once.
IngameController::IngameController(engine::World& world)
    : world_(world),
      gameTouchController(std::make_unique<GameTouchController>()),
      _PlayerController(std::make_unique<PlayerController>(world)),
      _NPCController(std::make_unique<NPCController>(world)),
      _EffectController(std::make_unique<EffectController>(world)),
      _StageController(std::make_unique<StageController>(world)) {
  // The screens, in the order the game makes them (the evaluation before the title).
  evaluationUIController = std::make_unique<EvaluationUIController>(world);
  titleUIController = std::make_unique<TitleUIController>(world);
  loadingUIController = std::make_unique<LoadingUIController>(world);
  startUIController = std::make_unique<StartUIController>(world);
  goalUIController = std::make_unique<GoalUIController>(world);
  resultUIController = std::make_unique<ResultUIController>(world);
  bonusStageUIController = std::make_unique<BonusStageUIController>(world);
  raceHudUIController = std::make_unique<RaceHudUIController>(world);
  pauseUIController = std::make_unique<PauseUIController>(world);
  // The racers and the course take their step in the race frame, before the screens; the touch
  // controller has no update; the bonus timer's view goes at the goal, never with the scene.
  controllers_ = {
      Row(*_PlayerController, Calls::DeleteViewOnly),
      Row(*_NPCController, Calls::DeleteViewOnly),
      Row(*_EffectController, Calls::DeleteViewOnly),
      Row(*_StageController, Calls::DeleteViewOnly),
      Row(*evaluationUIController, Calls::Both),
      Row(*titleUIController, Calls::Both),
      Row(*loadingUIController, Calls::Both),
      Row(*startUIController, Calls::Both),
      Row(*goalUIController, Calls::Both),
      Row(*resultUIController, Calls::Both),
      Row(*bonusStageUIController, Calls::UpdateOnly),
      Row(*raceHudUIController, Calls::Both),
      Row(*pauseUIController, Calls::Both),
      Row(*gameTouchController, Calls::DeleteViewOnly),
  };
}

IngameController::~IngameController() = default;

void IngameController::createView() {
  ModelManager::UserDataModel().Load();
  gameTouchController->createView(world_);
  ModelManager::IngameStartUIModel().DelegateEndCountDown = [] {
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Playing);
  };
  // The player crossing the line (or forced in) ends the race.
  ModelManager::IngameGoalModel().DelegateGoalPlayer = [] {
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Goal);
  };
  ModelManager::IngameGoalUIModel().DelegateGoalEnd = [] {
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Result);
  };
  // The bonus timer running out puts the player in.
  ModelManager::IngameBonusStageUIModel().DelegateChangeEndState = [] {
    ModelManager::IngameGoalModel().ForceGoalIn(ModelManager::IngamePlayerModel());
  };
  // The back button and the window going away reach the race's pause.
  engine::PointerInput::Of(world_).SetSignalListener(
      [this](engine::AppSignal signal) { pauseUIController->OnSignal(signal); });
  IngameModel& ingame = ModelManager::IngameModel();
  ingame.DelegateChangeStete = [this](IngameModel::State state) {
    OnChangeState(state);
    PlayScreenMusic(state, previous_);
    previous_ = state;
  };
  // Through None, so the title's entry actions run even if an earlier run left us in Title.
  ingame.SetIngameState(IngameModel::State::None);
  ingame.SetIngameState(IngameModel::State::Title);
}

void IngameController::update() {
  UpdateRaceFrame({*_PlayerController, *_NPCController, *_EffectController, *_StageController});
  if (ModelManager::IngameModel().IngameState() == IngameModel::State::Playing) WatchRace();
  for (const ControllerRow& row : controllers_)
    if (row.update) row.update();
}

void IngameController::WatchRace() {
  IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  const float distance = glm::distance(player.CurrentPos, player.GoalPos);
  switch (raceWatchdog_.Update(GameContext::clock().deltaTime(), distance)) {
    case RaceWatchdog::Action::PutBack:
      engine::Log::Info("Race: the player's runner came no nearer the goal for " +
                        std::to_string(static_cast<int>(RaceWatchdog::PUT_BACK_AFTER)) +
                        " s; put back");
      // Onto open floor a little further on, as the stuck rule does, not back into the same spot.
      player.PutBackOnCourse();
      break;
    case RaceWatchdog::Action::ForceGoal:
      engine::Log::Error(
          "Race: no progress for " +
          std::to_string(static_cast<int>(RaceWatchdog::PUT_BACK_AFTER + RaceWatchdog::END_AFTER)) +
          " s, even after putting the runner back; the race ends as a forced goal");
      ModelManager::IngameGoalModel().GiveUp(player);
      break;
    case RaceWatchdog::Action::None:
      break;
  }
}

void IngameController::deleteView() {
  ModelManager::IngameModel().DelegateChangeStete = nullptr;
  if (auto* input = engine::PointerInput::Find(world_)) input->SetSignalListener({});
  for (const ControllerRow& row : controllers_)
    if (row.deleteView) row.deleteView();
}

void IngameController::DeleteRacers() {
  raceHudUIController->deleteView();
  _PlayerController->deleteView();
  _NPCController->deleteView();
  _EffectController->deleteView();
}

void IngameController::OnChangeState(IngameModel::State state) {
  IngameCameraModel& camera = ModelManager::IngameCameraModel();
  // A paused race's clock stands still: no physics step, animation, timer or particle moves
  // until the race plays on. The frame a pause comes in has already taken its step, and the
  // frame of the resume has not: the race moves again from the next frame.
  const bool held = state == IngameModel::State::Pause || state == IngameModel::State::Continue;
  GameContext::clock().SetTimeScale(held ? 0.0f : 1.0f);
  if (previous_ == IngameModel::State::Pause) {
    // Resumed, given up, or over the line in the paused frame's step: the panel goes, and the
    // frames it stood are no race time.
    pauseUIController->deleteView();
    playingFrame_ += GameContext::clock().frameCount() - pauseFrame_;
  }
  switch (state) {
    case IngameModel::State::Evaluation:
      DeleteRacers();
      _StageController->deleteView();
      camera.Startup();
      evaluationUIController->createView();
      break;
    case IngameModel::State::Loading:
      DeleteRacers();  // the course stays
      camera.Startup();
      loadingUIController->createView();
      break;
    case IngameModel::State::Start:
      DeleteRacers();
      _PlayerController->createView();
      _NPCController->createView();
      _EffectController->createView();
      camera.Startup();
      startUIController->createView();
      bonusStageUIController->createView();
      raceHudUIController->createView();
      break;
    case IngameModel::State::Title:
      DeleteRacers();
      _StageController->deleteView();
      // The course of the stage now selected stands behind the title and the next race.
      _StageController->createView();
      camera.TitleMode();
      titleUIController->createView();
      break;
    case IngameModel::State::Playing:
      if (previous_ == IngameModel::State::Start) {
        playingFrame_ = GameContext::clock().frameCount();
        raceWatchdog_.Startup();
      }
      break;
    case IngameModel::State::Pause:
      pauseFrame_ = GameContext::clock().frameCount();
      pauseUIController->createView();
      break;
    case IngameModel::State::Continue:
      break;  // the panel went as the pause ended
    case IngameModel::State::Goal:
      // Every place is settled by now: the goal order placed the racers still running.
      TraceRaceGoal(GameContext::clock().frameCount() - playingFrame_);
      bonusStageUIController->deleteView();
      raceHudUIController->deleteView();
      goalUIController->createView();
      camera.ExecGoalCameraMotion();
      break;
    case IngameModel::State::Result:
      resultUIController->createView();
      break;
    case IngameModel::State::None:
      break;  // no entry actions
  }
}

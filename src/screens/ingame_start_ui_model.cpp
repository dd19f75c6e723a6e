/*
 * Runs the start countdown from one falling number of seconds, lastTime, whose bands select the
 * state. Startup readies the race models and picks the length, then each Update subtracts the
 * frame time and asks ChangeState for the matching band. ChangeState tells the listener about real
 * changes and, on START, calls OnStart to let the racers go. The state then rests in END_UI until
 * Startup begins another countdown or Exit resets it.
 */
#include "screens/ingame_start_ui_model.h"

#include "data/stage_info_model.h"
#include "engine/core/time.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_character_model.h"
#include "race/ingame_effect_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "race/ingame_stage_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "util/game_context.h"

namespace {

// A next stage without a stage entry counts as a normal one.
bool NextStageIsBonus() {
  const int stage = ModelManager::UserDataModel().GetNextStage();
  const StageInfoEntity* entity = ModelManager::StageInfoModel().GetEntity(stage);
  return entity && entity->IsBonus();
}

}  // namespace

void IngameStartUIModel::Startup() {
  IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  player.Startup();
  npcs.Startup();
  IngameStageModel& stage = ModelManager::IngameStageModel();
  if (stage.DelegateStartup) stage.DelegateStartup();
  ModelManager::IngameGoalModel().Startup();
  IngameEffectModel& effect = ModelManager::IngameEffectModel();
  if (effect.StartDelegate) effect.StartDelegate();
  ModelManager::IngameCameraModel().Startup();
  player.SetActiveNameText(true);
  npcs.CallAction([](IngameNPCModelEntity& npc) { npc.SetActiveNameText(true); });

  // Kept in a member because OnStart reads it again when the countdown reaches START.
  isBonus_ = NextStageIsBonus();
  if (isBonus_) {
    ChangeState(State::BONUS_START);
    // Two seconds of banner (6 to 4), then one second each for 3, 2, 1 and START.
    lastTime = 6;
  } else {
    ChangeState(State::NUMBER_3);
    lastTime = 4;
  }
}

void IngameStartUIModel::Update() {
  Update(GameContext::clock().deltaTime());
}

void IngameStartUIModel::Update(float deltaTime) {
  if (state == State::UN_EXEC || state == State::END_UI) return;
  lastTime -= deltaTime;
  // Each band includes its upper end, so exactly 4 is already NUMBER_3, as in Startup. A long
  // frame skips numbers: 3.5 minus 2 leaves 1.5, which goes straight to NUMBER_1.
  if (lastTime > 4 && lastTime <= 6) ChangeState(State::BONUS_START);
  if (lastTime > 3 && lastTime <= 4) ChangeState(State::NUMBER_3);
  if (lastTime > 2 && lastTime <= 3) ChangeState(State::NUMBER_2);
  if (lastTime > 1 && lastTime <= 2) ChangeState(State::NUMBER_1);
  if (lastTime > 0 && lastTime <= 1) ChangeState(State::START);
  if (lastTime <= 0) {
    // A step long enough to jump over the last second still releases the race first.
    if (state != State::START) ChangeState(State::START);
    ChangeState(State::END_UI);
  }
}

void IngameStartUIModel::Exit() {
  // Set directly, so the listener is not called; Update then returns early until the next Startup.
  state = State::UN_EXEC;
}

void IngameStartUIModel::ChangeState(State newState) {
  // Update asks for the current band every frame; this check keeps the callback and OnStart to one
  // run per change.
  if (newState == state) return;
  state = newState;
  // Calls a copy, so the listener may replace or clear DelegateChangeState while it runs.
  if (auto callback = DelegateChangeState) callback(newState);
  if (newState == State::START) OnStart();
}

void IngameStartUIModel::OnStart() {
  if (isBonus_) ModelManager::IngameBonusStageUIModel().Startup();
  ModelManager::IngamePlayerModel().SetActiveNameText(false);
  ModelManager::IngameNPCModel().CallAction([](IngameNPCModelEntity& npc) {
    npc.SetActiveNameText(false);
    npc.StartTimerFixedGoalMove();
  });
  // Comes last, once the name plates are off and the NPCs are moving. The START state itself still
  // lasts until lastTime reaches 0.
  if (DelegateEndCountDown) DelegateEndCountDown();
}

const char* ToString(IngameStartUIModel::State state) {
  using S = IngameStartUIModel::State;
  switch (state) {
    case S::UN_EXEC:
      return "UN_EXEC";
    case S::BONUS_START:
      return "BONUS_START";
    case S::NUMBER_3:
      return "NUMBER_3";
    case S::NUMBER_2:
      return "NUMBER_2";
    case S::NUMBER_1:
      return "NUMBER_1";
    case S::START:
      return "START";
    case S::END_UI:
      return "END_UI";
  }
  return "?";
}

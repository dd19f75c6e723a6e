/*
 * Joins the player's model to its view: createView installs the callbacks and then loads costume,
 * flag and name from the save, update advances the model, and deleteView empties the view and
 * clears the callbacks. In between, the model drives the charge gauge, the direction arrow and the
 * goal display through those callbacks.
 */
#include "presentation/player_controller.h"

#include "audio/se_model.h"
#include "audio/vibrate_util.h"
#include "data/stage_info_model.h"
#include "presentation/player_view.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

PlayerController::PlayerController(engine::World& world)
    : _PlayerView(std::make_unique<PlayerView>(world)) {}

PlayerController::~PlayerController() = default;

void PlayerController::createView() {
  IngameCharacterModel& model = ModelManager::IngamePlayerModel();
  UtillityCharacterController::CreateView(model, *_PlayerView);
  UtillityCharacterController::SetupModel(model, *_PlayerView);
  // A gauge left full by the last race would otherwise silence the first full-charge cue of this
  // one.
  chargeFull_ = false;
  // This callback and the next two hold plain pointers to the controller or its view, so they must
  // be cleared, as deleteView does, before either is destroyed.
  model.DelegateChargePower = [this](float power) { OnChargePower(power); };
  model.DelegateExecGoalAnimation = [this](int index) { OnGoalRank(index); };
  PlayerView* view = _PlayerView.get();
  model.DelegateSetActiveArrow = [view](bool on) { view->SetActiveArrow(on); };
  const UserDataModel& save = ModelManager::UserDataModel();
  model.SetHeadPrefabId(save.GetCurrentHeadId());
  model.SetBodyPrefabId(save.GetCurrentBodyId());
  model.SetSlidingId(save.GetCurrentSlidingId());
  model.SetFlagId(save.GetFlagID());
  model.SetNameText(save.GetPlayerName());
}

void PlayerController::update() {
  IngameCharacterModel& model = ModelManager::IngamePlayerModel();
  model.Update();
  // Runs after the model's own update, so the sounds follow this frame's state.
  model.UpdateSE(_PlayerView->GetRigidbody());
}

void PlayerController::deleteView() {
  _PlayerView->Delete();
  ModelManager::IngamePlayerModel().ClearDelegate();
}

void PlayerController::OnChargePower(float power) {
  const IngameCharacterModel& model = ModelManager::IngamePlayerModel();
  _PlayerView->SetAnimatorSpeed("RunSpeedScale", model.CalcRunAnimeSpeed(power));
  _PlayerView->SetCharageSliderValue(power);
  _PlayerView->SetCharageImageColor(model.CalcChargeImageColor(power));
  // The gauge's own cue: a chime and one pulse the moment it fills, so the thumb knows it may
  // let go.
  const bool full = power >= 1;
  // Only the rise to full gives the cue: powers 0.9, 1, 1, 0.4, 1 sound it at the second and the
  // fifth call.
  if (full && !chargeFull_) {
    ModelManager::SeModel().playSE(SeModel::SENumber::CHARGE_FULL);
    VibrateUtil::ChargeFull();
  }
  chargeFull_ = full;
}

void PlayerController::OnGoalRank(int index) {
  const int stageId = ModelManager::UserDataModel().GetNextStage();
  const StageInfoEntity* stage = ModelManager::StageInfoModel().GetEntity(stageId);
  // A stage with no entry counts as an ordinary one, so the rank is shown; only a known bonus
  // stage hides it.
  if (!stage || !stage->IsBonus()) _PlayerView->DispOnGoalRank(index);
  // Index 0 is first place, and its effect and sound play on bonus stages too.
  if (index == 0) {
    _PlayerView->DispOnGoalEffect();
    ModelManager::SeModel().playSE(SeModel::SENumber::GOAL_EFFECT);
  }
}

/*
 * Connects a racer model and its view in both directions, for the player and the NPCs alike.
 * CreateView builds the view and carries contacts and navigation from it to the model; SetupModel
 * carries the model's changes back to the view. The controllers call them in that order and then
 * write costume, name and flag. The callbacks hold plain pointers, so model and view both have to
 * stay alive for as long as the callbacks can be called.
 */
#include "presentation/utillity_character_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "presentation/character_view.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_stage_model.h"
#include "registry/model_manager.h"

void UtillityCharacterController::CreateView(IngameCharacterModel& model, CharacterView& view) {
  view.Create(model);
  // The name stays hidden until the model asks for it through DelegateSetActiveName.
  view.SetActiveNameText(false);
  IngameCharacterModel* m = &model;
  CharacterView* v = &view;
  view.SetDelegateOnCollisionEnter([m, v](const engine::Collision& contact) {
    // The body is looked up at the moment of contact, not captured, so the callback does not
    // depend on a body from an earlier race; without one the contact is dropped.
    if (engine::Rigidbody* body = v->GetRigidbody()) m->OnCollisionEnter(*body, contact);
  });
  // The racer's solid collider or its trigger sphere met a course volume or another racer.
  view.SetDelegateOnTriggerEnter([m, v](engine::Collider& other) {
    // Only the racer's own reaction needs a body. The goal, coin and fall checks run for any
    // trigger contact, with or without one.
    if (engine::Rigidbody* body = v->GetRigidbody()) m->OnCollisionTrigger(*body, other);
    ModelManager::IngameGoalModel().CheckGoalIn(*m, other);
    IngameStageModel& stage = ModelManager::IngameStageModel();
    stage.CheckCoinCollider(*m, other);
    stage.CheckFallCollider(*m, other);
  });
  // Read at the time of the call, so a target changed during the race is seen without binding
  // again.
  view.SetDelegateGetTargetPos([m] { return m->MoveTargetPos; });
  view.SetDelegateNavMeshDir([m](const engine::Vec3& dir) { m->SetNavMeshDir(dir); });
}

void UtillityCharacterController::SetupModel(IngameCharacterModel& model, CharacterView& view) {
  IngameCharacterModel* m = &model;
  CharacterView* v = &view;
  model.SetActiveDelegate([v](bool active) { v->SetActive(active); });
  model.DelegateStartup = [v] { v->Startup(); };
  model.DelegateChangeAnimation = [v](const std::string& next, const std::string& previous) {
    // The old trigger is reset before the new one is set. In the other order, a change from a
    // state to itself would clear the trigger it had just set.
    v->ResetAnimatorTrigger(previous);
    v->SetAnimatorTrigger(next);
    // Any name other than "Sliding_Loop" turns the effect off, so leaving the slide needs no call
    // of its own.
    v->EnableSlidingEffect(next == "Sliding_Loop");
  };
  model.DelegateChildPosition = [v](const engine::Vec3& p) { v->SetModelPos(p); };
  model.DelegateChildRotation = [v](const engine::Quat& q) { v->SetModelRot(q); };
  // The NPCs keep this binding; PlayerController puts its own in its place, which drives the gauge
  // as well.
  model.DelegateChargePower = [m, v](float power) {
    v->SetAnimatorSpeed("RunSpeedScale", m->CalcRunAnimeSpeed(power));
  };
  model.DelegateChangeHeadPrefabId = [v](int id) { v->ChangeHead(id); };
  model.DelegateChangeBodyPrefabId = [v](int id) { v->ChangeBodyMaterial(id); };
  model.DelegateChangeFlagId = [v](int id) { v->SetActiveFlagID(id); };
  model.DelegateSetAnimeType = [v](const std::string& parameter, int value) {
    v->SetAnimatorSlidingType(parameter, value);
  };
  model.DelegateSetWaitType = [v](int type) { v->SetWaitType(type); };
  model.DelegateSetIsKinematic = [v](bool on) { v->SetIsKinematic(on); };
  model.DelegateSetActiveCollide = [v](bool on) { v->SetActiveCollide(on); };
  model.DelegateFixedMove = [v](const engine::Vec3& p) { v->SetTransformPos(p); };
  model.DelegateFixedRot = [v](float yaw) { v->SetTransformRot(yaw); };
  model.DelegateSetLayer = [v](int layer) { v->SetLayer(layer); };
  model.DelegateSetTriggerColliderRadius = [v](float r) { v->SetTriggerColliderRadius(r); };
  model.DelegateSetNameText = [v](const std::string& text) { v->SetNameText(text); };
  model.DelegateSetActiveName = [v](bool on) { v->SetActiveNameText(on); };
  model.DelegateResetNavPath = [v] { v->ResetNavMeshPath(); };
  // Asks the view again on each call, and the result can be null, as the checks in CreateView
  // show.
  model.DelegateGetRigidbody = [v] { return v->GetRigidbody(); };
  model.DelegateDispOnGoalEffect = [v] { v->DispOnGoalEffect(); };
  model.DelegateDispOnVictoryEffect = [v] { v->DispOnVictoryEffect(); };
  model.DelegateGetPahtPos = [v](const engine::Vec3& p, float d) { return v->GetPahtPos(p, d); };
}

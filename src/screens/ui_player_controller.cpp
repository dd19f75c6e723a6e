/*
 * Turns the shared podium models into racer views that hang from the main camera, dressed from the
 * player's save data. Each build creates and sets up a view, parents it to the camera, then hooks
 * the model's offset callbacks to it, so later changes flow from model to view. The models belong
 * to the registry while the views belong here, and the callbacks hold raw view pointers. Teardown
 * therefore has to unhook the models as well as delete the views.
 */
#include "screens/ui_player_controller.h"

#include "engine/core/scene_object.h"
#include "presentation/link_postion.h"
#include "presentation/main_camera.h"
#include "presentation/player_view.h"
#include "presentation/utillity_character_controller.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_ui_characters_model.h"

using engine::Vec3;

UIPlayerController::UIPlayerController(engine::World& world)
    : world_(world), playerView(std::make_unique<PlayerView>(world)) {}

// The world may already be gone: the racer models tell their bodies when they go, so the
// characters need no deleting here.
UIPlayerController::~UIPlayerController() = default;

void UIPlayerController::createView() {
  // The first pose is applied when the model calls its title mode delegate, the second when it
  // calls its change mode delegate.
  CreatePlayer({{0, -0.54f, 0}, {0, 0, 0}, {1, 1, 1}}, {{0, 0.22f, -0.12f}, {12, 0, 0}, {1, 1, 1}});
}

void UIPlayerController::createEvaluationView() {
  CreatePlayer({{0, 0.03f, 2.58f}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
               {{0, 0.8f, 0}, {12, 0, 0}, {1.6f, 1.6f, 1.6f}});
}

// With placeFirst the link does one last UpdateTransform while it still has its target; after that
// the target is cleared and no longer drives it. Does nothing when there is no camera or no link
// below it.
void UIPlayerController::UnlinkCameraFollow(bool placeFirst) {
  engine::SceneObject* camera = MainCameraObject(world_);
  LinkPostion* link = camera ? camera->GetComponentInChildren<LinkPostion>(true) : nullptr;
  if (!link) return;
  if (placeFirst) link->UpdateTransform();
  link->SetTarget(nullptr);
}

// Both callbacks capture raw pointers, so they must not be called once the view is gone. The
// position callback uses the value it is handed, while the rotation callback ignores its argument
// and reads RotOffset from the model at the time of the call, converting it from Euler degrees.
void UIPlayerController::InstallOffsetDelegates(IngameUICharacterModel& model,
                                                CharacterView& view) {
  CharacterView* v = &view;
  IngameUICharacterModel* m = &model;
  model.UpdatePosOffsetDelegate = [v](const Vec3& pos) { v->SetTransformLocalPos(pos); };
  model.UpdateRotOffsetDelegate = [v, m](const Vec3&) {
    v->SetTransformLocalRot(engine::EulerDegrees(m->RotOffset));
  };
}

void UIPlayerController::CreatePlayer(const Pose& title, const Pose& change) {
  IngameUICharacterModel& model = ModelManager::IngameUICharactersModel().GetPlayerModel();
  PlayerView& view = *playerView;
  view.Delete();  // a screen left without its deleteView (a forced phase) leaves no character
  UtillityCharacterController::CreateView(model, view);
  UtillityCharacterController::SetupModel(model, view);
  model.ResetOffsetPosRot();
  model.Startup();
  view.SetActiveArrow(false);
  view.SetIsKinematic(true);
  UnlinkCameraFollow(true);
  // From here on positions are relative to the camera. The offsets are applied by hand because the
  // delegates that would forward them are installed only further down.
  view.AttachParentCamera();
  view.SetTransformLocalPos(model.PosOffset);
  view.SetTransformLocalRot(engine::EulerDegrees(model.RotOffset));
  model.IsExecFixedUpdate = false;
  InstallOffsetDelegates(model, view);
  PlayerView* v = &view;
  // The returned callback keeps its own copy of the pose, since the arguments of CreatePlayer are
  // temporaries that are gone by the time a mode is switched.
  const auto pose = [v](const Pose& p) {
    return [v, p] {
      v->SetPlayerModelPos(p.position);
      v->SetPlayerModelRot(p.rotation);
      v->SetPlayerModelScale(p.scale);
      v->SetShadowActive(false);
    };
  };
  model.DelegateTitleUIMode = pose(title);
  model.DelegateChangeUIMode = pose(change);
  UserDataModel& user = ModelManager::UserDataModel();
  model.SetHeadPrefabId(user.GetCurrentHeadId());
  model.SetBodyPrefabId(user.GetCurrentBodyId());
  model.SetSlidingId(user.GetCurrentSlidingId());
  model.SetFlagId(user.GetFlagID());
  model.SetNameText(user.GetPlayerName());
}

// Slot i is paired with model i: slot 0 is the player from the save, and each later slot is the
// rival with NPC index i - 1.
void UIPlayerController::createLoadingView() {
  IngameUICharactersModel& characters = ModelManager::IngameUICharactersModel();
  UserDataModel& user = ModelManager::UserDataModel();
  for (auto& view : views) view->Delete();
  views.clear();
  const std::vector<Vec3> slots = characters.GetLoadingRandomPosList();
  for (size_t i = 0; i < slots.size(); ++i) {
    IngameUICharacterModel& model = characters.GetModel(static_cast<int>(i));
    auto view = std::make_unique<PlayerView>(world_);
    UtillityCharacterController::CreateView(model, *view);
    UtillityCharacterController::SetupModel(model, *view);
    model.SetActiveNameText(true);
    if (i == 0) {
      model.SetNameText(user.GetPlayerName());
      model.SetBodyPrefabId(user.GetCurrentBodyId());
      model.SetHeadPrefabId(user.GetCurrentHeadId());
      model.SetSlidingId(user.GetCurrentSlidingId());
      model.SetFlagId(user.GetFlagID());
    } else {
      // Slot 1 gives k = 0, so head 5 and body 2; slot 4 gives k = 3, so head 17 and body 5. The
      // modulo keeps a larger k inside the costume tables, and k = 4 would wear the first costume
      // again.
      const int k = static_cast<int>(i) - 1;
      model.SetNameText(user.GetNPCName(k));
      model.SetFlagId(user.GetNPCFlag(k));
      model.SetBodyPrefabId(NPC_BODY_IDS[k % 4]);
      model.SetHeadPrefabId(NPC_HEAD_IDS[k % 4]);
      model.SetActive(false);  // until its appearance time
      view->SetActiveNewCommer(user.IsNPCNewCommer(k));
    }
    view->SetActiveArrow(false);
    view->SetIsKinematic(true);
    view->AttachParentCamera();
    view->SetTransformLocalPos(slots[i]);
    view->SetTransformLocalRot(engine::EulerDegrees(model.RotOffset));
    if (slots[i].y < 0) view->SetLabelsBelowFeet();  // the front row of the pedestal
    view->SetShadowActive(false);
    model.IsExecFixedUpdate = false;
    model.IsFixedDefaultWait = true;
    InstallOffsetDelegates(model, *view);
    // Stores the slot as the model's own offset, so that the model and the placement made above
    // agree.
    model.SetOffsetPosRot(slots[i], model.RotOffset);
    // Moving the pointer into the list leaves the view at its address, so the delegates installed
    // above stay valid even when the vector grows.
    views.push_back(std::move(view));
  }
  UnlinkCameraFollow(false);
}

void UIPlayerController::update() {
  ModelManager::IngameUICharactersModel().Update();
}

// Serves the single character and the pedestal alike. The player's view object itself is kept,
// only its character is deleted, so a later createView can build on it again; the pedestal views
// are dropped altogether.
void UIPlayerController::deleteView() {
  playerView->DetachParent();
  playerView->Delete();
  for (auto& view : views) view->Delete();
  views.clear();
  IngameUICharactersModel& characters = ModelManager::IngameUICharactersModel();
  characters.ClearDelegate();
  // The matching screen's views are gone for good: no callback may still reach one.
  for (auto& model : characters.models) DetachViewCallbacks(*model);
}

void UIPlayerController::DetachViewCallbacks(IngameUICharacterModel& model) {
  model.SetActiveDelegate(nullptr);
  model.DelegateChildPosition = nullptr;
  model.DelegateSetNameText = nullptr;
  model.DelegateSetActiveName = nullptr;
  model.DelegateResetNavPath = nullptr;
  model.DelegateGetRigidbody = nullptr;
  model.DelegateDispOnGoalEffect = nullptr;
  model.DelegateDispOnVictoryEffect = nullptr;
  model.DelegateGetPahtPos = nullptr;
  model.DelegateTitleUIMode = nullptr;
  model.DelegateChangeUIMode = nullptr;
}

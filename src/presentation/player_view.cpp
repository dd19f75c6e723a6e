/*
 * Ties the racer's view to the main camera. Create lets the base view build the racer, makes it
 * the camera's follow target and remembers that camera; Delete clears the target there before the
 * base view goes. Without a camera or link component the linking is skipped.
 */
#include "presentation/player_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "presentation/link_postion.h"
#include "presentation/main_camera.h"

LinkPostion* PlayerView::CameraLink() const {
  engine::SceneObject* camera = MainCameraObject(world_);
  return camera ? camera->GetComponent<LinkPostion>() : nullptr;
}

void PlayerView::Create(IngameCharacterModel& model) {
  CharacterView::Create(model);
  if (LinkPostion* link = CameraLink()) {
    link->SetTarget(player());
    linkedCamera_ = link->gameObject().handle();
  }
  SetActiveArrow(true);
}

void PlayerView::Delete() {
  if (engine::SceneObject* camera = engine::Resolve(world_, linkedCamera_)) {
    if (LinkPostion* link = camera->GetComponent<LinkPostion>()) link->SetTarget(nullptr);
  }
  linkedCamera_ = {};
  CharacterView::Delete();
}

void PlayerView::UnlinkCamera() {
  if (LinkPostion* link = CameraLink()) link->SetTarget(nullptr);
}

void PlayerView::AttachParentCamera() {
  engine::SceneObject* root = player();
  engine::SceneObject* camera = MainCameraObject(world_);
  if (root && camera) root->SetParent(camera, false);
}

void PlayerView::DetachParent() {
  // True keeps the racer's world placement as it leaves the camera, where AttachParentCamera
  // passes false.
  if (engine::SceneObject* root = player()) root->SetParent(nullptr, true);
}

/*
 * Chooses one of three lenses on each LateUpdate and writes it over the camera's field of view,
 * horizontal limits and near plane. Start saves the camera's own lens beforehand, and LateUpdate
 * does nothing until that copy exists. The race pose takes precedence over the matching screen,
 * and the saved lens serves in the remaining cases.
 */
#include "presentation/camera_framing.h"

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/render/camera.h"
#include "presentation/link_postion.h"
#include "race/ingame_camera_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"

void CameraFraming::Configure(const nlohmann::json& settings) {
  // The camera's own limits: these lenses replace its fields.
  const engine::SettingsReader read(settings);
  read.Read("raceFov", raceFov, engine::Between(1, 179));
  read.Read("raceMinHorizontalFov", raceMinHorizontalFov, engine::Between(0, 179));
  read.Read("raceMaxHorizontalFov", raceMaxHorizontalFov, engine::Between(0, 179));
  read.Read("raceNear", raceNear, engine::AtLeast(0.001));
  read.Read("matchingFov", matchingFov, engine::Between(1, 179));
}

CameraFraming::Lens CameraFraming::Read(const engine::Camera& c) {
  return {c.fov, c.minHorizontalFov, c.maxHorizontalFov, c.nearClip};
}

void CameraFraming::Apply(const Lens& lens, engine::Camera& c) {
  c.fov = lens.fov;
  c.minHorizontalFov = lens.minHorizontalFov;
  c.maxHorizontalFov = lens.maxHorizontalFov;
  c.nearClip = lens.nearClip;
}

void CameraFraming::Start() {
  if (engine::Camera* camera = gameObject().GetComponent<engine::Camera>()) {
    own_ = Read(*camera);
    started_ = true;
  }
}

bool CameraFraming::FollowsRacePose() const {
  const LinkPostion* link = gameObject().GetComponent<LinkPostion>();
  // Tested before the models are touched: the camera model is asked for its pose only once
  // ModelManager is initialized.
  if (!link || !link->Target() || !ModelManager::initialized()) return false;
  return ModelManager::IngameCameraModel().IsRacePose();
}

bool CameraFraming::ShowsMatching() const {
  return ModelManager::initialized() &&
         ModelManager::IngameModel().IngameState() == IngameModel::State::Loading;
}

void CameraFraming::LateUpdate() {
  engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
  if (!camera || !started_) return;
  racing_ = FollowsRacePose();
  // The whole lens is written again on each call, so leaving the race pose brings own_ back
  // without a separate reset.
  Lens lens = racing_ ? Lens{raceFov, raceMinHorizontalFov, raceMaxHorizontalFov, raceNear} : own_;
  // Matching takes just the near plane from the saved lens.
  if (!racing_ && ShowsMatching()) lens = {matchingFov, 0, 0, own_.nearClip};
  Apply(lens, *camera);
}

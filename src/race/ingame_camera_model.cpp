/*
 * Keeps the follow camera's pose and moves it in time. Startup and TitleMode set a pose at once
 * and cancel a running blend; ExecGoalCameraMotion records both ends of a blend that Update then
 * carries out.
 */
#include "race/ingame_camera_model.h"

#include <algorithm>

#include "engine/core/time.h"
#include "util/game_context.h"

IngameCameraModel::IngameCameraModel() {
  Startup();
}

void IngameCameraModel::Startup() {
  TargetPosOffset = DEFAULT_TARGET_POS_OFFSET;
  CameraRot = DEFAULT_CAMERA_ROT;
  execMotion = false;
  currentTime = 0;
  nextTime = 0;
}

void IngameCameraModel::TitleMode() {
  TargetPosOffset = titleTargetPosOffset;
  CameraRot = titleCameraRot;
  execMotion = false;
  currentTime = 0;
  nextTime = 0;
}

void IngameCameraModel::ExecGoalCameraMotion() {
  prevPosOffset = TargetPosOffset;
  prevCameraRot = CameraRot;
  nextPosOffset = goalTargetPosOffset;
  nextCameraRot = goalCameraRot;
  currentTime = 0;
  nextTime = 0;
  execMotion = true;
}

void IngameCameraModel::Update() {
  if (execMotion) {
    currentTime += GameContext::clock().deltaTime();
    // A zero length goes straight to 1, which avoids dividing by zero. With a length of 2 seconds,
    // 0.5 seconds in gives 0.25.
    const float t = nextTime > 0 ? std::clamp(currentTime / nextTime, 0.0f, 1.0f) : 1.0f;
    // The angles blend as plain numbers, not as rotations.
    TargetPosOffset = engine::Lerp(prevPosOffset, nextPosOffset, t);
    CameraRot = engine::Lerp(prevCameraRot, nextCameraRot, t);
  }
  // Tested after the blend, so the final pose is written before the motion ends.
  if (currentTime >= nextTime) execMotion = false;
}

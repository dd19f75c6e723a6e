#pragma once
// The follow camera's pose relative to the player's runner: an offset in the runner's frame
// (+X back along the course, Y up, at the start heading) and Euler angles in degrees. Three
// poses (race, title, goal) and a timed blend into the goal pose, whose length is 0: the goal
// camera cuts to the runner's front at the first Update.
#include "engine/core/math.h"

class IngameCameraModel {
 public:
  IngameCameraModel();

  // Race pose, no blend.
  void Startup();
  // Title pose, no blend.
  void TitleMode();
  // Starts the blend from the current pose to the goal pose.
  void ExecGoalCameraMotion();
  // Every frame: advances the blend by the frame time.
  void Update();
  // True in the race pose (countdown and race), not in the title or goal pose.
  bool IsRacePose() const {
    return !execMotion && TargetPosOffset == DEFAULT_TARGET_POS_OFFSET &&
           CameraRot == DEFAULT_CAMERA_ROT;
  }

  // Tuning ranges for the developer tools; not used in play.
  float DEBUG_POS_Y_MIN = 0;
  float DEBUG_POS_Y_MAX = 15;
  float DEBUG_POS_X_MIN = 0;
  float DEBUG_POS_X_MAX = 15;
  float DEBUG_ROT_X_MIN = 0;
  float DEBUG_ROT_X_MAX = 90;
  // 4 behind and 4 above the runner, looking forward along -X, tilted 35 degrees down.
  static inline const engine::Vec3 DEFAULT_TARGET_POS_OFFSET{4, 4, 0};
  static inline const engine::Vec3 DEFAULT_CAMERA_ROT{35, -90, 0};
  engine::Vec3 titleTargetPosOffset{6.5f, 7.3f, 0};
  engine::Vec3 titleCameraRot{38, -90, 0};
  // 4.5 ahead of the runner and 1.75 above, looking back at it, tilted 6 degrees down.
  engine::Vec3 goalTargetPosOffset{-4.5f, 1.75f, 0};
  engine::Vec3 goalCameraRot{6, 90, 0};
  engine::Vec3 prevPosOffset{0};
  engine::Vec3 prevCameraRot{0};
  engine::Vec3 nextPosOffset{0};
  engine::Vec3 nextCameraRot{0};
  float currentTime = 0;  // seconds since the blend started
  float nextTime = 0;     // length of the blend in seconds
  bool execMotion = false;

  engine::Vec3 TargetPosOffset = DEFAULT_TARGET_POS_OFFSET;
  engine::Vec3 CameraRot = DEFAULT_CAMERA_ROT;  // degrees: pitch x, yaw y, roll z
};

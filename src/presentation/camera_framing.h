#pragma once
// On the main camera's object, next to LinkPostion: while the camera follows the player's
// runner in the race pose (countdown and race), its lens widens so the course ahead reads on
// any screen; the title, matching and goal poses keep the template's own lens.
//
// "CameraFraming": {"raceFov": 68, "raceMinHorizontalFov": 36, "raceMaxHorizontalFov": 95,
//                   "raceNear": 2.5}
// The race pose is 4 behind and 4 above the runner, 35 degrees down: a vertical angle of 68
// degrees puts the top of a portrait screen at the horizon, so the course is in view 40 m and
// more ahead, with both floor edges from about 12 m ahead. A taller screen keeps 36 degrees
// across; a landscape one stops at 95 degrees across, which still shows the horizon. The near
// plane of 2.5 m cuts away a wall or a rival the camera stands against instead of letting it fill
// the screen: the runner is 5.6 m away and the floor at the screen's bottom edge 3.5 m or more.
// "matchingFov": 60 — the matching screen's pedestal is 3.6 m wide 6.4 m ahead on a phone (its
// outer racers stand 1.39 m to either side) and widens with the screen's aspect, so one vertical
// angle keeps every racer, name plates included, on any screen: 36 degrees across on a phone.
#include "engine/core/component.h"

namespace engine {
class Camera;
}

class CameraFraming : public engine::Component {
 public:
  void Configure(const nlohmann::json& settings) override;
  void Start() override;
  void LateUpdate() override;

  // True while the lens is the race one (after the last LateUpdate).
  bool racing() const { return racing_; }

  float raceFov = 68;               // degrees, vertical
  float raceMinHorizontalFov = 36;  // degrees
  float raceMaxHorizontalFov = 95;  // degrees
  float raceNear = 2.5f;            // metres
  float matchingFov = 60;           // degrees, vertical

 private:
  struct Lens {
    float fov, minHorizontalFov, maxHorizontalFov, nearClip;
  };
  static Lens Read(const engine::Camera& camera);
  static void Apply(const Lens& lens, engine::Camera& camera);
  bool FollowsRacePose() const;
  bool ShowsMatching() const;

  Lens own_{40, 0, 0, 0.3f};
  bool started_ = false;
  bool racing_ = false;
};

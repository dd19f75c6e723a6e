#pragma once
// The countdown's controls hint, played on a loop by moving the parts of its template: a hand
// presses, drags up (the way to go), holds while the charge gauge fills, lets go of the full
// charge (the runner slides) and presses again at once. Its children: "Hand", "Hand_Press",
// "Arrow", "Gauge/Fill" and "Slide". Drawing only: it reads the frame time and nothing else.
#include "engine/core/component.h"
#include "engine/core/math.h"

// Where the hint is at one moment of its loop.
struct ControlsHintPose {
  engine::Vec2 hand{0};  // fingertip, reference units from the press point
  bool pressed = false;  // the finger is on the screen
  bool arrow = false;    // the drag arrow is shown
  float charge = 0;      // the gauge, 0..1
  bool full = false;     // the gauge is full (it flashes)
  bool slide = false;    // the runner's slide is shown
  float slideShift = 0;  // how far the slide has gone, reference units
};

class ControlsHint : public engine::Component {
 public:
  static constexpr float kLoopSeconds = 2.8f;
  static constexpr float kDragUnits = 60;  // how far the finger drags up

  // The pose `t` seconds into the loop (any t: it wraps).
  static ControlsHintPose PoseAt(float t);

  void Start() override;
  void Update() override;

 private:
  void Show(const ControlsHintPose& pose);

  engine::Vec2 pressPoint_{0};  // the hand's place in the template
  float slideHome_ = 0;         // the slide's x in the template
  float time_ = 0;
};

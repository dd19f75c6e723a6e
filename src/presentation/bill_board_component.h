#pragma once
// Turns its object every frame so that its forward axis points away from the main camera in
// the camera's x-y plane (the difference along z is ignored): labels over racers stay readable
// from the race camera, which looks along the course.
#include "engine/core/component.h"

class BillBoardComponent : public engine::Component {
 public:
  void LateUpdate() override;
};

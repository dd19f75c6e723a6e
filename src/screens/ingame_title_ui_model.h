#pragma once
// The title screen keeps no state; only the depth of its background layer.
class IngameTitleUIModel {
 public:
  // Distance from the camera of the title's and the costume screen's background layer.
  static constexpr float PLANE_DISTANCE_UI_BG = 6;
};

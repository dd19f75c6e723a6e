#pragma once
// Shows or hides the race's touch panel while other screens are up (title, matching,
// evaluation, goal).
#include <functional>

class IngameGameTouchModel {
 public:
  void SetActive(bool active) {
    if (SetActiveDelegate) SetActiveDelegate(active);
  }

  std::function<void(bool)> SetActiveDelegate;
};

#pragma once
// Builds the course of the stage to be played and binds the course model's start, pickup and
// show/hide callbacks to its view. The view is made with the controller and reused.
#include <memory>

#include "presentation/stage_view.h"

namespace engine {
class World;
}

class StageController {
 public:
  explicit StageController(engine::World& world);
  ~StageController();
  StageController(const StageController&) = delete;
  StageController& operator=(const StageController&) = delete;

  void createView();
  // Every frame, in every phase: the coins' animations.
  void update();
  // Destroys the course and clears the start and pickup callbacks; the show/hide callback stays
  // bound (it does nothing without a course).
  void deleteView();

  StageView& view() { return *_StageView; }

 private:
  // Owned here alone; the model's callbacks only observe it, so one that outlives the controller
  // does nothing.
  std::shared_ptr<StageView> _StageView;
};

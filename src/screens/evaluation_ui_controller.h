#pragma once
// The victory or defeat screen: course and steering off, the podium character celebrating or
// mourning under its banner for five seconds, then the title.
#include "screens/evaluation_ui_view.h"
#include "screens/ui_player_controller.h"

class EvaluationUIController {
 public:
  explicit EvaluationUIController(engine::World& world)
      : uiPlayerController(world), evaluationUIView(world) {}
  void createView();
  void update();
  void deleteView();

  UIPlayerController uiPlayerController;
  EvaluationUIView evaluationUIView;
};

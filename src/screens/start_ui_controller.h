#pragma once
// Shows the countdown: one handler per countdown state, and the countdown's set-up on creation.
#include "screens/ingame_start_ui_model.h"
#include "screens/start_ui_view.h"

class StartUIController {
 public:
  explicit StartUIController(engine::World& world) : _StartUIView(world) {}
  void createView();
  void update();
  void deleteView();
  StartUIView& view() { return _StartUIView; }

 private:
  void OnChangeState(IngameStartUIModel::State state);
  StartUIView _StartUIView;
};

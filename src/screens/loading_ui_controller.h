#pragma once
// The matching screen: the podium with the player and the race's rivals, who appear one by one,
// a progress bar over four seconds, OK, and a second later the race starts.
#include "screens/loading_ui_view.h"
#include "screens/ui_player_controller.h"

class LoadingUIController {
 public:
  explicit LoadingUIController(engine::World& world)
      : uiPlayerController(world), loadingUIView(world) {}
  void createView();
  void update();
  void deleteView();

  UIPlayerController uiPlayerController;
  LoadingUIView loadingUIView;
};

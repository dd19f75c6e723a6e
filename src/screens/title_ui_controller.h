#pragma once
// The menu between races: the podium character, the points window, the name, flag and badges,
// and the four buttons to the race, the costume screen, the options and the flag popup.
#include "screens/coin_ui_view.h"
#include "screens/head_body_list_ui_view.h"
#include "screens/option_ui_view.h"
#include "screens/save_notice_view.h"
#include "screens/select_flag_ui_view.h"
#include "screens/title_ui_view.h"
#include "screens/ui_player_controller.h"

class TitleUIController {
 public:
  explicit TitleUIController(engine::World& world)
      : uIPlayerController(world),
        coinUIView(world),
        titleUIView(world),
        changeMaskUIView(world),
        optionUIView(world),
        selectFlagUIView(world),
        world_(world) {}
  void createView();
  void update();
  void deleteView();

  UIPlayerController uIPlayerController;
  CoinUIView coinUIView;
  TitleUIView titleUIView;
  HeadBodyListUIView changeMaskUIView;
  OptionUIView optionUIView;
  SelectFlagUIView selectFlagUIView;
  SaveNoticeView saveNoticeView;

 private:
  // Shows what the save store has to tell, while the title is up.
  void ShowSaveNotice();

  engine::World& world_;
  void OnStart();
  void OnChange();
  void OnChangeReturn();
  void OnOption();
  void OnOptionReturn();
  void OnFlag();
  void OnFlagChosen(int flagId);
  static void OnNameEntered(const std::string& name);
};

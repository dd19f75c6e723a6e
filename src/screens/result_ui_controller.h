#pragma once
// The result screen: counts, streak and unlocks are updated when it opens; the points count up
// with their bonus labels; the unlock popups and the review request follow; the reward button
// raises the player's points; the title button pays them in, advances the stage, and the end
// leads to the evaluation or the title, and saves.
#include <cstdint>
#include <vector>

#include "screens/coin_ui_view.h"
#include "screens/get_popup_ui_view.h"
#include "screens/ingame_result_ui_model.h"
#include "screens/result_ui_view.h"

class IngameCharacterModel;

class ResultUIController {
 public:
  explicit ResultUIController(engine::World& world)
      : view(world), coinUIView(world), getPopupUIView(world), reviewUIView(world) {}
  void createView();
  void update();
  void deleteView();
  void InitRankPoint();
  void SetRankRate();

  ResultUIView view;
  CoinUIView coinUIView;
  GetPopupUIView getPopupUIView;
  ReviewUIView reviewUIView;

 private:
  void OnChangeState(IngameResultUIModel::State state);
  void ShowRewardRate();
  void OnReward();
  void OnTitle();
  void TracePayment(int points) const;
  void OnReview(bool yes);
  void OnEnd();
  IngameCharacterModel* PlayerRacer() const;

  std::vector<IngameCharacterModel*> goalModels_;
  int playedStage_ = 0;
  int64_t coinAtStart_ = 0;
  int playerGoalIndex_ = -1;
};

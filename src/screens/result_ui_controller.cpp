/*
 * Runs the result screen from the end of a race to the next game state. `createView` books the
 * race in the user data, ties the model's delegates to the views and starts the model's states.
 * Each state change comes back through `OnChangeState`, which opens popups whose buttons push the
 * model on again. The points are paid in only by `OnTitle`; `OnEnd` then takes the views down,
 * picks the next game state and saves.
 */
#include "screens/result_ui_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/parameter_list_model.h"
#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "engine/ui/text.h"
#include "race/ingame_character_model.h"
#include "race/ingame_disp_coin_model.h"
#include "race/ingame_goal_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_evaluation_ui_model.h"
#include "screens/platform_bridge.h"
#include "util/string_util.h"

namespace {

IngameResultUIModel& Model() {
  return ModelManager::IngameResultUIModel();
}
UserDataModel& User() {
  return ModelManager::UserDataModel();
}

}  // namespace

IngameCharacterModel* ResultUIController::PlayerRacer() const {
  return &ModelManager::IngamePlayerModel();
}

void ResultUIController::createView() {
  goalModels_ = ModelManager::IngameGoalModel().GetGoalModels();
  // Stage and coins are copied now because `OnTitle` later pays in the points and updates the next
  // stage, while the trace and the final report still need these earlier values.
  playedStage_ = User().GetNextStage();
  coinAtStart_ = User().GetCoin();

  coinUIView.create();
  coinUIView.setCoin(coinAtStart_);
  IngameDispCoinModel& dispCoin = ModelManager::IngameDispCoinModel();
  dispCoin.InitCoin(coinAtStart_);
  // The counter drives the label from here on; its starting value was given to the view directly
  // above.
  dispCoin.DelegateUpdateDispCoin = [this](int64_t coin) { coinUIView.setCoin(coin); };

  IngameResultUIModel& model = Model();
  playerGoalIndex_ = PlayerRacer()->GetGoalIndex();
  User().AddPlayNum(1);
  // The goal index counts from 0, so only first place is a win. Any other value, second place
  // included, is booked as a loss.
  if (playerGoalIndex_ != 0) {
    model.isLose = true;
    User().AddLoseNum(1);
    User().SetIsWorstCourceConsecutive(true);
  } else {
    model.isLose = false;
    User().AddWinNum(1);
    User().AddWinStraight();
  }
  // Comes after the play, win and lose counts are raised, so the unlock update sees totals that
  // include this race.
  User().UpdateUnlock();
  dispCoin.SetCoin(User().GetCoin());

  model.InitPoint(model.PickupGoalModels(goalModels_));
  User().ClearNPCNewCommerToPlayRace();

  view.create();
  view.SetDispTitleButton(false);
  view.SetDispRewardButton(false);
  view.SetDispRewardTextRateup(true);
  view.SetDispRewardTextWinStraight(false);
  ShowRewardRate();
  // Must be settled before `InitRankPoint` below, which passes it to `SetBonus`: the labels get
  // their text but stay hidden until the flag is raised.
  model.IsDispBonus = false;

  model.DispTitleButtonDelegate = [this](bool show) { view.SetDispTitleButton(show); };
  model.DelegateUpdateBonusScale = [this](float scale) {
    for (int row = 0; row < ResultUIView::ROW_NUM; ++row) view.SetBonusScale(row, scale);
  };
  // One counter per row. `row` is captured by value because the delegate is called long after this
  // loop has ended, and `SetPoint` ignores a row outside 0 to 4.
  for (size_t i = 0; i < model.DispCoinModel.size(); ++i) {
    const int row = static_cast<int>(i);
    model.DispCoinModel[i].DelegateUpdateDispCoin = [this, row](int64_t points) {
      view.SetPoint(row, std::to_string(points));
    };
    model.DispCoinModel[i].Update();
  }

  InitRankPoint();
  view.SetRewardButtonDelegate([this] { OnReward(); });
  view.SetTitleButtonDelegate([this] { OnTitle(); });
  model.DelegateChangeState = [this](IngameResultUIModel::State state) { OnChangeState(state); };
  // The first state is entered last, since its handler shows the view: rows, buttons and the state
  // delegate have to be in place by then.
  model.ChangeState(IngameResultUIModel::State::POINT_DISP);
}

// The reward button names the multiplier the table gives it.
void ResultUIController::ShowRewardRate() {
  engine::SceneObject* label = view.rewardTextRateup;
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  // Without the label or its text component the button keeps the wording of the prefab.
  if (!text) return;
  const float rate = ModelManager::ParameterListModel().GetFloatParam(
      ParameterListModel::PARAMETER_ID::RewardBonus, 1.0f);
  text->SetText(StringUtil::Format("POINTS x{0}", rate));
}

// Fills the rows once when the screen opens. `rows` and `rates` are read with the same index, so
// rate i belongs to racer i, and racers beyond the view's five rows are left out.
void ResultUIController::InitRankPoint() {
  IngameResultUIModel& model = Model();
  const auto rows = model.PickupGoalModels(goalModels_);
  const std::vector<float> rates = model.CalcPointRate(rows);
  const size_t count = std::min(rows.size(), static_cast<size_t>(ResultUIView::ROW_NUM));
  for (size_t i = 0; i < count; ++i) {
    const int row = static_cast<int>(i);
    // Goal index 0 is shown as rank 1.
    view.SetRankNumber(row, rows[i]->GetGoalIndex() + 1);
    view.SetRankText(row, rows[i]->GetNameText());
    view.SetBonus(row, rates[i], model.IsDispBonus);
    view.SetFlagID(row, rows[i]->GetFlagId());
  }
}

// Rewrites only the bonus labels. Rows and rates are worked out afresh instead of being kept from
// `InitRankPoint`, because the model's flags change between the calls, as in `OnReward`.
void ResultUIController::SetRankRate() {
  IngameResultUIModel& model = Model();
  const auto rows = model.PickupGoalModels(goalModels_);
  const std::vector<float> rates = model.CalcPointRate(rows);
  const size_t count = std::min(rows.size(), static_cast<size_t>(ResultUIView::ROW_NUM));
  for (size_t i = 0; i < count; ++i)
    view.SetBonus(static_cast<int>(i), rates[i], model.IsDispBonus);
}

void ResultUIController::update() {
  Model().Update();
}

void ResultUIController::OnChangeState(IngameResultUIModel::State state) {
  using S = IngameResultUIModel::State;
  switch (state) {
    case S::NONE:
      view.setActive(false);
      break;
    case S::POINT_DISP:
      view.setActive(true);
      break;
    case S::POINT_UP:
      view.setActive(true);
      // Passes on the current `IsDispBonus`, which was still false when `InitRankPoint` wrote the
      // labels.
      SetRankRate();
      break;
    case S::GETPOPUP_START:
      getPopupUIView.create();
      // The two buttons leave by different ways: OK asks the model to wait for the popup's end,
      // while cancel jumps straight to GETPOPUP_END.
      getPopupUIView.SetOkButtonDelegate([] {
        screens::PlayTapFeedback();
        Model().WaitPopupEnd();
      });
      getPopupUIView.SetCancelButtonDelegate([] {
        screens::PlayTapFeedback();
        Model().ChangeState(IngameResultUIModel::State::GETPOPUP_END);
      });
      // The popup is built and wired before moving on, as GETPOPUP does nothing here but wait for
      // a tap.
      Model().ChangeState(S::GETPOPUP);
      break;
    case S::GETPOPUP:
      break;
    case S::GETPOPUP_END:
      // Closed before the model moves on, so that a following GETPOPUP_START can build the same
      // view again.
      getPopupUIView.delete_();
      Model().NextResultState();
      break;
    case S::REVIEW:
      reviewUIView.create();
      reviewUIView.SetYesButtonDelegate([this] { OnReview(true); });
      reviewUIView.SetNoButtonDelegate([this] { OnReview(false); });
      break;
    case S::MAIN:
      // Only the reward button is shown here; the title button follows the model through
      // `DispTitleButtonDelegate`.
      view.SetDispRewardButton(true);
      view.setActive(true);
      break;
    case S::END:
      OnEnd();
      break;
  }
}

// The order matters: the reward is taken and the loss flag cleared first, so that the labels and
// the points below are worked out from the new flags. Hiding the button keeps the reward from
// being tapped a second time.
void ResultUIController::OnReward() {
  screens::PlayTapFeedback();
  IngameResultUIModel& model = Model();
  model.GetReward();
  model.isLose = false;
  view.SetDispRewardButton(false);
  SetRankRate();
  model.UpdatePoint(goalModels_);
}

void ResultUIController::OnTitle() {
  IngameResultUIModel& model = Model();
  // Only once, and only while the screen waits in MAIN.
  if (model.GetState() != IngameResultUIModel::State::MAIN) return;
  screens::PlayTapFeedback();
  const int points = model.CalcResultPoint(*PlayerRacer());
  User().AddCoin(points);
  // Traced after `AddCoin`, so the recorded coin total already includes these points.
  TracePayment(points);
  // A lost race still pays its points and updates the next stage; only a win marks the stage as
  // cleared. This has to come before `UpdateNextStage`, because until then `GetNextStage` still
  // names the stage just played.
  if (playerGoalIndex_ == 0) {
    User().AddCleardStage(User().GetNextStage());
    User().AddTopcount();
  }
  User().UpdateNextStage();
  model.EndResult();
}

// The flight recorder's account of the race's payment, so that a save can be checked against the
// races that built it.
void ResultUIController::TracePayment(int points) const {
  // Leaves before the event's values are gathered when tracing is off.
  if (!engine::Trace::enabled()) return;
  engine::Trace::Event("result", {{"stage", playedStage_},
                                  {"place", playerGoalIndex_ + 1},
                                  {"points", points},
                                  {"reward", Model().isReward},
                                  {"coin", User().GetCoin()},
                                  {"play_num", User().GetPlayNum()}});
}

void ResultUIController::OnReview(bool yes) {
  screens::PlayTapFeedback();
  if (yes) {
    std::string url = ModelManager::ParameterListModel().GetTextParam(
        ParameterListModel::PARAMETER_ID::AndroidReviewURL);
    // A table without the entry still sends the player to the game's own page.
    if (url.empty()) url = SLIDERUN_HOMEPAGE_URL "/review";
    engine::Log::Info("Review URL " + url);
    screens::OpenURL(url);
  }
  // Both answers end here: the popup closes and the model moves on whether or not a page was
  // opened.
  reviewUIView.delete_();
  Model().NextResultState();
}

// Takes the views down before the game state changes. `deleteView` leaves `playedStage_`,
// `playerGoalIndex_` and `coinAtStart_` alone, so they can still be read below.
void ResultUIController::OnEnd() {
  view.setActive(false);
  deleteView();
  const StageInfoEntity* next = ModelManager::StageInfoModel().GetEntity(User().GetNextStage());
  IngameModel& ingame = ModelManager::IngameModel();
  // `GetNextStage` was updated in `OnTitle`, so this looks at the coming stage, not the one just
  // played. A stage without an entry leads to the title like an ordinary one.
  if (next && next->IsBonus()) {
    User().NPCNamesRandomSetup();
    ModelManager::IngameEvaluationUIModel().SetWinPlayer(playerGoalIndex_ == 0);
    ingame.SetIngameState(IngameModel::State::Evaluation);
  } else {
    ingame.SetIngameState(IngameModel::State::Title);
  }
  // Saves after the branch, since the bonus path changes the user data too.
  User().Save();
  // Reports the coins gained while this screen was open: 120 at opening and 170 now gives 50.
  screens::ReportLevelFinish("Stage ID " + std::to_string(playedStage_), true,
                             static_cast<float>(User().GetCoin() - coinAtStart_));
}

// The delegates cleared here capture this controller and write to its views, so they go before the
// views do. Popups that were never opened may be deleted as well.
void ResultUIController::deleteView() {
  IngameResultUIModel& model = Model();
  model.DispTitleButtonDelegate = nullptr;
  model.DelegateUpdateBonusScale = nullptr;
  ModelManager::IngameDispCoinModel().DelegateUpdateDispCoin = nullptr;
  getPopupUIView.delete_();
  coinUIView.delete_();
  view.delete_();
  reviewUIView.delete_();
}

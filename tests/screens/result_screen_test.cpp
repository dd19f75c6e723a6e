// The result screen on the headless game: unlock popups in catalogue order, buying in a popup
// (once, never below zero), the review request once, the reward, and the goal screen's taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/se_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/text.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_result_ui_model.h"
#include "support/screen_harness.h"
#include "support/shipped_catalogue.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;
using ResultState = IngameResultUIModel::State;

// Ends in a slash so that a button or icon group name can be appended directly to form a scene
// path.
constexpr const char* kWindow = "GetPopup_UIPrefab/Canvas/Panel_Get/Image_Window/";

// Plays whole races on the headless game and checks what the result screen shows, pays and saves.
// Each test has its own data directory; a save that sets the starting point has to be written
// there before ToResult builds the game. ToResult leaves the game just past the goal screen, and
// the helpers then press through the popups. Outcomes are read from the models, the scene, the
// event trace and the save file.
class ResultScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void WriteSave(const nlohmann::ordered_json& fields) { screen_harness::WriteSave(dir, fields); }
  // Runs the result screen on, declining every unlock popup, until it reaches `state`.
  static bool CancelPopupsUntil(Game& game, ResultState state) {
    return game.RunUntil(
        [&] {
          // The state is read before the tap, so a change caused by the tap is seen on the next
          // pass. The limit of 30 * 30 frames is thirty seconds of game time.
          const ResultState s = ModelManager::IngameResultUIModel().GetState();
          if (s == ResultState::GETPOPUP) game.Tap(std::string(kWindow) + "Button_Cancel");
          return s == state;
        },
        30 * 30);
  }
  // Four races won and everything of the first unlocks owned but mask 4 (and tights 3), so
  // that the coming win, the fifth race, unlocks mask 6 (800 points) and then the free mask 12.
  void WriteSaveBeforeFifthWin(int64_t coin) {
    // The finished review keeps the REVIEW state out of the way between the last popup and MAIN.
    // Mask 4 is unlocked but not owned, and still gets no popup: only what this win newly unlocks
    // is offered, so mask 6 comes first.
    WriteSave({{"playNum", 4},
               {"winNum", 4},
               {"coin", coin},
               {"isFinishedReview", true},
               {"unlock_head_ids", {1, 2, 3, 4, 5}},
               {"own_head_ids", {1, 2, 3, 5}},
               {"unlock_body_ids", {1, 2, 3, 4, 5}},
               {"own_body_ids", {1, 2, 4, 5}},
               {"unlock_sliding_ids", {1, 2}},
               {"own_sliding_ids", {1, 2}}});
  }
  // From the title to the result screen of a race the player wins (or loses behind NPC 0).
  std::unique_ptr<Game> ToResult(bool win) {
    auto game = std::make_unique<Game>(dir);
    // These are EXPECT checks because the ASSERT macros return without a value, which a function
    // returning a pointer does not allow.
    EXPECT_TRUE(game->RunUntilState(State::Title, 5));
    game->Frame();
    game->Tap("Title_UIPrefab/Canvas/Title/Button_Start");
    EXPECT_TRUE(game->RunUntilState(State::Playing, 400));
    // The race is not run to its end: the goal check is called directly with an object that serves
    // as the finish line.
    engine::SceneObject* line = engine::CreateObject(game->world(), "GoalCollider");
    IngameGoalModel& goal = ModelManager::IngameGoalModel();
    // The order of these calls sets the places. With NPC 0 passed in first, the player finishes
    // second and the race is lost.
    if (!win) goal.CheckGoalIn(ModelManager::IngameNPCModel().GetNPCModel(0), *line);
    goal.CheckGoalIn(ModelManager::IngamePlayerModel(), *line);
    game->Frames(3);
    engine::PointerInput& input = engine::PointerInput::Of(game->world());
    // Both taps are queued before a single Frame call, so the second arrives while the first is
    // still being handled. That is the case in which a result could be opened twice.
    input.Queue({engine::PointerPhase::Down, {320, 568}});
    input.Queue({engine::PointerPhase::Up, {320, 568}});
    input.Queue({engine::PointerPhase::Down, {320, 568}});  // a second tap, same frame
    input.Queue({engine::PointerPhase::Up, {320, 568}});
    game->Frame();
    return game;
  }
  // The icon the popup shows: the name of its one visible icon image.
  static std::string PopupIcon(Game& game) {
    // Stays empty when no icon is active, so a comparison with an icon name fails instead of
    // reading a stale one. Motion icons are found through these two groups as well.
    std::string shown;
    for (const char* group :
         {"Icon_Mask_UIPrefab/Canvas/Mask", "Icon_Tights_UIPrefab/Canvas/Tights"}) {
      engine::SceneObject* icons = engine::Find(game.world(), std::string(kWindow) + group);
      // Once the group itself is active in the hierarchy, a child's own flag is enough to tell
      // whether it is shown.
      if (!icons || !icons->activeInHierarchy()) continue;
      for (const auto& child : icons->children())
        if (child->activeSelf()) shown = child->name();
    }
    return shown;
  }
  // Declines each unlock popup of a won race in turn, until the result's main screen; the icons
  // they offered, in order (empty when the main screen never came).
  static std::vector<std::string> DeclineEveryPopup(Game& game) {
    std::vector<std::string> offered;
    const bool main = game.RunUntil(
        [&] {
          const ResultState s = ModelManager::IngameResultUIModel().GetState();
          // The state alone is not enough: the popup is read only once its cancel button can be
          // seen. An icon is noted on every pass that finds the button visible, so a list without
          // repeats also shows that one tap closed each popup.
          if (s == ResultState::GETPOPUP && game.Visible(std::string(kWindow) + "Button_Cancel")) {
            // Read before the tap, because the tap moves the screen on to the next popup.
            offered.push_back(PopupIcon(game));
            game.Tap(std::string(kWindow) + "Button_Cancel");
          }
          return s == ResultState::MAIN;
        },
        30 * 30);
    // A run that timed out must not pass with a partial list that happens to match.
    if (!main) offered.clear();
    return offered;
  }
  std::filesystem::path dir;
};

TEST_F(ResultScreenTest, TwoTapsOnTheGoalScreenOpenTheResultOnce) {
  WriteSave({{"isFinishedReview", true}});
  auto game = ToResult(true);
  EXPECT_EQ(Game::State(), State::Result);
  int results = 0;
  // The comparison adds 1 for each change to Result, so a second opening would make the count 2.
  for (const auto& event : game->trace().OfType("state")) results += event["state"] == "Result";
  EXPECT_EQ(results, 1);
}

TEST_F(ResultScreenTest, UnlockPopupsComeInCatalogueOrderMasksFirst) {
  // This win makes play 3 and win 2, which unlock mask 2 and tights 4.
  WriteSave({{"playNum", 2},
             {"winNum", 1},
             {"loseNum", 1},
             {"isFinishedReview", true},
             {"unlock_head_ids", {1, 4}},
             {"own_head_ids", {1}},
             {"unlock_body_ids", {1, 2, 3}},
             {"own_body_ids", {1, 2}},
             {"unlock_sliding_ids", {1}},
             {"own_sliding_ids", {1}}});
  auto game = ToResult(true);
  const std::vector<std::string> offered = DeclineEveryPopup(*game);
  // Mask 4 and tights 3 are unlocked but not owned before the race, and neither is offered again.
  // The mask comes before the tights.
  const std::vector<std::string> expected = {"Icon_Mask_002", "Icon_Tights_004"};
  EXPECT_EQ(offered, expected);
}

TEST_F(ResultScreenTest, AMotionsPopupShowsTheMotionsIcon) {
  // Every mask and tights entry is unlocked already; the tenth race unlocks motion 3 (bought,
  // 1500 points) and the third win motion 2 (free).
  const std::vector<int> heads = test::ShippedIds("HeadPrefabList");
  const std::vector<int> bodies = test::ShippedIds("BodyMaterialList");
  // With the masks and tights unlocked beforehand, only motions are left to offer. Play 10 and win
  // 3 are both reached by this one race, and the coins would cover the 1500 points, but the helper
  // declines both.
  WriteSave({{"playNum", 9},
             {"winNum", 2},
             {"loseNum", 7},
             {"coin", 2000},
             {"isFinishedReview", true},
             {"unlock_head_ids", heads},
             {"own_head_ids", {1}},
             {"unlock_body_ids", bodies},
             {"own_body_ids", {1}},
             {"unlock_sliding_ids", {1}},
             {"own_sliding_ids", {1}}});
  auto game = ToResult(true);
  const std::vector<std::string> offered = DeclineEveryPopup(*game);
  // The order follows the catalogue ids, not the price or which count unlocked the motion.
  const std::vector<std::string> expected = {"Icon_Motion_002", "Icon_Motion_003"};
  EXPECT_EQ(offered, expected);
}

TEST_F(ResultScreenTest, APopupPurchaseIsPaidOnceAndNeverBelowZero) {
  // The win reaching 5 plays unlocks mask 6 (800 points, bought) before the free mask 12.
  WriteSaveBeforeFifthWin(800);
  auto game = ToResult(true);
  ASSERT_TRUE(game->RunUntilResult(ResultState::GETPOPUP, 60));
  ASSERT_EQ(PopupIcon(*game), "Icon_Mask_006");
  engine::PointerInput& input = engine::PointerInput::Of(game->world());
  // Two taps are queued for one frame, with coins for exactly one purchase. If the second were
  // also paid, the balance would be -800 and not 0.
  input.QueueTap(std::string(kWindow) + "Button_Purchase");
  input.QueueTap(std::string(kWindow) + "Button_Purchase");
  game->Frame();
  game->Tap(std::string(kWindow) + "Button_Cancel");  // disabled after the purchase
  UserDataModel& user = ModelManager::UserDataModel();
  EXPECT_EQ(user.GetCoin(), 0);
  EXPECT_TRUE(user.IsOwnHead(6));
  EXPECT_EQ(ModelManager::IngameResultUIModel().GetState(), ResultState::GETPOPUP);
  EXPECT_EQ(PopupIcon(*game), "Icon_Mask_006") << "the popup stays until 1.5 s have passed";
  // At 30 frames a second the 1.5 s wait is 45 frames. Forty frames stop short of it, and the ten
  // after that go past it.
  game->Frames(40);
  EXPECT_EQ(PopupIcon(*game), "Icon_Mask_006") << "1.33 s after the purchase";
  game->Frames(10);
  EXPECT_EQ(PopupIcon(*game), "Icon_Mask_012") << "then the next unlock";
  // Mask 12 is free, so reaching its popup leaves the balance at zero.
  EXPECT_EQ(user.GetCoin(), 0);
}

TEST_F(ResultScreenTest, APurchaseAndThePaymentAreTracedWithTheBalancesTheSaveKeeps) {
  // Mask 6 (800 points) is offered by this win and bought; mask 12 is free.
  WriteSaveBeforeFifthWin(900);
  auto game = ToResult(true);
  ASSERT_TRUE(game->RunUntilResult(ResultState::GETPOPUP, 60));
  game->Tap(std::string(kWindow) + "Button_Purchase");
  // Stays at -1 if the title button is never reached, which the check after the loop catches.
  int points = -1;
  const bool ended = game->RunUntil(
      [&] {
        const ResultState s = ModelManager::IngameResultUIModel().GetState();
        // After the purchase the cancel button does nothing until the popup has closed by itself;
        // the loop simply tries again, and also declines the free mask that follows.
        if (s == ResultState::GETPOPUP && game->Visible(std::string(kWindow) + "Button_Cancel"))
          game->Tap(std::string(kWindow) + "Button_Cancel");
        if (s == ResultState::MAIN && game->Visible("Result_UIPrefab/Canvas/Result/Button_Title")) {
          // The points must be taken before the title button is tapped, because ending the result
          // resets the flags that the calculation reads.
          points = ModelManager::IngameResultUIModel().CalcResultPoint(
              ModelManager::IngamePlayerModel());
          game->Tap("Result_UIPrefab/Canvas/Result/Button_Title");
        }
        return Game::State() != State::Result;
      },
      30 * 30);
  ASSERT_TRUE(ended);
  ASSERT_GT(points, 0);

  const auto spends = game->trace().OfType("spend");
  ASSERT_EQ(spends.size(), 1u);
  EXPECT_EQ(spends[0]["price"], 800);
  // The traced balance is the one after payment: 900 - 800 = 100.
  EXPECT_EQ(spends[0]["coin"], 100);
  const auto sounds = game->trace().OfType("se");
  // Matching the frame as well as the sound id ties the sound to this payment and not to some
  // other moment of the run.
  const int purchaseSounds =
      static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const auto& e) {
        return e["id"] == static_cast<int>(SeModel::SENumber::PURCHASE) &&
               e["frame"] == spends[0]["frame"];
      }));
  EXPECT_EQ(purchaseSounds, 1) << "the till rings with the payment";
  const auto results = game->trace().OfType("result");
  ASSERT_EQ(results.size(), 1u);
  const auto& result = results[0];
  EXPECT_EQ(result["stage"], 1);
  // The traced place counts from one, unlike goalIndex, so a win is 1.
  EXPECT_EQ(result["place"], 1);
  EXPECT_EQ(result["points"], points);
  EXPECT_EQ(result["reward"], false);
  // The payment is added to what the purchase left, so the two traced balances follow on from each
  // other.
  EXPECT_EQ(result["coin"], 100 + points);
  EXPECT_EQ(result["play_num"], 5);
  EXPECT_LE(spends[0]["frame"].get<int64_t>(), result["frame"].get<int64_t>());

  // With exceptions turned off, a broken save gives a discarded value, and the next check reports
  // it as a plain test failure.
  const auto save = nlohmann::json::parse(screen_harness::ReadSave(dir), nullptr, false);
  ASSERT_TRUE(save.is_object());
  EXPECT_EQ(save["coin"], result["coin"]);
  EXPECT_EQ(save["playNum"], result["play_num"]);
}

TEST_F(ResultScreenTest, ALostRaceWithTheRewardTracesItsPlaceAndTheRaisedPoints) {
  WriteSave({{"coin", 40}, {"isFinishedReview", true}});
  auto game = ToResult(false);
  ASSERT_TRUE(CancelPopupsUntil(*game, ResultState::MAIN));
  // The reward has to be taken in MAIN, before the title button ends the result and the points are
  // paid.
  game->Tap("Result_UIPrefab/Canvas/Result/Button_Reward");
  // Calculated after the reward tap, so this figure already holds the raised rate that should be
  // paid.
  const int points =
      ModelManager::IngameResultUIModel().CalcResultPoint(ModelManager::IngamePlayerModel());
  // The title button appears about a second after MAIN, and 35 frames are a little more than that.
  game->Frames(35);
  game->Tap("Result_UIPrefab/Canvas/Result/Button_Title");
  const auto results = game->trace().OfType("result");
  ASSERT_EQ(results.size(), 1u);
  // NPC 0 crossed first, so the player is second. The reward raises the points but does not change
  // the place.
  EXPECT_EQ(results[0]["place"], 2);
  EXPECT_EQ(results[0]["reward"], true);
  EXPECT_EQ(results[0]["points"], points);
  EXPECT_EQ(results[0]["coin"], 40 + points);
  // The save names no play count, so this race is the first.
  EXPECT_EQ(results[0]["play_num"], 1);
  EXPECT_TRUE(game->trace().OfType("spend").empty());
}

TEST_F(ResultScreenTest, APopupForAnItemThatCostsTooMuchCannotBuyIt) {
  // One coin short of the price of 800, the closest balance at which the purchase must be refused.
  WriteSaveBeforeFifthWin(799);
  auto game = ToResult(true);
  ASSERT_TRUE(game->RunUntilResult(ResultState::GETPOPUP, 60));
  game->Tap(std::string(kWindow) + "Button_Purchase");
  EXPECT_EQ(ModelManager::UserDataModel().GetCoin(), 799);
  EXPECT_FALSE(ModelManager::UserDataModel().IsOwnHead(6));
  EXPECT_EQ(ModelManager::IngameResultUIModel().GetState(), ResultState::GETPOPUP);
}

TEST_F(ResultScreenTest, TheReviewIsRequestedOnceAndOpensTheStorePage) {
  // No save is written here, so the review has not been asked for yet and comes up after the
  // popups.
  auto game = ToResult(true);
  ASSERT_TRUE(CancelPopupsUntil(*game, ResultState::REVIEW));
  game->Tap("ReviewPopup_UIPrefab/Canvas/Panel_Review/Image_Window/Button_Yes");
  ASSERT_EQ(game->trace().OfType("url").size(), 1u);
  EXPECT_NE(game->trace().OfType("url")[0]["url"].get<std::string>().find("http"),
            std::string::npos);
  // Answering the review leads on to MAIN within a second.
  EXPECT_TRUE(game->RunUntilResult(ResultState::MAIN, 30));
}

TEST_F(ResultScreenTest, TheRewardAfterALossKeepsTheStreakAndRaisesThePoints) {
  WriteSave({{"winStraight", 3},
             {"winStraightNonBonus", 3},
             {"maxWinStraight", 3},
             {"isFinishedReview", true}});
  auto game = ToResult(false);
  ASSERT_TRUE(CancelPopupsUntil(*game, ResultState::MAIN));
  IngameResultUIModel& result = ModelManager::IngameResultUIModel();
  engine::SceneObject* label =
      engine::Find(game->world(), "Result_UIPrefab/Canvas/Result/Button_Reward/Reward_001");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "POINTS x2") << "the table's RewardBonus";
  // Taken while the race still counts as lost, so it holds neither the streak bonus nor the
  // reward. The check after the tap asks only for a rise, not for an exact figure.
  const int before = result.CalcResultPoint(ModelManager::IngamePlayerModel());
  game->Tap("Result_UIPrefab/Canvas/Result/Button_Reward");
  EXPECT_GT(result.CalcResultPoint(ModelManager::IngamePlayerModel()), before);
  EXPECT_FALSE(game->Visible("Result_UIPrefab/Canvas/Result/Button_Reward")) << "once";
  game->Frames(35);
  game->Tap("Result_UIPrefab/Canvas/Result/Button_Title");
  // A loss would set this to 0. The reward keeps it at 3, without adding a win.
  EXPECT_EQ(ModelManager::UserDataModel().GetWinStraight(), 3);
}

// Every racer has a row and no more; the bonus label stands only where the points are raised
// (the player's streak of three: x1.2).
TEST_F(ResultScreenTest, OneRowPerRacerAndTheBonusLabelOnlyOnARaisedRate) {
  for (const int rivals : {1, 2, 4}) {
    SCOPED_TRACE(rivals);
    // The save holds a streak of 2, and the win makes it 3 before the points are shown: 1 + 2 x
    // 0.1 = 1.2.
    WriteSave({{"npc_num", rivals}, {"winStraight", 2}, {"isFinishedReview", true}});
    auto game = ToResult(true);
    ASSERT_TRUE(CancelPopupsUntil(*game, ResultState::MAIN));
    for (int row = 1; row <= 5; ++row) {
      SCOPED_TRACE(row);
      const std::string holder =
          "Result_UIPrefab/Canvas/Result/Acquisition_UIPrefab_00" + std::to_string(row);
      // The player has a row too, so two rivals fill rows 1 to 3 while rows 4 and 5 stay hidden.
      EXPECT_EQ(game->Visible(holder), row <= rivals + 1);
      if (row > rivals + 1) continue;
      engine::SceneObject* rank = engine::Find(
          game->world(), "Result_UIPrefab/Canvas/Result/Rank/Text_" + std::to_string(row));
      ASSERT_NE(rank, nullptr);
      EXPECT_EQ(rank->GetComponent<engine::Text>()->text(), std::to_string(row) + ".");
      // The player won and so stands in row 1. The rivals' rate is 1, so their rows show no bonus
      // label.
      EXPECT_EQ(game->Visible(holder + "/Canvas/Image_Bonus"), row == 1);
    }
    engine::SceneObject* rate = engine::Find(
        game->world(),
        "Result_UIPrefab/Canvas/Result/Acquisition_UIPrefab_001/Canvas/Image_Bonus/Text_Bonus");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->GetComponent<engine::Text>()->text(), "BONUS x1.2");
  }
}

// What a result leaves in the save and the analytics: the streak grows with a win and ends with
// a loss, a won stage counts as cleared and as a first place, and the level's score is the
// points it paid.
TEST_F(ResultScreenTest, AWinOrALossReachesTheStreakTheClearedStagesAndTheLevelScore) {
  // What the save should hold after one race that starts from a streak of 2. The cleared stages
  // are kept as JSON so that they compare directly with the array in the save.
  struct Case {
    bool win;
    int streak, nonBonus, best;
    nlohmann::json cleared;
    int firsts;
  };
  // A win lifts both streaks and the best to 3. A loss sets both streaks to 0 but leaves the best
  // at 2, and adds no cleared stage or first place.
  const Case cases[] = {{true, 3, 3, 3, nlohmann::json::array({1}), 1},
                        {false, 0, 0, 2, nlohmann::json::array(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.win ? "won" : "lost");
    WriteSave({{"coin", 40},
               {"winStraight", 2},
               {"winStraightNonBonus", 2},
               {"maxWinStraight", 2},
               {"isFinishedReview", true}});
    auto game = ToResult(c.win);
    ASSERT_TRUE(CancelPopupsUntil(*game, ResultState::MAIN));
    // MAIN comes before its title button, which appears about a second later, so a tap made at
    // once could miss it.
    ASSERT_TRUE(game->RunUntil(
        [&] { return game->Visible("Result_UIPrefab/Canvas/Result/Button_Title"); }, 60));
    game->Tap("Result_UIPrefab/Canvas/Result/Button_Title");
    // Read straight after the tap, so the save has to be written as the result ends and not at
    // some later moment.
    const auto save = nlohmann::json::parse(screen_harness::ReadSave(dir), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["winStraight"], c.streak);
    EXPECT_EQ(save["winStraightNonBonus"], c.nonBonus);
    EXPECT_EQ(save["maxWinStraight"], c.best);
    EXPECT_EQ(save["creard_stages"], c.cleared);
    EXPECT_EQ(save["topCount"], c.firsts);
    // Stays at -1 when no matching event is traced, so the checks below fail. If several match,
    // the last one counts.
    float score = -1;
    for (const auto& event : game->trace().OfType("analytics"))
      if (event["event"] == "level_finish" && event["level"] == "Stage ID 1")
        score = event["score"].get<float>();
    // The popups were all declined, so the race's payment is the only change to the 40 starting
    // coins. A lost race pays points too, so the score is above zero in both cases.
    EXPECT_FLOAT_EQ(score, save["coin"].get<float>() - 40);
    EXPECT_GT(score, 0);
  }
}

}  // namespace

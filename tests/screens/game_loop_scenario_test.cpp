// The whole loop on the headless game from a new save: title, matching, countdown, race, goal,
// result with its popups and the review request, four normal races and then the bonus stage with
// its evaluation screen; the state changes in order and the save file after every result.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "screens/ingame_result_ui_model.h"
#include "support/screen_harness.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;
using ResultState = IngameResultUIModel::State;

constexpr const char* kStart = "Title_UIPrefab/Canvas/Title/Button_Start";
constexpr const char* kTitleButton = "Result_UIPrefab/Canvas/Result/Button_Title";
constexpr const char* kPopupCancel =
    "GetPopup_UIPrefab/Canvas/Panel_Get/Image_Window/Button_Cancel";
constexpr const char* kReviewYes =
    "ReviewPopup_UIPrefab/Canvas/Panel_Review/Image_Window/Button_Yes";

bool IsBonus(int stage) {
  const StageInfoEntity* entity = ModelManager::StageInfoModel().GetEntity(stage);
  return entity && entity->IsBonus();
}

// Ends a normal race: the player first when `win`, else behind computer racer 0.
void FinishRace(Game& game, bool win) {
  IngameGoalModel& goal = ModelManager::IngameGoalModel();
  engine::SceneObject* line = game.world().CreateObject("GoalCollider");
  if (!win) goal.CheckGoalIn(ModelManager::IngameNPCModel().GetNPCModel(0), *line);
  goal.CheckGoalIn(ModelManager::IngamePlayerModel(), *line);
  game.world().Destroy(line);
}

struct RaceLog {
  int matchingFrames = 0;
  int countdownFrames = 0;
  int evaluationFrames = -1;
  int points = 0;
  size_t popups = 0;
  nlohmann::ordered_json save;
};

class GameLoopScenario : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // One race from the title; `win` decides the place in a normal race (a bonus race is won by
  // the timer, the player racing alone).
  RaceLog PlayRace(Game& game, bool win) {
    RaceLog log;
    EXPECT_TRUE(game.RunUntil([&] { return game.Visible(kStart); }, 60));
    game.Tap(kStart);
    EXPECT_EQ(Game::State(), State::Loading);
    const int64_t matching = game.frame();
    EXPECT_TRUE(game.RunUntilState(State::Start, 400));
    log.matchingFrames = static_cast<int>(game.frame() - matching);
    const int64_t countdown = game.frame();
    EXPECT_TRUE(game.RunUntilState(State::Playing, 400));
    log.countdownFrames = static_cast<int>(game.frame() - countdown);
    const bool bonus = IsBonus(ModelManager::UserDataModel().GetNextStage());
    if (bonus) {
      EXPECT_TRUE(game.RunUntilState(State::Goal, 31 * 30)) << "the bonus timer forces the goal";
    } else {
      game.Frames(10);
      FinishRace(game, win);
    }
    EXPECT_EQ(Game::State(), State::Goal);
    game.Frames(5);
    game.TouchScreen();
    EXPECT_EQ(Game::State(), State::Result);
    // Popups for new unlocks are declined, the review request accepted, then the title button.
    const bool ended = game.RunUntil(
        [&] {
          const ResultState s = ModelManager::IngameResultUIModel().GetState();
          if (s == ResultState::GETPOPUP && game.Visible(kPopupCancel)) {
            ++log.popups;
            game.Tap(kPopupCancel);
          }
          if (s == ResultState::REVIEW && game.Visible(kReviewYes)) game.Tap(kReviewYes);
          if (s == ResultState::MAIN && game.Visible(kTitleButton)) {
            log.points = ModelManager::IngameResultUIModel().CalcResultPoint(
                ModelManager::IngamePlayerModel());
            game.Tap(kTitleButton);
          }
          return Game::State() != State::Result;
        },
        30 * 60);
    EXPECT_TRUE(ended);
    log.save = nlohmann::ordered_json::parse(screen_harness::ReadSave(dir), nullptr, false);
    if (Game::State() == State::Evaluation) {
      const int64_t evaluation = game.frame();
      EXPECT_TRUE(game.RunUntilState(State::Title, 400));
      log.evaluationFrames = static_cast<int>(game.frame() - evaluation);
    }
    EXPECT_EQ(Game::State(), State::Title);
    return log;
  }

  std::filesystem::path dir;
};

TEST_F(GameLoopScenario, FiveRacesFromANewSaveEndWithTheBonusStageAndItsEvaluation) {
  engine::LogCapture log;
  Game game(dir, 7);
  ASSERT_TRUE(game.RunUntilState(State::Title, 5));
  const bool wins[] = {true, false, true, false, true};
  std::vector<RaceLog> races;
  for (bool win : wins) races.push_back(PlayRace(game, win));

  // Matching 5 s; countdown 3 s, 5 s on the bonus stage; the evaluation 5 s before the bonus.
  for (size_t i = 0; i < races.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NEAR(races[i].matchingFrames, 150, 2);
    EXPECT_NEAR(races[i].countdownFrames, i == 4 ? 150 : 90, 2);
    EXPECT_EQ(races[i].evaluationFrames == -1, i != 3);
  }
  EXPECT_NEAR(races[3].evaluationFrames, 150, 2);

  // The save after each result: values and the order of its keys.
  int64_t coin = 0;
  const int npcAfter[] = {2, 3, 4, 0, 1};
  for (size_t i = 0; i < races.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const nlohmann::ordered_json& save = races[i].save;
    ASSERT_TRUE(save.is_object());
    std::vector<std::string> keys;
    for (const auto& item : save.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, test::SaveKeysInOrder());
    coin += races[i].points;
    EXPECT_EQ(save["coin"].get<int64_t>(), coin);
    EXPECT_EQ(save["playNum"], static_cast<int>(i + 1));
    EXPECT_EQ(save["npc_num"], npcAfter[i]);
    EXPECT_EQ(save["isFinishedReview"], true) << "asked at the first result";
    // This race's unlocks keep their new marks until the next Start; each had its popup.
    EXPECT_EQ(
        save["new_head_ids"].size() + save["new_body_ids"].size() + save["new_sliding_ids"].size(),
        races[i].popups);
  }
  EXPECT_EQ(races[0].save["winNum"], 1);
  EXPECT_EQ(races[1].save["loseNum"], 1);
  EXPECT_EQ(races[1].save["winStraight"], 0) << "a loss without the reward ends the streak";
  EXPECT_EQ(races[4].save["winNum"], 3) << "the bonus stage counts as a win";
  EXPECT_EQ(races[4].save["winStraightNonBonus"], 0);
  EXPECT_FALSE(IsBonus(races[4].save["nextStage"].get<int>()));
  EXPECT_TRUE(IsBonus(races[3].save["nextStage"].get<int>()));

  // The flow, as the trace has it.
  std::vector<std::string> states;
  for (const auto& event : game.trace().OfType("state")) states.push_back(event["state"]);
  std::vector<std::string> expected = {"Title"};
  for (int race = 1; race <= 5; ++race) {
    for (const char* s : {"Loading", "Start", "Playing", "Goal", "Result"}) expected.push_back(s);
    if (race == 4) expected.push_back("Evaluation");
    expected.push_back("Title");
  }
  // The scene start passes through None before the first Title.
  if (!states.empty() && states.front() == "None") states.erase(states.begin());
  EXPECT_EQ(states, expected);

  // The review page once, analytics for every level.
  EXPECT_EQ(game.trace().OfType("url").size(), 1u);
  int finished = 0;
  for (const auto& event : game.trace().OfType("analytics"))
    if (event["event"] == "level_finish" && event["level"] != "") ++finished;
  EXPECT_EQ(finished, 5);
  for (const engine::LogCapture::Line& line : log.Lines()) {
    if (line.level != engine::LogLevel::Error) continue;
    EXPECT_EQ(line.message.find("Prefab/UI"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("tap:"), std::string::npos) << line.message;
  }
}

}  // namespace

// The whole loop on the headless game from a new save: title, matching, countdown, race, goal,
// result with its popups and the review request, four normal races, the bonus stage with its
// evaluation screen and the first race of the next round; the state changes in order, and per race
// the course built, the rivals met, the save file after the result and the title's badge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/npc_name_list_model.h"
#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/text.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "screens/ingame_result_ui_model.h"
#include "support/build_paths.h"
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
constexpr const char* kMatchingOk = "Loading_UIPrefab/Canvas/Loading/Text_OK";
constexpr const char* kBadge = "Title_UIPrefab/Canvas/Title/StraightWins";

// A course's coins, and the names of its parts and their parts (deeper down the parts build
// objects of their own as the course starts).
struct CourseShape {
  int coins = 0;
  std::vector<std::string> parts;
  bool operator==(const CourseShape&) const = default;
};

void PrintTo(const CourseShape& shape, std::ostream* out) {
  *out << shape.coins << " coins, " << shape.parts.size() << " parts";
}

bool IsCoin(const std::string& name) {
  std::string lower = name;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.find("coin") != std::string::npos;
}

void Add(CourseShape& shape, const nlohmann::json& node, int depth = 0) {
  const std::string name = node.value("name", "");
  shape.coins += IsCoin(name);
  if (depth > 0 && depth <= 2) shape.parts.push_back(name);
  for (const auto& child : node.value("children", nlohmann::json::array()))
    Add(shape, child, depth + 1);
}

void Add(CourseShape& shape, const engine::SceneObject& object, int depth = 0) {
  shape.coins += IsCoin(object.name());
  if (depth > 0 && depth <= 2) shape.parts.push_back(object.name());
  for (const auto& child : object.children())
    if (child) Add(shape, *child, depth + 1);
}

// The shape of the stage's template as shipped.
CourseShape TemplateShape(int stage) {
  CourseShape shape;
  const StageInfoEntity* row = ModelManager::StageInfoModel().GetEntity(stage);
  if (!row) return shape;
  std::ifstream in(std::string(SLIDERUN_ASSETS_DIR) + "/" + row->PrefabPath() + ".json");
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_object()) Add(shape, json);
  return shape;
}

// The courses standing in the scene: the shape of each.
std::vector<CourseShape> BuiltCourses(Game& game) {
  std::vector<CourseShape> built;
  for (const auto& root : engine::RootsOf(game.world())) {
    if (!root || root->name() != "Stage" || root->isDestroying()) continue;
    Add(built.emplace_back(), *root);
  }
  return built;
}

bool IsBonus(int stage) {
  const StageInfoEntity* entity = ModelManager::StageInfoModel().GetEntity(stage);
  return entity && entity->IsBonus();
}

// Ends a normal race: the player first when `win`, else behind computer racer 0.
void FinishRace(Game& game, bool win) {
  IngameGoalModel& goal = ModelManager::IngameGoalModel();
  engine::SceneObject* line = engine::CreateObject(game.world(), "GoalCollider");
  if (!win) goal.CheckGoalIn(ModelManager::IngameNPCModel().GetNPCModel(0), *line);
  goal.CheckGoalIn(ModelManager::IngamePlayerModel(), *line);
  engine::Destroy(game.world(), line);
}

struct RaceLog {
  int stage = 0;
  std::vector<CourseShape> courses;  // the courses built for the race
  std::vector<std::string> rivals;   // the names the race's rivals carry
  int newcomerBadges = 0;            // on the matching screen
  std::string badge;                 // the title's streak badge after the race, "" when hidden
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
    EXPECT_TRUE(game.RunUntil([&] { return game.Visible(kMatchingOk); }, 400));
    log.newcomerBadges = game.NewcomerBadges();
    EXPECT_TRUE(game.RunUntilState(State::Start, 400));
    log.matchingFrames = static_cast<int>(game.frame() - matching);
    log.stage = ModelManager::UserDataModel().GetNextStage();
    log.courses = BuiltCourses(game);
    for (int i = 0; i < IngameNPCModel::GetRaceNPCNum(); ++i)
      log.rivals.push_back(ModelManager::IngameNPCModel().GetNPCModel(i).GetNameText());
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
    game.Frame();
    if (game.Visible(kBadge)) {
      engine::SceneObject* text =
          engine::Find(game.world(), std::string(kBadge) + "/Text_StraightWins");
      log.badge = text ? text->GetComponent<engine::Text>()->text() : "?";
    }
    return log;
  }

  std::filesystem::path dir;
};

TEST_F(GameLoopScenario, SixRacesFromANewSaveRoundTheBonusStageAndItsEvaluation) {
  engine::LogCapture log;
  Game game(dir, 7);
  ASSERT_TRUE(game.RunUntilState(State::Title, 5));
  const bool wins[] = {true, false, true, true, true, true};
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
  const int npcAfter[] = {2, 3, 4, 0, 1, 2};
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
  EXPECT_EQ(races[4].save["winNum"], 4) << "the bonus stage counts as a win";

  // The streak: won, lost, won, won, the bonus stage (which the badge does not count), won.
  const int streak[] = {1, 0, 1, 2, 3, 4};
  const int nonBonus[] = {1, 0, 1, 2, 2, 3};
  const char* badge[] = {"", "", "", "2", "2", "3"};
  for (size_t i = 0; i < races.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(races[i].save["winStraight"], streak[i]);
    EXPECT_EQ(races[i].save["winStraightNonBonus"], nonBonus[i]);
    EXPECT_EQ(races[i].badge, badge[i]);
  }

  // The course of each race is the stage the save named, built afresh from its template; the
  // round goes stage 1 twice, a new course twice, a bonus stage, then a new normal course.
  for (size_t i = 0; i < races.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const int stage = races[i].stage;
    EXPECT_EQ(stage, i == 0 ? 1 : races[i - 1].save["nextStage"].get<int>());
    ASSERT_EQ(races[i].courses.size(), 1u) << "one course in the scene";
    EXPECT_EQ(races[i].courses[0], TemplateShape(stage)) << "stage " << stage;
    EXPECT_GT(races[i].courses[0].coins, 0);
  }
  EXPECT_EQ(races[1].stage, 1);
  EXPECT_NE(races[2].stage, 1);
  EXPECT_EQ(races[3].stage, races[2].stage);
  EXPECT_TRUE(IsBonus(races[4].stage));
  EXPECT_FALSE(IsBonus(races[5].stage));
  EXPECT_NE(races[5].stage, races[3].stage) << "not the last normal course";

  // The rivals: one more each race, the newest one marked new, with the names the save drew;
  // the fourth result draws a fresh set for the next round (all new again), the bonus stage is
  // raced alone, and the round after it meets the fresh set.
  const size_t rivals[] = {1, 2, 3, 4, 0, 1};
  for (size_t i = 0; i < races.size(); ++i) {
    SCOPED_TRACE(i + 1);
    ASSERT_EQ(races[i].rivals.size(), rivals[i]);
    EXPECT_EQ(races[i].newcomerBadges, rivals[i] > 0 ? 1 : 0);
    const nlohmann::ordered_json& before = races[i == 0 ? 0 : i - 1].save;
    for (size_t k = 0; k < rivals[i]; ++k) {
      const NPCNameListEntity* row =
          ModelManager::NPCNameListModel().GetEntity(before["npc_names"][k]);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(races[i].rivals[k], row->Name());
      if (i != 3) {
        EXPECT_FALSE(races[i].save["npc_new_commer"][k].get<bool>()) << "met";
      }
    }
  }
  EXPECT_EQ(races[2].save["npc_names"], races[0].save["npc_names"]) << "the same rivals all round";
  EXPECT_NE(races[3].save["npc_names"], races[2].save["npc_names"]) << "drawn anew for the next";
  for (const auto& fresh : races[3].save["npc_new_commer"]) EXPECT_TRUE(fresh.get<bool>());

  // The flow, as the trace has it.
  std::vector<std::string> states;
  for (const auto& event : game.trace().OfType("state")) states.push_back(event["state"]);
  std::vector<std::string> expected = {"Title"};
  for (int race = 1; race <= 6; ++race) {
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
  EXPECT_EQ(finished, 6);
  for (const engine::LogCapture::Line& line : log.Lines()) {
    if (line.level != engine::LogLevel::Error) continue;
    EXPECT_EQ(line.message.find("Prefab/UI"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("tap:"), std::string::npos) << line.message;
  }
}

}  // namespace

// What the matching, countdown, bonus-stage and evaluation screens give the player on the
// headless game: the objects shown, the sounds and pulses in the trace, and the analytics.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/se_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "screens/ingame_result_ui_model.h"
#include "screens/ingame_start_ui_model.h"
#include "screens/pause_ui_view.h"
#include "support/screen_harness.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;
using ResultState = IngameResultUIModel::State;

// The trace records sounds as integer ids, so the enum values are converted once here and compared
// directly with what SoundsIn returns.
constexpr int kCountSound = static_cast<int>(SeModel::SENumber::COUNT);
constexpr int kStartSound = static_cast<int>(SeModel::SENumber::START);
constexpr int kGoalSound = static_cast<int>(SeModel::SENumber::GOAL);
constexpr const char* kStartButton = "Title_UIPrefab/Canvas/Title/Button_Start";
constexpr const char* kTitleButton = "Result_UIPrefab/Canvas/Result/Button_Title";
constexpr const char* kMatchingOk = "Loading_UIPrefab/Canvas/Loading/Text_OK";
constexpr const char* kTutorial = "StartCanvasPrefab/TutorialPopup_UIPrefab";
// Used as `nextStage` in the save, so that the first race started from the title is already a
// bonus stage.
constexpr int kBonusStage = 5;

// Games boot from `dir`, so a test that loops over cases can write a new save there and start
// again. The folder is removed once, after the test body has finished.
class ScreenFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Boots on `save` and taps Start on the title.
  std::unique_ptr<Game> StartFromTitle(const nlohmann::ordered_json& save) {
    // The save has to be in the folder before the game is built on it.
    screen_harness::WriteSave(dir, save);
    auto game = std::make_unique<Game>(dir);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void. If the button never shows, the test records the failure and carries on.
    EXPECT_TRUE(game->RunUntil([&] { return game->Visible(kStartButton); }, 60));
    game->Tap(kStartButton);
    return game;
  }
  std::filesystem::path dir;
};

// Newcomer flags for the save's twenty rivals: `fresh` first ones as listed, the rest met.
nlohmann::ordered_json Newcomers(const std::vector<bool>& fresh) {
  // Built as an explicit array, so the field is a JSON array whatever the flags are.
  nlohmann::ordered_json flags = nlohmann::ordered_json::array();
  // The size check comes first and stops `fresh` being read past its end. For {false, true} the
  // list is false, true, then eighteen times false.
  for (int i = 0; i < 20; ++i) flags.push_back(i < static_cast<int>(fresh.size()) && fresh[i]);
  return flags;
}

// As many ids as Newcomers writes flags, and they count from 1 while the flags are filled from
// index 0.
nlohmann::ordered_json TwentyRivals() {
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  for (int i = 1; i <= 20; ++i) names.push_back(i);
  return names;
}

// Runs the matching screen once per party size from no rivals to four. What is on screen is
// checked at the start and at the "OK"; sounds, pulses and analytics are read from the trace after
// the screen has gone.
TEST_F(ScreenFeedbackTest, MatchingShowsThePedestalAndEachRivalWithAPulseAndNewcomersWithASound) {
  struct Case {
    int rivals;
    std::vector<bool> newcomers;
  };
  // Each flag list is as long as its rival count, so no flag marks a rival who does not take part.
  // The newcomers sit at different positions, first, last or both ends, so a badge tied to one
  // fixed slot would not pass.
  const Case cases[] = {{0, {}},
                        {1, {true}},
                        {2, {false, true}},
                        {3, {true, false, true}},
                        {4, {false, false, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rivals);
    auto game = StartFromTitle({{"npc_num", c.rivals},
                                {"isFinishedReview", true},
                                {"npc_names", TwentyRivals()},
                                {"npc_new_commer", Newcomers(c.newcomers)}});
    // No frame is run in between: the tap itself must already have brought the game to Loading,
    // before any rival has had time to appear.
    ASSERT_EQ(Game::State(), State::Loading);
    int shownFirst = 0;
    for (engine::SceneObject* character : game->CameraCharacters())
      shownFirst += character->activeSelf();
    EXPECT_EQ(shownFirst, 1) << "the player alone until the rivals' appearance times";
    // One pedestal, the one for the player and this many rivals.
    for (int pedestal = 1; pedestal <= 5; ++pedestal) {
      // Pedestals are numbered by the size of the whole party: no rivals gives Chara1, four rivals
      // give Chara5. The other four must stay hidden.
      EXPECT_EQ(game->Visible("Loading_UIPrefab/CanvasBG/Pedesta/Chara" + std::to_string(pedestal)),
                pedestal == c.rivals + 1)
          << "pedestal " << pedestal;
    }
    // For three rivals with {true, false, true} this is 2, which is both the number of badges and
    // the number of sounds expected below.
    const int fresh = static_cast<int>(std::count(c.newcomers.begin(), c.newcomers.end(), true));
    // By the "OK" every rival stands on the pedestal, the newcomers with their badge.
    ASSERT_TRUE(game->RunUntil([&] { return game->Visible(kMatchingOk); }, 400));
    int shown = 0;
    for (engine::SceneObject* character : game->CameraCharacters())
      shown += character->activeSelf();
    // The extra one is the player.
    EXPECT_EQ(shown, c.rivals + 1);
    EXPECT_EQ(game->NewcomerBadges(), fresh);
    // The sounds and pulses are counted only after Loading has ended, so that none can still be
    // added to that phase.
    ASSERT_TRUE(game->RunUntil([] { return Game::State() != State::Loading; }, 400));
    const std::vector<int> sounds = screen_harness::SoundsIn(game->trace(), "Loading");
    // The whole list is compared, so a different sound during Loading fails too, and with no
    // newcomers the phase must be silent. Three rivals with two newcomers give two sounds but
    // three pulses.
    EXPECT_EQ(sounds, std::vector<int>(fresh, kCountSound)) << "the newcomer sound, once each";
    const auto pulses = screen_harness::EventsIn(game->trace(), "Loading", "vibrate");
    EXPECT_EQ(pulses.size(), static_cast<size_t>(c.rivals)) << "a pulse as each rival appears";

    // Leaving the title reports its unnamed level as finished, then the stage as started.
    std::vector<std::string> reported;
    // These events are filed under the Title phase, including the start of the stage, because they
    // are sent before the trace moves on to Loading.
    for (const auto& event : screen_harness::EventsIn(game->trace(), "Title", "analytics"))
      reported.push_back(event["event"].get<std::string>() + ":" +
                         event["level"].get<std::string>());
    // The order matters, and the finish entry ends at the colon because the level it reports has
    // an empty name.
    const std::vector<std::string> expected = {"level_start:Title",
                                               "level_finish:", "level_start:Stage ID 1"};
    EXPECT_EQ(reported, expected);
  }
}

// Stops at the 3 to look at the objects, then lets the countdown finish and compares its complete
// sound list, in order.
TEST_F(ScreenFeedbackTest, TheCountdownCountsEachNumberStartsAndShowsTheTutorialAtThree) {
  struct Case {
    int stage;
    std::vector<int> sounds;
  };
  // The bonus stage's banner counts once before the numbers.
  const Case cases[] = {
      {1, {kCountSound, kCountSound, kCountSound, kStartSound}},
      {kBonusStage, {kCountSound, kCountSound, kCountSound, kCountSound, kStartSound}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    auto game = StartFromTitle({{"nextStage", c.stage}, {"isFinishedReview", true}});
    ASSERT_TRUE(game->RunUntil(
        [] {
          return ModelManager::IngameStartUIModel().GetState() ==
                 IngameStartUIModel::State::NUMBER_3;
        },
        400));
    // The wait ends on the model's state; one more frame is run before the scene objects are
    // looked at.
    game->Frame();
    EXPECT_TRUE(game->Visible(kTutorial)) << "the tutorial popup stands beside the 3";
    EXPECT_TRUE(game->Visible("StartCanvasPrefab/Canvas/Start/Image_Number_003"));
    // Reaching Playing closes the Start phase, so the start sound is in the trace by the time the
    // list is read.
    ASSERT_TRUE(game->RunUntilState(State::Playing, 200));
    EXPECT_EQ(screen_harness::SoundsIn(game->trace(), "Start"), c.sounds);
  }
}

TEST_F(ScreenFeedbackTest, TheBonusTimerCountsItsLastFiveSecondsAndTheFinishPlaysTheGoalSound) {
  auto game = StartFromTitle({{"nextStage", kBonusStage}, {"isFinishedReview", true}});
  ASSERT_TRUE(game->RunUntil(
      [] {
        // LAST2 is waited for as a point inside the final seconds, when the timer must still be up
        // and the finish not yet shown. The limit of 40 * 30 is 1200 frames, or 40 seconds of game
        // time.
        return ModelManager::IngameBonusStageUIModel().GetState() ==
               IngameBonusStageUIModel::State::LAST2;
      },
      40 * 30));
  game->Frame();
  EXPECT_TRUE(game->Visible("BonusStage_CountDown_UIPrefab")) << "the timer, in its last seconds";
  EXPECT_FALSE(game->Visible("BonusStage_Finish_UIPrefab"));
  ASSERT_TRUE(game->RunUntil(
      [] {
        return ModelManager::IngameBonusStageUIModel().GetState() ==
               IngameBonusStageUIModel::State::FINISH;
      },
      40 * 30));
  game->Frame();
  EXPECT_TRUE(game->Visible("BonusStage_Finish_UIPrefab"));
  EXPECT_FALSE(game->Visible("BonusStage_CountDown_UIPrefab"));
  // The run goes on to Goal so that the player's own goal sound, still filed under Playing, is in
  // the trace as well.
  ASSERT_TRUE(game->RunUntilState(State::Goal, 60));
  std::vector<int> timerSounds;
  // The race makes other sounds in this phase; only the two ids under test are kept, in the order
  // they were played.
  for (int id : screen_harness::SoundsIn(game->trace(), "Playing"))
    if (id == kCountSound || id == kGoalSound) timerSounds.push_back(id);
  // Then the player's own goal sound as the timer puts them in.
  const std::vector<int> expected = {kCountSound, kCountSound, kCountSound, kCountSound,
                                     kCountSound, kGoalSound,  kGoalSound};
  EXPECT_EQ(timerSounds, expected);
}

// A bonus stage given up from the pause panel while its timer runs: the goal takes the timer's
// view down with the race, so no countdown stays on screen, counts on or finishes over the goal
// and result screens.
TEST_F(ScreenFeedbackTest, GivingUpABonusStageTakesItsTimerDownWithTheRace) {
  auto game = StartFromTitle({{"nextStage", kBonusStage}, {"isFinishedReview", true}});
  ASSERT_TRUE(game->RunUntilState(State::Playing, 400));
  // Two seconds into the race, well before the timer could end by itself.
  game->Frames(60);
  ASSERT_TRUE(game->Visible("BonusStage_CountDown_UIPrefab")) << "the timer runs";
  // The Back signal brings up the pause panel, and the frames after it let the panel appear before
  // its button is tapped.
  engine::PointerInput::Of(game->world()).QueueSignal(engine::AppSignal::Back);
  game->Frames(2);
  game->Tap(std::string("PausePopup_UIPrefab/") + PauseUIView::GIVE_UP);
  game->Frame();
  ASSERT_EQ(Game::State(), State::Goal);
  // Stronger than a visibility check: the object must be gone from the world, not merely hidden.
  EXPECT_EQ(engine::Find(game->world(), "BonusStage_CountDown_UIPrefab"), nullptr);
  EXPECT_EQ(ModelManager::IngameBonusStageUIModel().GetState(),
            IngameBonusStageUIModel::State::UN_EXEC);
  // Past the time the timer would have run to its end: it stays gone and silent.
  game->Frames(35 * 30);
  EXPECT_FALSE(game->Visible("BonusStage_CountDown_UIPrefab"));
  EXPECT_FALSE(game->Visible("BonusStage_Finish_UIPrefab"));
  // In that time the game may have moved from the goal to the result screen, so both phases are
  // searched.
  for (const char* phase : {"Goal", "Result"}) {
    for (int id : screen_harness::SoundsIn(game->trace(), phase)) {
      EXPECT_NE(id, kCountSound) << "the timer counted on in " << phase;
    }
  }
}

// The stage before the bonus stage, won or lost, then the evaluation screen.
TEST_F(ScreenFeedbackTest, TheEvaluationShowsVictoryOrDefeatWithThePodiumCharacterAtHalfSize) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    // The fourth race of the round: the next one is a bonus stage.
    auto game = StartFromTitle({{"nextStage", 4},
                                {"playNum", 3},
                                {"cource_consecutive", 3},
                                {"npc_num", 4},
                                {"isFinishedReview", true}});
    ASSERT_TRUE(game->RunUntilState(State::Playing, 400));
    engine::SceneObject* line = engine::CreateObject(game->world(), "GoalCollider");
    IngameGoalModel& goal = ModelManager::IngameGoalModel();
    // The order of the two calls decides the outcome: when a rival crosses first the player has
    // lost, otherwise the player is first over the line.
    if (!win) goal.CheckGoalIn(ModelManager::IngameNPCModel().GetNPCModel(0), *line);
    goal.CheckGoalIn(ModelManager::IngamePlayerModel(), *line);
    game->Frames(3);
    game->TouchScreen();
    // This condition also acts: each time it is evaluated it declines an open unlock popup or,
    // once the main result is up, taps the title button. Without those taps the game would wait on
    // the result screen until the limit.
    ASSERT_TRUE(game->RunUntil(
        [&] {
          const ResultState s = ModelManager::IngameResultUIModel().GetState();
          if (s == ResultState::GETPOPUP)
            game->Tap("GetPopup_UIPrefab/Canvas/Panel_Get/Image_Window/Button_Cancel");
          if (s == ResultState::MAIN && game->Visible(kTitleButton)) game->Tap(kTitleButton);
          return Game::State() == State::Evaluation;
        },
        30 * 30));
    game->Frames(2);
    EXPECT_EQ(game->Visible("Victory_UIPrefab"), win);
    EXPECT_EQ(game->Visible("Defeat_UIPrefab"), !win);
    std::vector<engine::SceneObject*> podium = game->CameraCharacters();
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(podium.empty());
    engine::SceneObject* model = podium.back()->Find("PlayerModel");
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(model->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(model->transform().localScale().y, 0.5f);
  }
}

}  // namespace

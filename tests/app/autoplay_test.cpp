// The bot on the real game: the headless game's start-up, screens, races and views in one World,
// the bot feeding its presses through the pointer input as the host does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay_input_source.h"
#include "app/autoplay_widgets.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "registry/model_manager.h"
#include "support/screen_harness.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;

// The game with the bot as its finger, frame by frame.
class BotGame {
 public:
  BotGame(const std::filesystem::path& dir, uint32_t seed, int64_t races,
          AutoplayInputSource::Limits limits = {},
          autoplay::RacingStyle style = autoplay::RacingStyle::Bot)
      : game(dir, seed), bot(game.world(), seed, races, limits, style), sink_(game.world()) {}

  // Frames until `done` holds or the bot ends the run; false after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      bot.Feed(game.frame() + 1, sink_);
      if (bot.quitRequested()) return done();
      game.Frame();
    }
    return done();
  }
  bool RunToTheEnd(int maxFrames) {
    return RunUntil([this] { return bot.quitRequested(); }, maxFrames);
  }

  Game game;
  AutoplayInputSource bot;

 private:
  engine::WorldInputSink sink_;
};

class Autoplay : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(Autoplay, PlaysFiveRacesFromANewSaveThroughTheBonusStageAndItsEvaluation) {
  engine::LogCapture log;
  BotGame run(dir, 5, 5);
  ASSERT_TRUE(run.RunToTheEnd(5 * 90 * 30)) << "five races in at most 90 s each";
  EXPECT_TRUE(run.bot.stuckMessage().empty()) << run.bot.stuckMessage();

  const auto& races = run.bot.raceLog().races();
  ASSERT_EQ(races.size(), 5u);
  int wins = 0;
  for (size_t i = 0; i < races.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(races[i].bonus, i == 4);
    EXPECT_GE(races[i].place, 1) << "every race reaches its goal";
    EXPECT_LE(races[i].place, races[i].racers);
    EXPECT_GT(races[i].points, 0);
    EXPECT_GT(races[i].slides, 0) << "the bot releases full charges";
    wins += races[i].place == 1;
  }

  // The flow, as the trace has it: the run ends as the fifth result is left.
  std::vector<std::string> states;
  for (const auto& event : run.game.trace().OfType("state")) states.push_back(event["state"]);
  if (!states.empty() && states.front() == "None") states.erase(states.begin());
  std::vector<std::string> expected = {"Title"};
  for (int race = 1; race <= 5; ++race) {
    for (const char* s : {"Loading", "Start", "Playing", "Goal", "Result"}) expected.push_back(s);
    if (race == 4) expected.push_back("Evaluation");
    expected.push_back("Title");
  }
  EXPECT_EQ(states, expected);

  // The fifth race's save is on disk and agrees with what the bot saw.
  const auto save = nlohmann::json::parse(screen_harness::ReadSave(dir), nullptr, false);
  ASSERT_TRUE(save.is_object());
  EXPECT_EQ(save["playNum"], 5);
  EXPECT_EQ(save["winNum"], wins);
  EXPECT_EQ(save["loseNum"], 5 - wins);
  int64_t paid = 0;
  for (const auto& race : races) paid += race.points;
  EXPECT_LE(save["coin"].get<int64_t>(), paid) << "the balance is what results paid, less buys";

  // A finger's presses only: no scripted taps, nothing refused.
  EXPECT_TRUE(run.game.trace().OfType("tap").empty());
  EXPECT_FALSE(run.game.trace().OfType("autoplay").empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The balance report's scripted players race the first course to its goal, each its own way:
// only those who lift full charges slide, and the stuck rule leaves none stuck.
TEST_F(Autoplay, EveryScriptedPlayerFinishesTheFirstRaceItsOwnWay) {
  using autoplay::RacingStyle;
  const struct {
    const char* name;
    bool slides;
  } players[] = {{"hint", true}, {"nocharge", false}, {"taps", false}, {"edge", true}};
  for (const auto& player : players) {
    SCOPED_TRACE(player.name);
    const std::optional<RacingStyle> style = autoplay::RacingStyleNamed(player.name);
    ASSERT_TRUE(style.has_value());
    std::filesystem::remove_all(dir);
    BotGame run(dir, 3, 1, {}, *style);
    ASSERT_TRUE(run.RunToTheEnd(150 * 30));
    EXPECT_TRUE(run.bot.stuckMessage().empty()) << run.bot.stuckMessage();
    const auto& races = run.bot.raceLog().races();
    ASSERT_EQ(races.size(), 1u);
    EXPECT_GE(races[0].place, 1) << "the race reached its goal";
    EXPECT_LT(races[0].time, 90.0);
    EXPECT_EQ(races[0].slides > 0, player.slides) << races[0].slides << " slides";
  }
  EXPECT_FALSE(autoplay::RacingStyleNamed("steer").has_value());
}

// The bot presses only what a finger could: shown, interactable and not covered by a popup.
TEST_F(Autoplay, PressesOnlyWidgetsShownActiveAndUncovered) {
  Game game(dir, 1);
  const std::string title = "Title_UIPrefab/Canvas/Title/";
  const std::string flags = title + "Image_Input_Select/Image_Base/Button_Select_Flags";
  const std::string flag2 =
      "SelectFlagsPopup_UIPrefab/Canvas/Panel_SelectFlags/Image_Window/Flag_002";
  ASSERT_TRUE(game.RunUntil([&] { return game.Visible(title + "Button_Start"); }, 30));
  game.Frame();  // laid out
  engine::World& world = game.world();
  const auto start = autoplay::PressPoint(world, title + "Button_Start");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(engine::UiSystem::Of(world).HitTest(*start),
            engine::Find(world, title + "Button_Start"));

  game.Tap(flags);
  game.Frame();
  ASSERT_TRUE(game.Visible(flag2));
  EXPECT_TRUE(game.Visible(title + "Button_Start")) << "the title stays up under the popup";
  EXPECT_FALSE(autoplay::PressPoint(world, title + "Button_Start")) << "covered by the popup";
  EXPECT_TRUE(autoplay::PressPoint(world, flag2));

  engine::Find(world, flag2)->GetComponent<engine::Selectable>()->SetInteractable(false);
  EXPECT_FALSE(autoplay::PressPoint(world, flag2)) << "not interactable";
  const std::string flag3 =
      "SelectFlagsPopup_UIPrefab/Canvas/Panel_SelectFlags/Image_Window/Flag_003";
  engine::Find(world, flag3)->SetActive(false);
  EXPECT_FALSE(autoplay::PressPoint(world, flag3)) << "hidden";
  EXPECT_FALSE(autoplay::PressPoint(world, "SelectFlagsPopup_UIPrefab/Nothing")) << "missing";
}

void DisableWidgets(engine::World& world, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    engine::SceneObject* widget = engine::Find(world, path);
    ASSERT_NE(widget, nullptr) << path;
    widget->GetComponent<engine::Selectable>()->SetInteractable(false);
  }
}

// A screen that never lets the bot through ends the run with one error line naming it.
TEST_F(Autoplay, AScreenWithoutAnActiveButtonEndsTheRunNamingIt) {
  const std::string title = "Title_UIPrefab/Canvas/Title/";
  const std::string result = "Result_UIPrefab/Canvas/Result/";
  struct Case {
    std::function<bool(engine::World&)> reached;
    std::function<void(engine::World&)> block;
    AutoplayInputSource::Limits limits;
    int64_t framesToStuck;
    std::string message;
  };
  const Case cases[] = {
      {[&](engine::World& w) { return engine::Find(w, title + "Button_Start") != nullptr; },
       [&](engine::World& w) {
         DisableWidgets(w,
                        {title + "Button_Start", title + "Button_Change", title + "Button_Option",
                         title + "Image_Input_Select/Image_Base/Button_Select_Flags"});
       },
       {},
       1800,
       "autoplay: stuck on the Title screen for 60 s: no active button"},
      {[&](engine::World& w) {
         engine::SceneObject* button = engine::Find(w, result + "Button_Title");
         return button && button->activeInHierarchy();
       },
       [&](engine::World& w) {
         DisableWidgets(w, {result + "Button_Title", result + "Button_Reward"});
       },
       {},
       1800,
       "autoplay: stuck on the Result screen for 60 s: no active button"},
      // The finger can no longer reach the racer: the race never gets to its goal.
      {[](engine::World&) { return Game::State() == State::Playing; },
       [](engine::World& w) { engine::Find(w, "UITouchController")->SetActive(false); },
       {60 * 30, 10 * 30},
       300,
       "autoplay: stuck on the Race screen: no goal after 10 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::LogCapture log;
    BotGame run(dir, 2, 0, c.limits);
    ASSERT_TRUE(run.RunUntil([&] { return c.reached(run.game.world()); }, 3000));
    c.block(run.game.world());
    const int64_t blocked = run.game.frame();
    ASSERT_TRUE(run.RunToTheEnd(static_cast<int>(c.framesToStuck) + 60));
    EXPECT_EQ(run.bot.stuckMessage(), c.message);
    EXPECT_GE(run.game.frame() - blocked, c.framesToStuck - 60) << "not before its time";
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
  }
}

}  // namespace

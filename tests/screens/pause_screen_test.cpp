// The race's pause on the headless game: the focus loss, the back button and the HUD's button
// open the panel and freeze the race; resume plays on where it stood, give up ends it last.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "screens/pause_ui_view.h"
#include "support/screen_harness.h"
#include "util/game_context.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;

constexpr const char* kStartButton = "Title_UIPrefab/Canvas/Title/Button_Start";
constexpr const char* kPauseButton = "RaceHud_UIPrefab/Canvas/Button_Pause";
const std::string kPanel = "PausePopup_UIPrefab";
const std::string kResume = kPanel + "/" + PauseUIView::RESUME;
const std::string kGiveUp = kPanel + "/" + PauseUIView::GIVE_UP;

class PauseScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A race with two rivals, its start button pressed on the title.
  std::unique_ptr<Game> Started() {
    screen_harness::WriteSave(dir, {{"npc_num", 2}, {"isFinishedReview", true}});
    auto game = std::make_unique<Game>(dir);
    EXPECT_TRUE(game->RunUntil([&] { return game->Visible(kStartButton); }, 60));
    game->Tap(kStartButton);
    return game;
  }
  // A race with two rivals, a second into the running.
  std::unique_ptr<Game> Racing() {
    auto game = Started();
    EXPECT_TRUE(game->RunUntilState(State::Playing, 30 * 10));
    game->Frames(30);
    return game;
  }
  static void Signal(Game& game, engine::AppSignal signal) {
    engine::PointerInput::Of(game.world()).QueueSignal(signal);
    game.Frame();
  }
  // The music player's source (the race's track).
  static engine::AudioSource* Music(Game& game) {
    engine::SceneObject* player = engine::Find(game.world(), "BGMPlayer");
    return player ? player->GetComponent<engine::AudioSource>() : nullptr;
  }
  // Where every racer of the race stands.
  static std::vector<engine::Vec3> Positions() {
    std::vector<engine::Vec3> at = {ModelManager::IngamePlayerModel().CurrentPos};
    for (int i = 0; i < IngameNPCModel::GetRaceNPCNum(); ++i)
      at.push_back(ModelManager::IngameNPCModel().GetNPCModel(i).CurrentPos);
    return at;
  }
  std::filesystem::path dir;
};

TEST_F(PauseScreenTest, EachWayInOpensThePanelAndFreezesTheRaceUntilItPlaysOn) {
  auto game = Racing();
  struct Way {
    const char* name;
    std::function<void(Game&)> pause;
    std::function<void(Game&)> resume;
  };
  const Way ways[] = {
      {"focus lost, then resume", [](Game& g) { Signal(g, engine::AppSignal::FocusLost); },
       [](Game& g) { g.Tap(kResume); }},
      {"back, then back", [](Game& g) { Signal(g, engine::AppSignal::Back); },
       [](Game& g) { Signal(g, engine::AppSignal::Back); }},
      {"the pause button, then resume", [](Game& g) { g.Tap(kPauseButton); },
       [](Game& g) { g.Tap(kResume); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_EQ(Game::State(), State::Playing);
    way.pause(*game);
    ASSERT_EQ(Game::State(), State::Pause);
    EXPECT_TRUE(game->Visible(kResume));
    EXPECT_TRUE(game->Visible(kGiveUp));
    ASSERT_NE(Music(*game), nullptr);
    EXPECT_TRUE(Music(*game)->isPaused()) << "the music holds still with the race";
    game->Frame();  // the frame the pause came in still ran its physics steps
    const std::vector<engine::Vec3> before = Positions();
    const double clock = GameContext::clock().time();
    game->Frames(90);
    EXPECT_EQ(Positions(), before) << "nobody moves while paused";
    EXPECT_EQ(GameContext::clock().time(), clock) << "the race's clock stands still";
    EXPECT_EQ(Game::State(), State::Pause);
    way.resume(*game);
    EXPECT_EQ(Game::State(), State::Playing);
    EXPECT_FALSE(game->Visible(kResume));
    EXPECT_TRUE(Music(*game)->isPlaying()) << "and plays on";
    game->Frames(15);
    EXPECT_NE(Positions(), before) << "the race plays on";
  }
}

// The thumb leaves the stick to reach the panel: a full charge held as the race paused must not
// go off by itself as it plays on.
TEST_F(PauseScreenTest, AChargeHeldAsTheRacePausesDoesNotSlideOnResume) {
  struct Way {
    const char* name;
    std::function<void(Game&)> pause;  // and the finger lifts
  };
  const engine::Vec2 stick{320, 400};
  const Way ways[] = {
      {"back, then the finger lifts",
       [&](Game& g) {
         Signal(g, engine::AppSignal::Back);
         engine::PointerInput::Of(g.world()).Queue({engine::PointerPhase::Up, stick});
         g.Frame();
       }},
      {"the window loses focus, lifting the finger",
       [&](Game& g) {
         engine::PointerInput::Of(g.world()).Queue({engine::PointerPhase::Up, stick});
         Signal(g, engine::AppSignal::FocusLost);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    auto game = Racing();
    engine::PointerInput::Of(game->world()).Queue({engine::PointerPhase::Down, stick});
    game->Frames(40);
    const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
    ASSERT_GE(player.CharageTime, player.CharageTimeMax) << "the charge is full";
    way.pause(*game);
    ASSERT_EQ(Game::State(), State::Pause);
    game->Frames(30);
    game->Tap(kResume);
    ASSERT_EQ(Game::State(), State::Playing);
    for (int frame = 0; frame < 30; ++frame) {
      game->Frame();
      ASSERT_LE(player.SlidingTime, 0) << "no slide " << frame << " frames after the resume";
    }
  }
}

// The matching screen and the countdown lead into the race by themselves: a window that goes
// away on either finds its race waiting on the pause panel, not running without the player.
TEST_F(PauseScreenTest, AFocusLostOnTheWayIntoTheRaceOpensThePanelAsTheRaceBegins) {
  for (const State waiting : {State::Loading, State::Start}) {
    SCOPED_TRACE(static_cast<int>(waiting));
    auto game = Started();
    ASSERT_TRUE(game->RunUntilState(waiting, 30 * 10));
    Signal(*game, engine::AppSignal::FocusLost);
    EXPECT_FALSE(game->Visible(kResume)) << "no panel before the race";
    ASSERT_TRUE(game->RunUntil([waiting] { return Game::State() != waiting; }, 30 * 10));
    ASSERT_TRUE(game->RunUntil([] { return Game::State() != State::Start; }, 30 * 10));
    EXPECT_EQ(Game::State(), State::Pause);
    EXPECT_TRUE(game->Visible(kResume));
    const std::vector<engine::Vec3> before = Positions();
    game->Frames(60);
    EXPECT_EQ(Positions(), before) << "nobody starts while the player is away";
    game->Tap(kResume);
    game->Frames(15);
    EXPECT_EQ(Game::State(), State::Playing);
    EXPECT_NE(Positions(), before) << "the race starts on resume";
  }
}

TEST_F(PauseScreenTest, GivingUpEndsTheRaceInLastPlaceAndTheBackButtonDoesNothingOffTheRace) {
  auto game = Racing();
  game->Tap(kPauseButton);
  game->Frames(60);
  game->Tap(kGiveUp);
  EXPECT_EQ(Game::State(), State::Goal);
  EXPECT_FALSE(game->Visible(kResume));
  EXPECT_EQ(ModelManager::IngamePlayerModel().GetGoalIndex(), IngameNPCModel::GetRaceNPCNum());
  EXPECT_EQ(GameContext::clock().timeScale(), 1.0f);
  EXPECT_TRUE(Music(*game)->isPlaying());
  // The goal screen and the result are no race: neither the back button nor a lost focus
  // pauses them.
  for (const auto signal : {engine::AppSignal::Back, engine::AppSignal::FocusLost}) {
    Signal(*game, signal);
    EXPECT_EQ(Game::State(), State::Goal);
    EXPECT_FALSE(game->Visible(kResume));
  }
  const auto races = game->trace().OfType("race");
  ASSERT_EQ(races.size(), 1u);
  EXPECT_NEAR(races[0]["frames"].get<int>(), 31, 1) << "the race time leaves the pause out";
  EXPECT_EQ(races[0]["place"], IngameNPCModel::GetRaceNPCNum() + 1);
}

}  // namespace

// The race's pause on the headless game: the focus loss, the back button and the HUD's button
// open the panel and freeze the race; resume plays on where it stood, give up ends it last.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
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

  // A race with two rivals, a second into the running.
  std::unique_ptr<Game> Racing() {
    screen_harness::WriteSave(dir, {{"npc_num", 2}, {"isFinishedReview", true}});
    auto game = std::make_unique<Game>(dir);
    EXPECT_TRUE(game->RunUntil([&] { return game->Visible(kStartButton); }, 60));
    game->Tap(kStartButton);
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
    engine::SceneObject* player = game.world().Find("BGMPlayer");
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

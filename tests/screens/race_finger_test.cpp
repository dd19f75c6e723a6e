// The race's finger through the real game: a full charge gives the gauge's own pulse, and the
// finger still down from the race does not end the goal screen (a new press does).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "registry/model_manager.h"
#include "support/screen_harness.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;
using Phase = engine::PointerPhase;

class RaceFinger : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A game in its first race, just after the start.
  void StartRace(Game& game) {
    const char* start = "Title_UIPrefab/Canvas/Title/Button_Start";
    ASSERT_TRUE(game.RunUntil([&] { return game.Visible(start); }, 60));
    game.Tap(start);
    ASSERT_TRUE(game.RunUntilState(State::Playing, 800));
  }
  static void Pointer(Game& game, Phase phase, engine::Vec2 at) {
    engine::PointerInput::Of(game.world()).Queue({phase, at});
  }
  static size_t Pulses(const Game& game) { return game.trace().OfType("vibrate").size(); }

  std::filesystem::path dir;
};

TEST_F(RaceFinger, AFullChargePulsesOnceWhenTheGaugeFills) {
  for (const bool vibration : {true, false}) {
    screen_harness::WriteSave(dir, {{"vib_on", vibration}});
    Game game(dir);
    StartRace(game);
    const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
    // Held on the spot (no drag: nothing is run over, so no other pulse).
    Pointer(game, Phase::Down, {320, 300});
    const size_t before = Pulses(game);
    int64_t filled = -1;
    for (int i = 0; i < 60; ++i) {
      game.Frame();
      if (filled < 0 && player.GetChargePower() >= 1) filled = game.frame();
    }
    ASSERT_GT(filled, 0) << "two seconds of holding fill the gauge";
    const auto pulses = game.trace().OfType("vibrate");
    if (!vibration) {
      EXPECT_EQ(pulses.size(), before) << "the vibration switch is off";
      continue;
    }
    ASSERT_EQ(pulses.size(), before + 1) << "one pulse for the fill, none while it stays full";
    EXPECT_EQ(pulses.back()["frame"], filled);
  }
}

TEST_F(RaceFinger, TheFingerDownFromTheRaceDoesNotEndTheGoalScreen) {
  Game game(dir);
  StartRace(game);
  // Racing: press, drag up and hold.
  Pointer(game, Phase::Down, {320, 300});
  for (int i = 1; i <= 10; ++i) {
    Pointer(game, Phase::Move, {320.0f, 300.0f + 10 * i});
    game.Frame();
  }
  engine::SceneObject* line = engine::CreateObject(game.world(), "GoalCollider");
  ModelManager::IngameGoalModel().CheckGoalIn(ModelManager::IngamePlayerModel(), *line);
  engine::Destroy(game.world(), line);
  ASSERT_EQ(Game::State(), State::Goal);
  // The finger stays down and keeps moving for three seconds, then lifts.
  for (int i = 0; i < 90; ++i) {
    Pointer(game, Phase::Move, {320.0f + (i % 7) * 5, 400.0f});
    game.Frame();
    ASSERT_EQ(Game::State(), State::Goal) << "frame " << i << " of the held finger";
  }
  Pointer(game, Phase::Up, {320, 400});
  game.Frames(3);
  EXPECT_EQ(Game::State(), State::Goal) << "a lift is no press";
  game.TouchScreen();
  EXPECT_EQ(Game::State(), State::Result);
}

}  // namespace

// The race as a newcomer plays it on the headless game: the finger does what the countdown's
// controls hint shows, and the race HUD tells the truth about the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/autoplay_input_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/host/input_source.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/text.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/race_hud_ui_view.h"
#include "support/race_harness.h"
#include "support/screen_harness.h"

namespace {

using screen_harness::Game;
using State = IngameModel::State;

constexpr const char* kStart = "Title_UIPrefab/Canvas/Title/Button_Start";
constexpr const char* kPlaceText = "RaceHud_UIPrefab/Canvas/Place/Text_Place";
constexpr const char* kCoinText = "RaceHud_UIPrefab/Canvas/Coins/Text_Coin";

std::string Shown(engine::World& world, const char* path) {
  const engine::SceneObject* object = engine::Find(world, path);
  if (!object || !object->activeInHierarchy()) return "";
  const engine::Text* text = object->GetComponent<engine::Text>();
  return text ? text->text() : "";
}

// The hint, as a finger: press low on the screen, drag up (the way to go), hold until the charge
// is full, let go to slide, and press again at once.
class HintFinger {
 public:
  void Frame(engine::PointerInput& input) {
    const engine::Vec2 low(320, 300), high(320, 520);
    constexpr int kDrag = 8;      // frames of the drag up
    constexpr int kRelease = 34;  // a full charge takes 1 s: a little more, then let go
    if (frame_ == 0) input.Queue({engine::PointerPhase::Down, low});
    if (frame_ > 0 && frame_ <= kDrag) {
      input.Queue({engine::PointerPhase::Move, glm::mix(low, high, float(frame_) / kDrag)});
    }
    if (frame_ == kRelease) {
      input.Queue({engine::PointerPhase::Up, high});
      frame_ = -1;  // the next frame presses again
    }
    ++frame_;
  }

 private:
  int frame_ = 0;
};

class RaceHudScenario : public ::testing::Test {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(RaceHudScenario, AFirstRaceFollowingTheHintReachesTheGoalInUnderFortySeconds) {
  Game game(dir, 3);
  ASSERT_TRUE(game.RunUntil([&] { return game.Visible(kStart); }, 120));
  EXPECT_EQ(ModelManager::UserDataModel().GetNextStage(), 1) << "a new save races Stage001";
  game.Tap(kStart);
  ASSERT_TRUE(game.RunUntilState(State::Start, 400));
  EXPECT_TRUE(game.Visible("StartCanvasPrefab/TutorialPopup_UIPrefab")) << "the hint is shown";
  ASSERT_TRUE(game.RunUntilState(State::Playing, 400));
  HintFinger finger;
  const int64_t start = game.frame();
  std::string coins;
  const bool finished = game.RunUntil(
      [&] {
        if (Game::State() != State::Playing) return true;
        coins = Shown(game.world(), kCoinText);
        finger.Frame(engine::PointerInput::Of(game.world()));
        return false;
      },
      40 * 30);
  ASSERT_TRUE(finished) << "no goal within 40 s";
  EXPECT_EQ(Game::State(), State::Goal);
  const double seconds = double(game.frame() - start) / 30;
  RecordProperty("seconds", std::to_string(seconds));
  std::printf("first race following the hint: %.1f s, %s coins shown\n", seconds, coins.c_str());
  EXPECT_EQ(coins, std::to_string(ModelManager::IngamePlayerModel().GetCoinNum()));
  EXPECT_FALSE(game.Visible("RaceHud_UIPrefab")) << "hidden under the goal screen";
}

// The bot's sessions: the place the HUD showed on the last frame of each race is the place the
// goal order gave, and the HUD is up exactly while the race runs.
TEST_F(RaceHudScenario, TheHudsPlaceAgreesWithTheGoalOrderInTenRaces) {
  Game game(dir, 11);
  AutoplayInputSource bot(game.world(), 11, 10);
  engine::WorldInputSink sink(game.world());
  std::string lastShown;
  int races = 0, agreed = 0, bonus = 0;
  State previous = Game::State();
  for (int i = 0; i < 10 * 120 * 30 && !bot.quitRequested(); ++i) {
    const State now = Game::State();
    if (now == State::Playing) {
      EXPECT_TRUE(game.Visible("RaceHud_UIPrefab")) << "frame " << game.frame();
      lastShown = Shown(game.world(), kPlaceText);
    } else if (now != State::Start) {
      EXPECT_FALSE(game.Visible("RaceHud_UIPrefab")) << "frame " << game.frame();
    }
    if (now == State::Goal && previous == State::Playing) {
      const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
      if (lastShown.empty()) {
        ++bonus;  // alone on the bonus stage: no place shown
      } else {
        ++races;
        const std::string expected = RaceHudUIView::Ordinal(player.goalIndex + 1);
        EXPECT_EQ(lastShown, expected) << "race " << races + bonus;
        agreed += lastShown == expected;
      }
    }
    previous = now;
    bot.Feed(game.frame() + 1, sink);
    game.Frame();
  }
  EXPECT_TRUE(bot.quitRequested()) << "ten races played";
  EXPECT_EQ(races + bonus, 10);
  EXPECT_GE(bonus, 1);
  std::printf("HUD place agreed with the goal order in %d of %d races (%d bonus stages)\n", agreed,
              races, bonus);
}

// On every course in the stage table (the bonus courses too), with four rivals: the place the HUD
// showed on the last frame of the bot's race is the place the goal order gave.
class RaceHudOnEveryCourse : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { dir = screen_harness::TestDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_P(RaceHudOnEveryCourse, TheHudsPlaceAgreesWithTheGoalOrder) {
  const int stage = GetParam();
  for (uint32_t seed : {3u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::filesystem::remove_all(dir);
    screen_harness::WriteSave(dir, nlohmann::ordered_json{{"nextStage", stage}, {"npc_num", 4}});
    Game game(dir, seed);
    AutoplayInputSource bot(game.world(), seed, 1);
    engine::WorldInputSink sink(game.world());
    std::string lastShown;
    bool goal = false;
    for (int i = 0; i < 150 * 30 && !goal; ++i) {
      if (Game::State() == State::Playing) lastShown = Shown(game.world(), kPlaceText);
      bot.Feed(game.frame() + 1, sink);
      game.Frame();
      goal = Game::State() == State::Goal;
    }
    ASSERT_TRUE(goal) << "stage " << stage << " reached no goal";
    ASSERT_EQ(ModelManager::UserDataModel().GetNextStage(), stage) << "the course raced";
    ASSERT_EQ(IngameNPCModel::GetRaceNPCNum(), 4);
    EXPECT_EQ(lastShown, RaceHudUIView::Ordinal(ModelManager::IngamePlayerModel().goalIndex + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, RaceHudOnEveryCourse,
                         testing::ValuesIn(race_harness::ShippedStageIds()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

TEST(RaceHudPlace, OrdinalsReadAsPlaces) {
  struct Case {
    int place;
    const char* text;
  };
  for (const Case& c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"},
                        Case{11, "11th"}, Case{12, "12th"}, Case{21, "21st"}}) {
    EXPECT_EQ(RaceHudUIView::Ordinal(c.place), c.text);
  }
}

}  // namespace

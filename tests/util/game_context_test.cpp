// The game context owns the run's state: parts go in the reverse of the order they were made, and
// nothing of one run reaches the next.
#include "util/game_context.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/vibrate_util.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/platform/platform.h"
#include "race/input_touch.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/timer_delegate_manager.h"

namespace {

std::vector<std::string>* gJournal = nullptr;

template <char Name>
struct Noted {
  ~Noted() {
    if (gJournal) gJournal->push_back(std::string(1, Name));
  }
  int value = 0;
};

// Its destructor reaches for a part that is already gone, as a scene's views reach for models.
struct ReachesBack {
  ~ReachesBack() { GameContext::Part<Noted<'z'>>().value = 1; }
};

class GameContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::Reset();
    gJournal = &journal;
  }
  void TearDown() override {
    GameContext::Reset();
    gJournal = nullptr;
  }
  std::vector<std::string> journal;
};

TEST_F(GameContextTest, PartsAreMadeOnceAndGoLastMadeFirst) {
  GameContext::Part<Noted<'a'>>().value = 7;
  GameContext::Part<Noted<'b'>>();
  EXPECT_EQ(GameContext::Part<Noted<'a'>>().value, 7) << "the same part on every call";
  EXPECT_EQ(GameContext::Find<Noted<'c'>>(), nullptr) << "Find makes nothing";
  GameContext::Part<Noted<'c'>>();

  GameContext::Reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(GameContext::Find<Noted<'a'>>(), nullptr);
  EXPECT_EQ(GameContext::Part<Noted<'a'>>().value, 0) << "made anew after a reset";
}

TEST_F(GameContextTest, APartMadeWhileResettingGoesToo) {
  GameContext::Part<ReachesBack>();
  GameContext::Part<Noted<'z'>>();  // goes first; ReachesBack then makes it anew
  GameContext::Reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"z", "z"})) << "the first z, then the one remade";
  EXPECT_EQ(GameContext::Find<Noted<'z'>>(), nullptr);
}

// A run that ends with pulses still waiting and the mouse mode decided: the next run starts clean.
TEST_F(GameContextTest, TheRegistryResetTakesTheHelpersStateWithIt) {
  GameContext::clock().Reset();
  engine::Platform::Install(engine::Platform::Recording(""));
  ModelManager::UserDataModel().SetVibOn(true);
  VibrateUtil::PlayerLose();  // one pulse now, two waiting
  ASSERT_EQ(VibrateUtil::timerDelegateManager().Count(), 2u);
  engine::Platform::Get().device.operatingSystem = "iOS";
  ASSERT_TRUE(InputTouch::isTouchMode());

  ModelManager::reset();
  engine::Platform::Install(engine::Platform::Recording(""));  // a desktop
  EXPECT_EQ(VibrateUtil::timerDelegateManager().Count(), 0u);
  EXPECT_FALSE(InputTouch::isTouchMode()) << "decided again for the new run's platform";
  engine::TraceCapture trace;
  for (int i = 0; i < 30; ++i) {
    GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
    VibrateUtil::Update();
  }
  EXPECT_TRUE(trace.OfType("vibrate").empty()) << "the old run's pulses never fire";
}

}  // namespace

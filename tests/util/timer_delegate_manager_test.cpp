#include "util/timer_delegate_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "util/game_context.h"

namespace {

class TimerDelegateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::clock().Reset(); }
  void TearDown() override { GameContext::clock().Reset(); }

  // One frame at 30 per second, then the owner's poll.
  void Frame() {
    GameContext::clock().BeginFrame(1.0f / 30);
    ++pass;
    manager.update();
  }

  TimerDelegateManager manager;
  int pass = 0;
};

TEST_F(TimerDelegateManagerTest, OneSecondFiresOnceOnTheThirtiethPassThenIsRemoved) {
  std::vector<int> fired;
  manager.AddDelegate(1.0f, [&] {
    fired.push_back(pass);
    return false;
  });
  while (pass < 60) Frame();
  ASSERT_EQ(fired.size(), 1u);
  // Thirty single-precision 1/30 s steps sum to just over 1 s.
  EXPECT_EQ(fired[0], 30);
  EXPECT_EQ(manager.Count(), 0u);
}

// An entry is due once its time left is no longer above zero: exactly zero fires. One frame's
// time runs out on the first pass, two frames' on the second; with the clock stopped (a paused
// race, time scale 0) an entry of 0 s fires at once and any other never does.
TEST_F(TimerDelegateManagerTest, AnEntryLeftWithExactlyZeroFires) {
  const float frame = 1.0f / 30;
  const struct {
    float seconds;
    float timeScale;
    int firesOnPass;  // 0: not within ten passes
  } cases[] = {{frame, 1, 1}, {frame + frame, 1, 2}, {0, 0, 1}, {frame, 0, 0}, {0, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("t = " + std::to_string(c.seconds) + ", time scale " +
                 std::to_string(c.timeScale));
    TimerDelegateManager timers;
    GameContext::clock().SetTimeScale(c.timeScale);
    int fired = 0;
    timers.AddDelegate(c.seconds, [&] {
      fired = pass;
      return false;
    });
    for (pass = 1; pass <= 10 && fired == 0; ++pass) {
      GameContext::clock().BeginFrame(frame);
      timers.update();
    }
    EXPECT_EQ(fired, c.firesOnPass);
    EXPECT_EQ(timers.Count(), c.firesOnPass ? 0u : 1u);
  }
}

TEST_F(TimerDelegateManagerTest, RepeatWaitsAFullIntervalHoweverFarThePassOvershot) {
  std::vector<int> fired;
  manager.AddDelegate(0.5f, [&] {
    fired.push_back(pass);
    return fired.size() < 3;
  });
  // A long hitch: 2 s in one frame overshoots the interval by 1.5 s.
  GameContext::clock().BeginFrame(2.0f);
  ++pass;
  manager.update();
  ASSERT_EQ(fired, std::vector<int>{1});
  // The overshoot is dropped: the next call needs 0.5 s more of frame time (15 frames, or 16).
  while (pass < 40) Frame();
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_GE(fired[1] - fired[0], 15);
  EXPECT_LE(fired[1] - fired[0], 16);
  EXPECT_EQ(fired[2] - fired[1], fired[1] - fired[0]);
  EXPECT_EQ(manager.Count(), 0u);  // the third call returned false
}

TEST_F(TimerDelegateManagerTest, SameFrameEntriesFireTogetherInRegistrationOrder) {
  std::string order;
  std::vector<int> passes;
  for (char name : std::string("abc")) {
    manager.AddDelegate(0.2f, [&, name] {
      order.push_back(name);
      passes.push_back(pass);
      return false;
    });
  }
  while (pass < 10) Frame();
  EXPECT_EQ(order, "abc");
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0], passes[2]);
}

TEST_F(TimerDelegateManagerTest, EntryAddedFromCallbackFiresOnTheNextPassNotThisOne) {
  std::vector<std::string> log;
  manager.AddDelegate(0, [&] {
    log.push_back("first@" + std::to_string(pass));
    manager.AddDelegate(0, [&] {
      log.push_back("chained@" + std::to_string(pass));
      return false;
    });
    return false;
  });
  Frame();
  EXPECT_EQ(log, std::vector<std::string>{"first@1"});
  EXPECT_EQ(manager.Count(), 1u);  // the first is gone, the chained one waits
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first@1", "chained@2"}));
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(TimerDelegateManagerTest, EntryWithoutActionFinishesWhenDue) {
  manager.AddDelegate(0.1f, nullptr);
  Frame();
  Frame();
  EXPECT_EQ(manager.Count(), 1u);
  Frame();
  Frame();
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(TimerDelegateManagerTest, ClearFromCallbackEndsThePassAndKeepsWhatItAddsAfterwards) {
  std::string calls;
  manager.AddDelegate(0, [&] {  // finishes, collected before the Clear
    calls += "a";
    return false;
  });
  // Captures a string so a freed entry would show up under AddressSanitizer.
  manager.AddDelegate(0, [&, tag = std::string(64, 'b')] {
    calls += tag.substr(0, 1);
    manager.Clear();
    manager.AddDelegate(0, [&] {
      calls += "n";
      return false;
    });
    calls += tag.substr(0, 1);  // still alive after Clear
    return true;
  });
  manager.AddDelegate(0, [&] {  // never reached: the pass ended
    calls += "c";
    return false;
  });
  Frame();
  EXPECT_EQ(calls, "abb");
  EXPECT_EQ(manager.Count(), 1u);
  Frame();
  EXPECT_EQ(calls, "abbn");
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(TimerDelegateManagerTest, ClearOutsideAPassRemovesEverything) {
  bool fired = false;
  manager.AddDelegate(0, [&] { return fired = true; });
  manager.Clear();
  Frame();
  EXPECT_FALSE(fired);
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(TimerDelegateManagerTest, RemovalIsByIdentityWhenLaterEntriesRemain) {
  std::string calls;
  manager.AddDelegate(0, [&] {
    calls += "x";
    return false;
  });
  manager.AddDelegate(0.2f, [&] {
    calls += "y";
    return false;
  });
  manager.AddDelegate(0, [&] {
    calls += "z";
    return true;  // repeats every pass
  });
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(calls.substr(0, 4), "xzzz");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), 'y'), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), 'z'), 8);
  EXPECT_EQ(manager.Count(), 1u);
}

}  // namespace

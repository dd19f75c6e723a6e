// The race's last resort: a runner that comes no nearer the goal is put back, then the race ends.
#include "race/race_watchdog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Action = RaceWatchdog::Action;
constexpr float kFrame = 1.0f / 30;

// Runs `seconds` of frames with the distance each frame gives; the actions with their times.
std::vector<std::pair<Action, float>> RunFrames(RaceWatchdog& dog, float seconds,
                                                const std::function<float(float)>& distanceAt) {
  std::vector<std::pair<Action, float>> actions;
  for (int f = 0; f * kFrame < seconds; ++f) {
    const Action a = dog.Update(kFrame, distanceAt(f * kFrame));
    if (a != Action::None) actions.emplace_back(a, f * kFrame);
  }
  return actions;
}

TEST(RaceWatchdog, ARaceThatPlaysIsNeverTouched) {
  RaceWatchdog dog;
  dog.Startup();
  // Slow and with a fall back of 5 units at 40 s: still nearer than ever before within the window.
  const auto actions =
      RunFrames(dog, 300, [](float t) { return 500 - t * 1.2f + (t > 40 ? 5 : 0); });
  EXPECT_TRUE(actions.empty());
}

TEST(RaceWatchdog, ARunnerThatComesNoNearerIsPutBackThenTheRaceEnds) {
  struct Case {
    const char* what;
    std::function<float(float)> distance;
  };
  const Case cases[] = {
      {"standing still", [](float) { return 40.0f; }},
      {"falling forever", [](float t) { return 40.0f + t * t; }},
      {"no goal to measure", [](float) { return NAN; }},
      {"rocking on the spot", [](float t) { return 40.0f + std::sin(t) * 0.9f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaceWatchdog dog;
    dog.Startup();
    const auto actions = RunFrames(dog, 100, c.distance);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].first, Action::PutBack);
    EXPECT_NEAR(actions[0].second, RaceWatchdog::PUT_BACK_AFTER, 0.1f);
    EXPECT_EQ(actions[1].first, Action::ForceGoal);
    EXPECT_NEAR(actions[1].second, RaceWatchdog::PUT_BACK_AFTER + RaceWatchdog::END_AFTER, 0.1f);
  }
}

TEST(RaceWatchdog, ProgressAfterBeingPutBackLetsTheRacePlayOnAndAPauseStopsTheClock) {
  RaceWatchdog dog;
  dog.Startup();
  // Wedged for a minute, then put back and running again.
  auto actions = RunFrames(dog, 150, [](float t) { return t < 61 ? 100.0f : 100.0f - (t - 61); });
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].first, Action::PutBack);
  // Paused: no time passes, however many frames.
  RaceWatchdog paused;
  paused.Startup();
  for (int f = 0; f < 30 * 600; ++f) EXPECT_EQ(paused.Update(0, 10), Action::None);
}

}  // namespace

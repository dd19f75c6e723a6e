#include "engine/host/frame_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/host/step_schedule.h"

namespace {

using namespace std::chrono_literals;
using Clock = engine::PacedClock::Clock;

constexpr double kStep = 1.0 / 30;

TEST(StepSchedule, RunsTheStepsRealTimeAsksForUpToTheCap) {
  struct Case {
    const char* name;
    double early;
    std::vector<double> draws;  // when each drawn frame comes (seconds)
    std::vector<int> due;
  };
  const Case cases[] = {
      {"on time", 0, {0.001, 0.001 + kStep, 0.001 + 2 * kStep}, {1, 1, 1}},
      // A 60 Hz display: every other animation frame steps, a little early or late alike.
      {"60 Hz", 0.004, {0, 0.0167, 0.0331, 0.0502, 0.0665, 0.0834}, {1, 0, 1, 0, 1, 0}},
      // Draws of 100 ms: three steps each, game time keeps up with the clock.
      {"10 fps", 0, {0, 0.101, 0.201, 0.301}, {1, 3, 3, 3}},
      // Draws of 250 ms: four steps each, the rest dropped (the game slows, it does not spiral).
      {"4 fps", 0, {0, 0.25, 0.5, 0.75}, {1, 4, 4, 4}},
      // A hitch: four steps at once, then on schedule from the hitch's end.
      {"hitch", 0, {0, 2.0, 2.0 + kStep + 0.001}, {1, 4, 1}},
  };
  for (const Case& c : cases) {
    engine::StepSchedule schedule(kStep, c.early);
    std::vector<int> due;
    for (double now : c.draws) due.push_back(schedule.Due(now));
    EXPECT_EQ(due, c.due) << c.name;
  }
}

TEST(StepSchedule, TimeAwayIsNotCaughtUpAfterARestart) {
  engine::StepSchedule schedule(kStep);
  EXPECT_EQ(schedule.Due(0), 1);
  schedule.Restart();
  EXPECT_EQ(schedule.Due(60), 1);
  EXPECT_EQ(schedule.Due(60 + kStep / 2), 0);
  EXPECT_EQ(schedule.Due(60 + kStep + 0.001), 1);
}

// A fake wall clock: steps "work" for a given time, sleeping moves the clock to the target.
struct FakeTime {
  Clock::time_point now{};

  engine::PacedClock::TimeSource Source() {
    return {[this] { return now; },
            [this](Clock::time_point t) {
              if (t > now) now = t;
            }};
  }
};

struct PacedRun {
  std::string drawn;  // one letter a step: D drawn, s only stepped
  double seconds = 0;
};

// `steps` steps, each working `stepWork`, a drawn one `drawWork` more.
PacedRun RunSteps(int steps, Clock::duration stepWork, Clock::duration drawWork) {
  FakeTime time;
  engine::PacedClock clock(30, time.Source());
  PacedRun run;
  for (int i = 0; i < steps; ++i) {
    const bool drawn = clock.WaitForFrame();
    run.drawn += drawn ? 'D' : 's';
    time.now += stepWork + (drawn ? drawWork : Clock::duration{});
  }
  run.seconds = std::chrono::duration<double>(time.now - Clock::time_point{}).count();
  return run;
}

TEST(PacedClock, SlowDrawingRunsUndrawnStepsToKeepGameTimeWithRealTime) {
  struct Case {
    const char* name;
    Clock::duration drawWork;
    double stepsPerSecond;
    size_t longestUndrawn;  // steps in a row
  };
  const Case cases[] = {
      {"quick", 5ms, 30, 0},
      {"17 fps", 60ms, 30, 1},
      {"8 fps", 120ms, 30, 3},
      // 300 ms draws: four steps a draw at most; the game slows to 4 x 3.3 steps a second.
      {"3 fps", 300ms, 13.2, 3},
  };
  for (const Case& c : cases) {
    const PacedRun run = RunSteps(120, 1ms, c.drawWork);
    EXPECT_NEAR(120 / run.seconds, c.stepsPerSecond, c.stepsPerSecond * 0.05) << c.name;
    size_t longest = 0;
    for (size_t at = 0; (at = run.drawn.find('s', at)) != std::string::npos;) {
      const size_t end = std::min(run.drawn.find('D', at), run.drawn.size());
      longest = std::max(longest, end - at);
      at = end;
    }
    EXPECT_EQ(longest, c.longestUndrawn) << c.name << ": " << run.drawn;
  }
}

TEST(PacedClock, QuickFramesStartOnTheThirtiethsOfASecond) {
  FakeTime time;
  engine::PacedClock clock(30, time.Source());
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(clock.WaitForFrame());
    EXPECT_NEAR(std::chrono::duration<double>(clock.frameBegan() - Clock::time_point{}).count(),
                i * kStep, 1e-6);
    time.now += 5ms;
  }
}

TEST(PacedClock, EveryFrameStepsTheGameByOneThirtiethOfASecond) {
  EXPECT_FLOAT_EQ(engine::FrameClock::Step(), 1.0f / 30.0f);
}

}  // namespace

#include "engine/host/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = engine::PacedClock::Clock;

// A fake wall clock: frames "work" for a given time, sleeping moves the clock to the target.
struct FakeTime {
  Clock::time_point now{};
  std::vector<Clock::duration> sleptTo;  // targets, as offsets from the start

  engine::PacedClock::TimeSource Source() {
    return {[this] { return now; },
            [this](Clock::time_point t) {
              sleptTo.push_back(t - Clock::time_point{});
              if (t > now) now = t;
            }};
  }
};

constexpr auto kPeriod =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30.0));

// Frame start times (from the clock's point of view) for frames that take the given work times.
std::vector<Clock::duration> FrameStarts(const std::vector<Clock::duration>& work) {
  FakeTime time;
  engine::PacedClock clock(30, time.Source());
  std::vector<Clock::duration> starts;
  for (Clock::duration w : work) {
    clock.WaitForFrame();
    starts.push_back(time.now - Clock::time_point{});
    time.now += w;
  }
  return starts;
}

TEST(PacedClock, HoldsThirtyFramesPerSecondWhenFramesAreQuick) {
  const auto starts = FrameStarts({5ms, 5ms, 5ms, 5ms});
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], kPeriod * i) << i;
}

TEST(PacedClock, SlowFramesSlowTheGameInsteadOfBurstingToCatchUp) {
  struct Case {
    const char* name;
    std::vector<Clock::duration> work;
    std::vector<Clock::duration> expectedStarts;
  };
  const Case cases[] = {
      // 40 ms is late by under a frame: the next starts at once, the one after is on schedule.
      {"jitter", {40ms, 5ms, 5ms}, {0ms, 40ms, kPeriod * 2}},
      // A 500 ms hitch: the schedule starts again at the hitch's end, no burst of frames.
      {"hitch", {500ms, 5ms, 5ms}, {0ms, 500ms, 500ms + kPeriod}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameStarts(c.work), c.expectedStarts) << c.name;
  }
}

TEST(PacedClock, EveryFrameStepsTheGameByOneThirtiethOfASecond) {
  EXPECT_FLOAT_EQ(engine::FrameClock::Step(), 1.0f / 30.0f);
}

}  // namespace

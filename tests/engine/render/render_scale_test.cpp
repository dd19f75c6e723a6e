#include "engine/render/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Governor = engine::RenderScaleGovernor;

// What a frame's work costs at a step of the ladder, in seconds: the game's own part plus the
// drawing, which follows the ladder's costs. The figures are those of the game in a 720 x 1280
// window under Xvfb on llvmpipe (about 4 ms of game, 8 ms of drawing at the top), or of a
// machine too slow for that window.
struct Cost {
  double game = 0.004;
  double drawing = 0.008;
  double operator()(int step) const { return game + drawing * engine::kQualityLadder[step].cost; }
};

// A sequence of frames: the work of frame `i` at `step`, drawn from `noise` where it jitters.
using Sequence = std::function<double(int i, int step, std::mt19937& noise)>;

struct Replay {
  int finalStep = 0;
  int lowest = 0;  // the lowest quality, the highest step
  int changes = 0;
};

Replay Play(const Sequence& sequence, int step, int frames) {
  Governor g;
  std::mt19937 noise(7);
  Replay r;
  r.lowest = step;
  for (int i = 0; i < frames; ++i) {
    const int next = g.Update(step, sequence(i, step, noise));
    if (next != step) ++r.changes;
    step = next;
    r.lowest = std::max(r.lowest, step);
  }
  r.finalStep = step;
  return r;
}

// Work that varies by up to ±`spread` of itself around the cost.
Sequence Jittered(Cost cost, double spread) {
  return [cost, spread](int, int step, std::mt19937& noise) {
    std::uniform_real_distribution<double> d(1 - spread, 1 + spread);
    return cost(step) * d(noise);
  };
}

constexpr int kMinute = 30 * 60;

TEST(RenderScaleGovernor, ReplaysOfWindowedSessionsSettleWhereTheFramesFit) {
  struct Case {
    std::string name;
    Sequence frames;
    int start;
    int length;  // frames
    int finalStep;
    int lowest;
    int maxChanges;
  };
  const Cost window;                    // 12 ms at the top
  const Cost slowMachine{0.006, 0.04};  // 46 ms at the top, 29 ms a step down: fits there
  const Cost hopeless{0.045, 0.02};     // the game alone overruns: the floor
  // The window of a paced session: 90 % of frames on time, one in ten late by a fifth of a frame
  // (the game's own hitches: a save, a screen's templates, a shader's first use), at random.
  const Sequence scatteredLate = [window](int, int step, std::mt19937& noise) {
    return std::uniform_int_distribution<int>(0, 9)(noise) == 0 ? 0.040 : window(step);
  };
  // Two-second pauses (a dragged window) every half minute.
  const Sequence pauses = [window](int i, int step, std::mt19937&) {
    return i % 900 == 899 ? 2.0 : window(step);
  };
  // A minute too heavy for the machine (a hot laptop), then the window's usual work.
  const Sequence heavyThenLight = [window, slowMachine](int i, int step, std::mt19937&) {
    return i < kMinute ? slowMachine(step) : window(step);
  };
  // Bursts: eight frames at 50 ms every two seconds, the rest quick.
  const Sequence bursts = [window](int i, int step, std::mt19937&) {
    return i % 60 < 8 ? 0.050 : window(step);
  };
  constexpr int kFloor = Governor::kLowest;
  const Case cases[] = {
      {"paced window stays at the top", Jittered(window, 0.3), 0, 10 * kMinute, 0, 0, 0},
      {"paced window climbs back from the floor", Jittered(window, 0.3), kFloor, 20 * 30, 0, kFloor,
       kFloor},
      {"scattered late frames do not drift it down", scatteredLate, 0, 10 * kMinute, 0, 0, 0},
      {"scattered late frames let it climb", scatteredLate, kFloor, 2 * kMinute, 0, kFloor, kFloor},
      {"pauses count as no frame", pauses, 0, 10 * kMinute, 0, 0, 0},
      {"short bursts of slow frames do not drift it down", bursts, 0, 10 * kMinute, 0, 0, 0},
      {"an overloaded machine settles where frames fit", Jittered(slowMachine, 0.1), 0,
       10 * kMinute, 1, 1, 2},
      {"a game too slow for any step rests at the floor", Jittered(hopeless, 0.1), 0, kMinute,
       kFloor, kFloor, kFloor},
      {"it recovers once the load is gone", heavyThenLight, 0, 3 * kMinute, 0, 1, 4},
  };
  for (const Case& c : cases) {
    const Replay r = Play(c.frames, c.start, c.length);
    EXPECT_EQ(r.finalStep, c.finalStep) << c.name;
    EXPECT_EQ(r.lowest, c.lowest) << c.name;
    EXPECT_LE(r.changes, c.maxChanges) << c.name;
  }
}

TEST(RenderScaleGovernor, StepsWaitForAFullWindowOfFramesAtTheNewStep) {
  Governor g;
  int step = 0;
  int frames = 0;
  for (; step == 0 && frames < 100; ++frames) step = g.Update(step, 0.050);
  EXPECT_EQ(frames, 60);  // two seconds of overrun frames
  EXPECT_EQ(step, 1);
  for (int i = 0; i < 59; ++i) step = g.Update(step, 0.050);
  EXPECT_EQ(step, 1);  // the frames of the old step do not count again
  step = g.Update(step, 0.050);
  EXPECT_EQ(step, 2);
  // Room again: three seconds of quick frames for each step up, not fewer.
  for (int i = 0; i < 89; ++i) step = g.Update(step, 0.010);
  EXPECT_EQ(step, 2);
  step = g.Update(step, 0.010);
  EXPECT_EQ(step, 1);
  // Frames that keep the pace but would not after a step up hold the step where it is: 25 ms
  // grows by the ladder's 1 / 0.57 to 44 ms.
  for (int i = 0; i < 10 * 90; ++i) step = g.Update(step, 0.025);
  EXPECT_EQ(step, 1);
}

TEST(QualityLadder, GivesUpEffectsBeforeResolutionAndEachStepCostsLess) {
  const auto& ladder = engine::kQualityLadder;
  EXPECT_EQ(ladder.front().scale, 1.0f);
  EXPECT_GT(ladder.front().shadowMap, 0);
  for (size_t i = 1; i < ladder.size(); ++i) {
    EXPECT_LT(ladder[i].cost, ladder[i - 1].cost) << "step " << i;
    EXPECT_LE(ladder[i].scale, ladder[i - 1].scale) << "step " << i;
    // Resolution drops only once the effects are down.
    if (ladder[i].scale < 1) {
      EXPECT_EQ(ladder[i - 1].shadowMap, 0) << "step " << i;
    }
  }
}

}  // namespace

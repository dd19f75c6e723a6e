#include "engine/render/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Governor = engine::RenderScaleGovernor;

// What a frame's work costs at a render scale, in seconds: the game's own part plus the pixels,
// which go with the square of the scale. The figures are those of the game in a 720 x 1280
// window under Xvfb on llvmpipe (about 4 ms of game, 8 ms of pixels at full scale), or of a
// machine too slow for that window.
struct Cost {
  double game = 0.004;
  double pixels = 0.008;
  double operator()(float scale) const { return game + pixels * scale * scale; }
};

// A sequence of frames: the work of frame `i` at `scale`, drawn from `noise` where it jitters.
using Sequence = std::function<double(int i, float scale, std::mt19937& noise)>;

struct Replay {
  float finalScale = 0;
  float lowest = 1;
  int changes = 0;
};

Replay Play(const Sequence& sequence, float scale, int frames) {
  Governor g;
  std::mt19937 noise(7);
  Replay r;
  for (int i = 0; i < frames; ++i) {
    const float next = g.Update(scale, sequence(i, scale, noise));
    if (next != scale) ++r.changes;
    scale = next;
    r.lowest = std::min(r.lowest, scale);
  }
  r.finalScale = scale;
  return r;
}

// Work that varies by up to ±`spread` of itself around the cost.
Sequence Jittered(Cost cost, double spread) {
  return [cost, spread](int, float scale, std::mt19937& noise) {
    std::uniform_real_distribution<double> d(1 - spread, 1 + spread);
    return cost(scale) * d(noise);
  };
}

constexpr int kMinute = 30 * 60;

TEST(RenderScaleGovernor, ReplaysOfWindowedSessionsSettleWhereTheFramesFit) {
  struct Case {
    std::string name;
    Sequence frames;
    float start;
    int length;  // frames
    float finalScale;
    float lowest;
    int maxChanges;
  };
  const Cost window;                    // 12 ms at full scale
  const Cost slowMachine{0.006, 0.04};  // 46 ms at full scale: fits at 0.8 (31.6 ms)
  const Cost hopeless{0.045, 0.02};     // the game alone overruns: the floor
  // The window of a paced session: 90 % of frames on time, one in ten late by a fifth of a frame
  // (the game's own hitches: a save, a screen's templates, a shader's first use), at random.
  const Sequence scatteredLate = [window](int, float scale, std::mt19937& noise) {
    return std::uniform_int_distribution<int>(0, 9)(noise) == 0 ? 0.040 : window(scale);
  };
  // Two-second pauses (a dragged window) every half minute.
  const Sequence pauses = [window](int i, float scale, std::mt19937&) {
    return i % 900 == 899 ? 2.0 : window(scale);
  };
  // A minute too heavy for the machine (a hot laptop), then the window's usual work.
  const Sequence heavyThenLight = [window, slowMachine](int i, float scale, std::mt19937&) {
    return i < kMinute ? slowMachine(scale) : window(scale);
  };
  // Bursts: eight frames at 50 ms every two seconds, the rest quick.
  const Sequence bursts = [window](int i, float scale, std::mt19937&) {
    return i % 60 < 8 ? 0.050 : window(scale);
  };
  const Case cases[] = {
      {"paced window stays at full scale", Jittered(window, 0.3), 1, 10 * kMinute, 1, 1, 0},
      {"paced window climbs back from the floor", Jittered(window, 0.3), 0.5f, 20 * 30, 1, 0.5f, 5},
      {"scattered late frames do not drift it down", scatteredLate, 1, 10 * kMinute, 1, 1, 0},
      {"scattered late frames let it climb", scatteredLate, 0.5f, 2 * kMinute, 1, 0.5f, 5},
      {"pauses count as no frame", pauses, 1, 10 * kMinute, 1, 1, 0},
      {"short bursts of slow frames do not drift it down", bursts, 1, 10 * kMinute, 1, 1, 0},
      {"an overloaded machine settles where frames fit", Jittered(slowMachine, 0.1), 1,
       10 * kMinute, 0.8f, 0.8f, 2},
      {"a game too slow for any scale rests at the floor", Jittered(hopeless, 0.1), 1, kMinute,
       Governor::kMinScale, Governor::kMinScale, 5},
      {"it recovers once the load is gone", heavyThenLight, 1, 3 * kMinute, 1, 0.8f, 4},
  };
  for (const Case& c : cases) {
    const Replay r = Play(c.frames, c.start, c.length);
    EXPECT_NEAR(r.finalScale, c.finalScale, 1e-4f) << c.name;
    EXPECT_NEAR(r.lowest, c.lowest, 1e-4f) << c.name;
    EXPECT_LE(r.changes, c.maxChanges) << c.name;
  }
}

TEST(RenderScaleGovernor, StepsWaitForAFullWindowOfFramesAtTheNewScale) {
  Governor g;
  float scale = 1;
  int frames = 0;
  for (; scale == 1 && frames < 100; ++frames) scale = g.Update(scale, 0.050);
  EXPECT_EQ(frames, 60);  // two seconds of overrun frames
  EXPECT_NEAR(scale, 0.9f, 1e-5f);
  for (int i = 0; i < 59; ++i) scale = g.Update(scale, 0.050);
  EXPECT_NEAR(scale, 0.9f, 1e-5f);  // the frames of the old scale do not count again
  scale = g.Update(scale, 0.050);
  EXPECT_NEAR(scale, 0.8f, 1e-5f);
  // Room again: three seconds of quick frames for each step up, not fewer.
  for (int i = 0; i < 89; ++i) scale = g.Update(scale, 0.010);
  EXPECT_NEAR(scale, 0.8f, 1e-5f);
  scale = g.Update(scale, 0.010);
  EXPECT_NEAR(scale, 0.9f, 1e-5f);
  // Frames that keep the pace but leave no room for a step hold the scale where it is.
  for (int i = 0; i < 10 * 90; ++i) scale = g.Update(scale, 0.025);
  EXPECT_NEAR(scale, 0.9f, 1e-5f);
}

}  // namespace

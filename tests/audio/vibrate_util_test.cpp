/*
 * Checks the game's vibration events by running them against a recording platform and reading back
 * what arrived. Each event may pulse at once or leave delayed pulses in a timer manager, which
 * VibrateUtil::Update works through as the clock advances. Results are read in two places: the
 * recording vibrator keeps the pulses and system sounds, and the trace keeps the frame of each
 * pulse. Clock, registry, platform and timer manager are shared between tests, so the fixture puts
 * them in a known state before each one.
 */
#include "audio/vibrate_util.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/platform/platform.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"
#include "util/timer_delegate_manager.h"

namespace {

class VibrateUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::clock().Reset();
    ModelManager::reset();
    engine::Platform::Install(engine::Platform::Recording(""));
    // Delayed pulses outlive the call that queued them, so leftovers would otherwise fire during a
    // later test.
    VibrateUtil::timerDelegateManager().Clear();
  }
  void TearDown() override {
    VibrateUtil::timerDelegateManager().Clear();
    ModelManager::reset();
  }
  engine::RecordingVibrator& vibrator() {
    return dynamic_cast<engine::RecordingVibrator&>(*engine::Platform::Get().vibrator);
  }
  // One headless frame of the game scene's update.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock has to move before the update, since the timers run on its time.
      GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
      VibrateUtil::Update();
    }
  }
  std::vector<int64_t> PulseFrames() const { return PulseFrames(trace); }
  static std::vector<int64_t> PulseFrames(const engine::TraceCapture& capture) {
    std::vector<int64_t> frames;
    for (const auto& e : capture.OfType("vibrate")) frames.push_back(e["frame"].get<int64_t>());
    return frames;
  }
  // Pulses land on the first frame at or after their time (timer steps are floats, so a pulse
  // may come one frame late).
  static void ExpectPulsesAt(const std::vector<int64_t>& frames,
                             const std::vector<double>& seconds) {
    ASSERT_EQ(frames.size(), seconds.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      // Frame numbers become seconds at 30 a second. A pulse due at 0.3 s may land on frame 9 (0.3
      // s) or frame 10 (0.333 s), and the 1e-6 absorbs rounding.
      const double at = frames[i] * double{engine::Time::kHeadlessDeltaTime};
      EXPECT_GE(at, seconds[i] - 1e-6) << "pulse " << i;
      EXPECT_LE(at, seconds[i] + engine::Time::kHeadlessDeltaTime + 1e-6) << "pulse " << i;
    }
  }
  void SetVib(bool on) { ModelManager::UserDataModel().SetVibOn(on); }

  engine::TraceCapture trace;
};

TEST_F(VibrateUtilTest, EachEventGivesOneShortPulseThroughBothHooks) {
  void (*events[])() = {VibrateUtil::SmallVib,      VibrateUtil::UITap,
                        VibrateUtil::CPUMatching,   VibrateUtil::DamagePlayer,
                        VibrateUtil::LandingPlayer, VibrateUtil::GetCoinPlayer,
                        VibrateUtil::CPUGoal};
  for (auto event : events) {
    vibrator().pulses.clear();
    vibrator().systemSounds.clear();
    event();
    // A full second, so that a delayed extra pulse would show up too.
    Frames(30);
    EXPECT_EQ(vibrator().pulses, std::vector<int64_t>{3});
    EXPECT_EQ(vibrator().systemSounds, std::vector<int>{1519});
  }
  const auto pulses = trace.OfType("vibrate");
  // The vibrator's lists are cleared for each event but the trace is not, so it holds one pulse
  // from each of the seven.
  ASSERT_EQ(pulses.size(), 7u);
  EXPECT_EQ(pulses[0]["ms"], 3);
}

TEST_F(VibrateUtilTest, WithVibrationOffNothingReachesThePlatform) {
  SetVib(false);
  for (auto event : {VibrateUtil::SmallVib, VibrateUtil::UITap, VibrateUtil::FallingPlayer,
                     VibrateUtil::PlayerLose, VibrateUtil::CPUGoal}) {
    event();
  }
  // Runs past 0.6 s, when the last pulse of a fall or a loss would be due.
  Frames(30);
  EXPECT_TRUE(vibrator().pulses.empty());
  EXPECT_TRUE(vibrator().systemSounds.empty());
  EXPECT_TRUE(trace.OfType("vibrate").empty());
}

TEST_F(VibrateUtilTest, FallsAndLossesPulseThreeTimesAtZeroPointThreeAndPointSix) {
  for (auto pattern : {VibrateUtil::FallingPlayer, VibrateUtil::PlayerLose}) {
    // A capture for each pattern, because the clock restarts at frame 0 and the fixture's trace
    // would mix both runs.
    engine::TraceCapture capture;
    GameContext::clock().Reset();
    pattern();
    Frames(40);
    ExpectPulsesAt(PulseFrames(capture), {0.0, 0.3, 0.6});
    EXPECT_EQ(VibrateUtil::timerDelegateManager().Count(), 0u) << "fired pulses are removed";
  }
}

TEST_F(VibrateUtilTest, TheSwitchIsCheckedWhenEachDelayedPulseFires) {
  VibrateUtil::PlayerLose();
  Frames(3);  // 0.1 s
  SetVib(false);
  // Passes 0.3 s and 0.6 s with the switch off, so the pulse from frame 0 stays the only one.
  Frames(30);
  EXPECT_EQ(PulseFrames(), std::vector<int64_t>{0});

  SetVib(true);
  VibrateUtil::FallingPlayer();
  // Twelve frames are 0.4 s, after the pulses at 0 and 0.3 s. With the one from the first half of
  // the test, that makes three.
  Frames(12);
  SetVib(false);  // between the second and the third
  Frames(30);
  EXPECT_EQ(PulseFrames().size(), 3u);
}

TEST_F(VibrateUtilTest, TwoPatternsCloseTogetherAllRun) {
  VibrateUtil::FallingPlayer();
  Frames(3);
  VibrateUtil::FallingPlayer();
  Frames(30);
  // The second fall starts three frames, or 0.1 s, after the first, so its pulses come at 0.1, 0.4
  // and 0.7 s, between those of the first.
  ExpectPulsesAt(PulseFrames(), {0.0, 0.1, 0.3, 0.4, 0.6, 0.7});
  EXPECT_EQ(vibrator().pulses.size(), 6u);
}

}  // namespace

#include "engine/render/render_scale.h"

#include <gtest/gtest.h>

namespace {

// Feeds `seconds` of frames of `frameSeconds` each and returns the scale reached.
float Feed(engine::RenderScaleGovernor& g, float scale, double frameSeconds, double seconds) {
  for (double t = 0; t < seconds; t += frameSeconds) scale = g.Update(scale, frameSeconds);
  return scale;
}

TEST(RenderScaleGovernor, SlowFramesLowerTheScaleStepByStepDownToTheFloor) {
  engine::RenderScaleGovernor g;
  EXPECT_FLOAT_EQ(Feed(g, 1, 1.0 / 20, 0.9), 1.0f);  // under a second: not yet
  EXPECT_NEAR(Feed(g, 1, 1.0 / 20, 0.2), 0.9f, 1e-5f);
  EXPECT_NEAR(Feed(g, 0.9f, 1.0 / 20, 30), engine::RenderScaleGovernor::kMinScale, 1e-5f);
}

TEST(RenderScaleGovernor, QuickFramesRaiseItAgainAndBudgetFramesHoldIt) {
  engine::RenderScaleGovernor g;
  EXPECT_NEAR(Feed(g, 0.5f, 1.0 / 30, 20), 0.5f, 1e-5f);  // on budget: stays
  EXPECT_NEAR(Feed(g, 0.5f, 1.0 / 60, 3.1), 0.6f, 1e-5f);
  EXPECT_NEAR(Feed(g, 0.6f, 1.0 / 60, 60), 1.0f, 1e-5f);
}

TEST(RenderScaleGovernor, PausesAndAlternatingFramesChangeNothing) {
  engine::RenderScaleGovernor g;
  float scale = 1;
  for (int i = 0; i < 200; ++i) {
    scale = g.Update(scale, 2.0);                          // a dragged window
    scale = g.Update(scale, i % 2 ? 1.0 / 20 : 1.0 / 60);  // slow and quick in turn
  }
  EXPECT_FLOAT_EQ(scale, 1.0f);
}

}  // namespace

// The countdown's controls hint tells the real control in order: press, drag up (the way to
// go), hold until the charge is full, let go (the runner slides), press again at once.
#include "screens/controls_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The beat of the loop at one moment, as a player would name it.
std::string Beat(const ControlsHintPose& p) {
  if (!p.pressed) return p.slide ? "let go, slide" : "up";
  if (p.slide) return "press again";
  if (p.full) return "full charge";
  if (p.hand.y > 1) return p.arrow ? "drag up" : "?";
  return "press";
}

TEST(ControlsHint, OneLoopPressesDragsChargesLetsGoAndPressesAgain) {
  std::vector<std::string> beats;
  float highest = 0;
  for (float t = 0; t < ControlsHint::kLoopSeconds; t += 1.0f / 30) {
    const ControlsHintPose p = ControlsHint::PoseAt(t);
    EXPECT_GE(p.charge, 0.0f);
    EXPECT_LE(p.charge, 1.0f);
    highest = std::max(highest, p.hand.y);
    const std::string beat = Beat(p);
    if (beats.empty() || beats.back() != beat) beats.push_back(beat);
  }
  const std::vector<std::string> expected{"press", "drag up", "full charge", "let go, slide",
                                          "press again"};
  EXPECT_EQ(beats, expected);
  EXPECT_NEAR(highest, ControlsHint::kDragUnits + 18, 1) << "dragged up, lifted a little";
  // The loop wraps; the gauge fills over a second of the hold, then blinks full.
  EXPECT_EQ(Beat(ControlsHint::PoseAt(ControlsHint::kLoopSeconds + 0.1f)), "press");
  EXPECT_FALSE(ControlsHint::PoseAt(1.25f).full);
  EXPECT_TRUE(ControlsHint::PoseAt(1.35f).full);
}

}  // namespace

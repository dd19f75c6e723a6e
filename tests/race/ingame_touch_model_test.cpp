/*
 * Checks how stick offsets and flicks on the screen become directions in the race, where forward
 * is -x and right is +z.
 */
#include "race/ingame_touch_model.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(IngameTouchModel, StickPowerMapsScreenUpToForwardAndRightToPlusZ) {
  struct Case {
    Vec2 offset;
    Vec3 power;
  } cases[] = {
      {{0, 0}, {0, 0, 0}},  {{0, 30}, {-0.6f, 0, 0}},       {{0, -50}, {1, 0, 0}},
      {{50, 0}, {0, 0, 1}}, {{-25, 25}, {-0.5f, 0, -0.5f}},
  };
  IngameTouchModel touch;
  touch.CircleCenterPos = {320, 400};
  for (const Case& c : cases) {
    // The offset from the circle's centre is divided by 50, and a positive y turns into negative
    // x: (0, 30) gives x = -0.6, and 50 to the right gives z = 1.
    touch.StickPos = touch.CircleCenterPos + c.offset;
    const Vec3 power = touch.GetStickPower();
    EXPECT_NEAR(power.x, c.power.x, 1e-6f);
    EXPECT_EQ(power.y, 0);
    EXPECT_NEAR(power.z, c.power.z, 1e-6f);
  }
}

TEST(IngameTouchModel, FlickPowerIsTheUnitDirectionOfTheFlick) {
  IngameTouchModel touch;
  EXPECT_EQ(touch.GetFlickPower(), Vec3(0)) << "no flick yet: zero, not NaN";
  touch.FlickVector = {0, 200};
  EXPECT_EQ(touch.GetFlickPower(), Vec3(-1, 0, 0));
  touch.FlickVector = {-3, 0};
  EXPECT_EQ(touch.GetFlickPower(), Vec3(0, 0, -1));
}

}  // namespace

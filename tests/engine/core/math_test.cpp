/*
 * Pins the rotation order and facing that courses rely on, how the math helpers treat degenerate
 * input, and the random generator's bounds and replay from a seed.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using engine::Vec3;

TEST(Math, EulerTurnsZThenXThenY) {
  // Yaw -90 faces -X: forward on every course.
  EXPECT_TRUE(
      engine::Approximately(engine::EulerDegrees(0, -90, 0) * engine::kForward, {-1, 0, 0}));
  // z first, then x: (1,0,0) -> z 90 -> (0,1,0) -> x 90 -> (0,0,1).
  EXPECT_TRUE(engine::Approximately(engine::EulerDegrees(90, 0, 90) * Vec3(1, 0, 0), {0, 0, 1}));
  // Yaw must come back as 200, not the equivalent -160, so the conversion has to pick the same
  // form as the input here.
  const Vec3 euler{30, 200, 10};
  const Vec3 back = engine::ToEulerDegrees(engine::EulerDegrees(euler));
  EXPECT_NEAR(back.x, 30, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-3);
}

TEST(Math, LookRotationAndZeroVectors) {
  EXPECT_TRUE(
      engine::Approximately(engine::LookRotation({-1, 0, 0}) * engine::kForward, {-1, 0, 0}));
  // A zero direction has no heading, so the identity rotation is expected.
  EXPECT_EQ(engine::LookRotation({0, 0, 0}), engine::Quat(1, 0, 0, 0));
  EXPECT_EQ(engine::Normalize(Vec3(0)), Vec3(0));
  // Lerp clamps its factor: 5 would otherwise extrapolate to 10.
  EXPECT_TRUE(engine::Approximately(engine::Lerp(Vec3(0), Vec3(2), 5.0f), Vec3(2)));
}

TEST(Random, RangesAndRepeatability) {
  engine::Random random;
  random.InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(random.Range(0, 5));
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5) << "the upper bound is excluded";
    const float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawMax |= v == 4;
  }
  EXPECT_TRUE(sawMax);
  // An empty range yields its bound, although the upper bound is otherwise excluded.
  EXPECT_EQ(random.Range(3, 3), 3);
  // Reseeding must replay the first ten values despite the thousands of draws in between.
  random.InitState(42);
  for (int expected : first) EXPECT_EQ(random.Range(0, 5), expected);
}

}  // namespace

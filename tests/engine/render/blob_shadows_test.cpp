/*
 * Feeds boxes to PlaceBlobShadows as casters and grounds, and checks which casters get a blob,
 * where it lies and how strong it is. The first test takes one caster at a time under a light
 * straight overhead; the second tilts the light and compares a low caster with a raised one.
 */
#include "engine/render/blob_shadows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Bounds;
using engine::Vec3;

const Vec3 kOverhead{0, 1, 0};
const Bounds kFloor{{-10, -0.5f, -10}, {10, 0, 10}};
const Bounds kPlate{{-1, 0, -1}, {1, 0.4f, 1}};  // a raised plate on the floor

TEST(BlobShadows, FallOnTheGroundUnderSmallCastersOnly) {
  struct Case {
    std::string name;
    Bounds caster;
    std::vector<Bounds> grounds;
    bool blob;
    float groundY;  // where the blob lies, without its lift
  };
  // The highest top beneath the caster wins: the coin is over both grounds and takes 0.4, not the
  // floor's 0. A caster sunk 0.1 or 0.2 below the floor's top still gets its blob there.
  const Case cases[] = {
      {"a box on the floor", {{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}}, {kFloor}, true, 0},
      {"a coin on a plate takes the plate",
       {{-0.2f, 0.6f, -0.2f}, {0.2f, 1, 0.2f}},
       {kFloor, kPlate},
       true,
       0.4f},
      {"beside the plate, the floor", {{3, 0, 3}, {4, 1, 4}}, {kFloor, kPlate}, true, 0},
      {"a racer sunk a little into the floor",
       {{-0.3f, -0.1f, -0.3f}, {0.3f, 1.7f, 0.3f}},
       {kFloor},
       true,
       0},
      {"a plate above the caster is no ground",
       {{-0.2f, -0.2f, -0.2f}, {0.2f, 0, 0.2f}},
       {kFloor, Bounds{{-1, 1, -1}, {1, 2, 1}}},
       true,
       0},
      {"off every ground", {{20, 0, 20}, {21, 1, 21}}, {kFloor}, false, 0},
      {"a wall is too long for a blob", {{-5, 0, -0.4f}, {5, 1, 0.4f}}, {kFloor}, false, 0},
      {"too high above the ground", {{-0.5f, 5, -0.5f}, {0.5f, 6, 0.5f}}, {kFloor}, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<engine::BlobShadow> out;
    engine::PlaceBlobShadows({c.caster}, c.grounds, kOverhead, 0.65f, out);
    ASSERT_EQ(out.size(), c.blob ? 1u : 0u) << c.name;
    if (!c.blob) continue;
    EXPECT_NEAR(out[0].centre.y, c.groundY, 0.05f) << c.name;
    EXPECT_GT(out[0].alpha, 0) << c.name;
  }
}

TEST(BlobShadows, FallAwayFromTheLightAndFadeWithHeight) {
  const Vec3 lowSun = engine::Normalize(Vec3(1, 1, 0));  // towards the light: up and to +X
  const Bounds low{{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}};
  const Bounds jumping{{-0.5f, 1.5f, -0.5f}, {0.5f, 2.5f, 0.5f}};
  std::vector<engine::BlobShadow> out;
  // The light stands at 45 degrees, so a blob shifts by the height of its caster's middle: 0.5 for
  // low, giving x = -0.5, and 2 for jumping.
  engine::PlaceBlobShadows({low, jumping}, {kFloor}, lowSun, 0.65f, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_LT(out[0].centre.x, 0);  // away from the light, by the height of the middle
  EXPECT_NEAR(out[0].centre.x, -0.5f, 0.01f);
  EXPECT_LT(out[1].centre.x, out[0].centre.x);
  EXPECT_LT(out[1].alpha, out[0].alpha);
  // No strength, or a light at the horizon: no blobs.
  engine::PlaceBlobShadows({low}, {kFloor}, lowSun, 0, out);
  // The vector held two blobs before the call, so finding it empty also shows that old content is
  // cleared, not added to.
  EXPECT_TRUE(out.empty());
  engine::PlaceBlobShadows({low}, {kFloor}, Vec3(1, 0, 0), 0.65f, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace

/*
 * Checks which layers collide, both in a running scene and in the settings read from JSON. Scene
 * tests drop or rest a ball on a static box and tell from its height whether the two met, with a
 * table of layer pairs for the shipped matrix and a second test that switches layers during the
 * run. The settings tests parse small documents and check the resulting matrix together with the
 * number of errors logged for bad entries.
 */
#include "engine/physics/layer_matrix.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_test_scene.h"

namespace sliderun_test {
namespace {

// The layer of the falling ball, the layer of the box under it, and whether the ball must end up
// on top.
struct LayerCase {
  int body;
  int ground;
  bool collides;
};

class ShippedLayersTest : public PhysicsScene, public ::testing::WithParamInterface<LayerCase> {};

// The shipped matrix: running racers pass through each other, racers' trigger spheres (11) meet
// only racers, everything else meets.
TEST_P(ShippedLayersTest, BodyFallingOntoABox) {
  StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, GetParam().ground);
  engine::SceneObject* ball = Ball("Ball", {0, 1, 0}, 0.5f, GetParam().body);
  Steps(60);
  // A ball that lands rests at 0.5. One that passes through falls about 7 in the 1.2 s, ending
  // near -6, so 0.4 separates the two clearly.
  EXPECT_EQ(ball->transform().position().y > 0.4f, GetParam().collides);
}

// The pairs 8 and 9, and 0 and 11, appear in both orders, so the result must not depend on which
// of the two is falling.
INSTANTIATE_TEST_SUITE_P(Matrix, ShippedLayersTest,
                         ::testing::Values(LayerCase{8, 8, false}, LayerCase{8, 9, true},
                                           LayerCase{9, 8, true}, LayerCase{9, 9, true},
                                           LayerCase{8, 10, true}, LayerCase{9, 10, true},
                                           LayerCase{8, 0, true}, LayerCase{0, 10, true},
                                           LayerCase{11, 8, true}, LayerCase{11, 9, true},
                                           LayerCase{11, 0, false}, LayerCase{0, 11, false},
                                           LayerCase{11, 10, false}, LayerCase{11, 11, false}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) {
                           // Gives names such as Body8OnGround9. GoogleTest needs them unique, so
                           // a layer pair may be listed only once.
                           return "Body" + std::to_string(info.param.body) + "OnGround" +
                                  std::to_string(info.param.ground);
                         });

using LayerSwitchTest = PhysicsScene;

TEST_F(LayerSwitchTest, ChangingLayersAtRunTimeChangesWhatCollides) {
  StaticBox("Racer", {0, -0.5f, 0}, {10, 1, 10}, 8);
  engine::SceneObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f, 9);  // resting, a slider on a runner
  Steps(10);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  ball->SetLayer(8);  // stops sliding: passes through
  // 0.6 s of free fall is about 1.8, well past the box's top at 0.
  Steps(30);
  EXPECT_LT(ball->transform().position().y, 0.0f);

  engine::SceneObject* other = Ball("Other", {3, 3, 0}, 0.5f, 8);
  // After 0.2 s the ball has dropped only about 0.2 from height 3, so the layer changes in
  // mid-air, before any contact.
  Steps(10);
  other->SetLayer(9);
  Steps(60);
  EXPECT_NEAR(other->transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsSettingsTest, ReadsPairsAndGravityAndSkipsBadEntries) {
  engine::LogCapture log;
  const auto settings = engine::PhysicsSettings::FromJson(
      nlohmann::json::parse(
          R"({"gravity": [0, -20, 0], "ignoreCollisions": [[3, 4], [40, 1], "x"]})"),
      "test");
  EXPECT_EQ(settings.gravity, Vec3(0, -20, 0));
  EXPECT_FALSE(settings.layers.Collides(3, 4));
  // Listing a pair in one order switches it off in both.
  EXPECT_FALSE(settings.layers.Collides(4, 3));
  EXPECT_TRUE(settings.layers.Collides(3, 3));
  EXPECT_TRUE(settings.layers.Collides(1, 31));
  // One for layer 40, which is out of range, and one for the text where a pair belongs.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(PhysicsSettingsTest, ALayerThatCollidesOnlyWithSomeLeavesTheRestOut) {
  engine::LogCapture log;
  const auto settings = engine::PhysicsSettings::FromJson(
      nlohmann::json::parse(R"({"ignoreCollisions": [[8, 8], [9, 11]],
                                "collidesOnlyWith": {"11": [8, 9], "3": [3], "x": [1], "4": [40],
                                                     "32": [1], "5": "8"}})"),
      "test");
  // Layer 11 lists 8 and 9, but the ignored pair 9 and 11 takes 9 away again, leaving only 8.
  EXPECT_TRUE(settings.layers.Collides(11, 8));
  EXPECT_TRUE(settings.layers.Collides(8, 11));
  EXPECT_FALSE(settings.layers.Collides(9, 11));  // ignored pairs stay off
  EXPECT_FALSE(settings.layers.Collides(11, 0));
  EXPECT_FALSE(settings.layers.Collides(11, 11));
  EXPECT_FALSE(settings.layers.Collides(11, 31));
  EXPECT_FALSE(settings.layers.Collides(8, 8));
  EXPECT_TRUE(settings.layers.Collides(8, 9));
  EXPECT_TRUE(settings.layers.Collides(3, 3));
  // Layer 0 has no list of its own; the restriction on 3 is enough to part them.
  EXPECT_FALSE(settings.layers.Collides(3, 0));
  EXPECT_FALSE(settings.layers.Collides(3, 11));
  // The only entry listed for 4 is out of range. The list is then dropped as a whole, as an empty
  // one would leave 4 colliding with nothing.
  EXPECT_TRUE(settings.layers.Collides(4, 0));  // bad entries change nothing
  EXPECT_TRUE(settings.layers.Collides(5, 0));
  // One each for the key that is no number, the target 40, the key 32, and the text given in place
  // of a list.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

TEST(PhysicsSettingsTest, MissingFileGivesDefaultsAndAnError) {
  engine::LogCapture log;
  const auto settings = engine::PhysicsSettings::Load("ProjectSettings/NoSuchFile");
  // The default lets layer 8 meet itself, which the shipped matrix forbids, so this cannot come
  // from the shipped settings.
  EXPECT_TRUE(settings.layers.Collides(8, 8));
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace sliderun_test

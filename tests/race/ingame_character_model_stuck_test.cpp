#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/ingame_character_model.h"
#include "race/ingame_touch_model.h"
#include "race/racer_raycaster.h"
#include "racer_test_support.h"

namespace {

using engine::Vec3;
using racer_test::Journal;
using racer_test::ScriptedRacer;

// A course seen from above, across one line: floor from `floorFrom` to `floorTo` (world z), an
// obstacle standing on it over [blockFrom, blockTo], a coin over the middle, the fall volume
// everywhere else.
class CrossSection : public RacerRaycaster {
 public:
  float floorFrom = -6, floorTo = 6;
  float blockFrom = 100, blockTo = 100;
  std::vector<Vec3> columns;

  std::vector<RacerRayHit> RaycastAll(const Vec3& origin, const Vec3&) override {
    columns.push_back(origin);
    const float z = origin.z;
    std::vector<RacerRayHit> hits;
    if (z < floorFrom - 0.01f || z > floorTo + 0.01f) {
      hits.push_back({"FallCollider", Vec3(origin.x, -50, z), Vec3(0, 1, 0), origin.y + 50});
      return hits;
    }
    hits.push_back({"Floor_03", Vec3(origin.x, 2, z), Vec3(0, 1, 0), origin.y - 2});
    if (z > -0.5f && z < 0.5f) {
      hits.push_back({"CoinPrefab_004", Vec3(origin.x, 3, z), Vec3(0, 1, 0), origin.y - 3});
    }
    if (z >= blockFrom - 0.01f && z <= blockTo + 0.01f) {
      hits.push_back({"Pusher_01/Block", Vec3(origin.x, 4, z), Vec3(0, 1, 0), origin.y - 4});
    }
    return hits;
  }
  std::optional<RacerRayHit> RaycastLayer(const Vec3&, const Vec3&, int) override {
    return std::nullopt;
  }
};

// A racer of a new race on `course`, at x -40 on the middle line, the goal far along -X.
void StartOn(IngameCharacterModel& racer, CrossSection& course) {
  racer.SetRaycaster(&course);
  racer.Startup();
  racer.GoalPos = Vec3(-200, 2, 0);
  racer.CurrentPos = Vec3(-40, 2, 0);
}

class Stuck : public racer_test::RacerTest {
 protected:
  void SetUp() override {
    RacerTest::SetUp();
    SetState(IngameModel::State::Playing);
  }
  static constexpr int kFiveSeconds = 150;
};

TEST_F(Stuck, AWedgedRacerIsPutBackOnTheWidestOpenFloorAfterFiveSeconds) {
  struct Case {
    std::string what;
    float blockFrom, blockTo;
    float landZ;
  };
  // The racer stands at z = -5, against the left wall; the course runs along -X.
  for (const Case& c : {Case{"open lane: its middle", 100, 100, 0},
                        Case{"an obstacle on the left: the open floor right of it", -6, -2, 2.5f},
                        Case{"an obstacle left of the middle: the wider side", -2, 0, 3.5f}}) {
    SCOPED_TRACE(c.what);
    CrossSection course;
    course.blockFrom = c.blockFrom;
    course.blockTo = c.blockTo;
    ScriptedRacer racer;
    racer.SetRaycaster(&course);
    racer.Startup();
    racer.CurrentPos = Vec3(-40, 2, -5);
    racer.GoalPos = Vec3(-200, 2, -5);
    racer.move = Vec3(-1, 0, 0);
    Journal j(racer);
    // The first frame notes how far the goal is; five seconds later the racer is put back.
    Frames(racer, kFiveSeconds);
    EXPECT_EQ(racer.StuckReturnCount, 0);
    EXPECT_TRUE(course.columns.empty());
    Frames(racer, 1);
    ASSERT_EQ(racer.StuckReturnCount, 1);
    // The columns cross the course two metres nearer the goal, a metre apart.
    ASSERT_EQ(course.columns.size(), 33u);
    EXPECT_NEAR(course.columns.front().x, -42.0f, 0.05f);
    const std::string move =
        j.lines[std::find(j.lines.begin(), j.lines.end(), "collide off") - j.lines.begin() + 1];
    const Vec3 land = Vec3(-42, 17, c.landZ);
    const std::string expected = "move " + std::to_string(land.x) + "," + std::to_string(land.y) +
                                 "," + std::to_string(land.z);
    EXPECT_EQ(move.substr(0, 10), expected.substr(0, 10));
    EXPECT_NEAR(std::stof(move.substr(move.rfind(',') + 1)), c.landZ, 0.6f);
    EXPECT_EQ(racer.ReboundingPower, Vec3(0, -500, 0));
    EXPECT_EQ(racer._AnimationTrigger, "Wait");
    EXPECT_EQ(racer.FallReturnCount, 0);
    // The clock starts again: the next put-back needs another five seconds.
    Frames(racer, kFiveSeconds - 1);
    EXPECT_EQ(racer.StuckReturnCount, 1);
  }
}

TEST_F(Stuck, ProgressIdlePlayersFallsAndTheGoalStopTheClock) {
  CrossSection course;
  // Half a metre a second is slow, not stuck; a racer creeping at a metre every four seconds
  // (pressed against a wall, say) is stuck and put back every five seconds.
  struct Creep {
    float metresPerSecond;
    int putBacksIn16Seconds;
  };
  for (const Creep& c : {Creep{0.55f, 0}, Creep{0.3f, 3}, Creep{0.25f, 3}}) {
    SCOPED_TRACE(c.metresPerSecond);
    ScriptedRacer creeping;
    StartOn(creeping, course);
    for (int i = 0; i < 16 * 30; ++i) {
      creeping.CurrentPos.x -= c.metresPerSecond / 30.0f;
      Frames(creeping, 1);
    }
    EXPECT_EQ(creeping.StuckReturnCount, c.putBacksIn16Seconds);
  }

  // The player's runner counts only while a finger is down: a player who lets go is waiting.
  // Other characters of the player's kind (the title's and the podium's) never count.
  ScriptedRacer podium;
  podium.type = "Player";
  podium.SetRaycaster(&course);
  podium.Startup();
  ModelManager::IngameTouchModel().IsTouch = true;
  Frames(podium, 2 * kFiveSeconds);
  EXPECT_EQ(podium.StuckReturnCount, 0);
  ModelManager::IngameTouchModel().IsTouch = false;
  // A finger down and pushing up the screen.
  ModelManager::IngameTouchModel().CircleCenterPos = {100, 100};
  ModelManager::IngameTouchModel().StickPos = {100, 150};
  IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  StartOn(player, course);
  Frames(player, 2 * kFiveSeconds);
  EXPECT_EQ(player.StuckReturnCount, 0);
  ModelManager::IngameTouchModel().IsTouch = true;
  Frames(player, kFiveSeconds);
  EXPECT_EQ(player.StuckReturnCount, 1);
  EXPECT_TRUE(player.fallReturn);

  // A fall return starts the clock again; a racer at the goal is never put back.
  ScriptedRacer fallen;
  StartOn(fallen, course);
  Frames(fallen, kFiveSeconds - 10);
  fallen.ReturnLastFloorPoint();
  EXPECT_EQ(fallen.FallReturnCount, 1);
  Frames(fallen, kFiveSeconds - 10);
  EXPECT_EQ(fallen.StuckReturnCount, 0);
  fallen.goalIndex = 0;
  Frames(fallen, 2 * kFiveSeconds);
  EXPECT_EQ(fallen.StuckReturnCount, 0);
  // A new race clears the counts.
  fallen.Startup();
  EXPECT_EQ(fallen.FallReturnCount, 0);
}

}  // namespace

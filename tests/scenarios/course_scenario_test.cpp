// Whole races on every shipped course, through the game's own course, effect, player and NPC
// controllers and views: the player's runner under a finger that holds, slides and holds again,
// four computer racers, real physics, navigation and animation. The finger never steers, which
// the courses punish with falls and blocks in its way, yet every racer is placed within 90 s,
// falls, the stuck rule and the catch-up jump keep everyone in the race, and each coin counts once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model_entity.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "support/race_harness.h"

namespace {

using race_harness::RaceHarness;
using race_harness::RacerRig;

constexpr int kNpcs = 4;
constexpr int kSeeds = 10;
// Frames of race after the start: the longest a race of a player who never steers may last.
constexpr int kRaceLimit = 30 * 90;
// Hold for 1.2 s (a full charge), let go to slide, and hold again a moment later.
constexpr int kHoldFrames = 36;
constexpr int kRestFrames = 12;

struct RaceResult {
  bool allPlaced = false;
  int playerPlace = -1;
  float winningTime = 0;  // seconds from the start
  int playerCoins = 0;
  int coinsTouched = 0;  // distinct coin objects the player entered
  int npcCoins = 0;
  int falls = 0;
  bool everyoneOnTheCourse = true;
  int errorLines = 0;
};

bool IsCoin(const std::string& name) {
  return name.rfind("CoinPrefab", 0) == 0;
}

RaceResult Race(int stage, uint32_t seed) {
  engine::LogCapture log;
  RaceHarness race({seed, kNpcs, stage});
  race_harness::ScriptedFinger finger(kHoldFrames, kRestFrames);
  race.SetupRace();
  while (!race.started()) race.Frame(&finger);
  const int start = race.frame();
  while (race.frame() - start < kRaceLimit &&
         ModelManager::IngameModel().IngameState() != IngameModel::State::Goal) {
    race.Frame(&finger);
  }
  RaceResult r;
  r.allPlaced = race.finishes().size() == kNpcs + 1;
  if (!race.finishes().empty()) r.winningTime = (race.finishes()[0].frame - start) / 30.0f;
  r.playerPlace = race.player().GetGoalIndex();
  std::set<std::string> touched;
  for (const RacerRig& rig : race.racers()) {
    for (const std::string& name : rig.triggers) {
      if (name == "FallCollider") ++r.falls;
      if (rig.model == &race.player() && IsCoin(name)) touched.insert(name);
    }
    // Whoever fell was put back: nobody is left below the course.
    if (rig.root->transform().position().y < -12) r.everyoneOnTheCourse = false;
  }
  r.coinsTouched = static_cast<int>(touched.size());
  r.playerCoins = race.player().GetCoinNum();
  for (int i = 0; i < kNpcs; ++i) r.npcCoins += race.npc(i).GetCoinNum();
  r.errorLines = log.Count(engine::LogLevel::Error);
  return r;
}

class CourseScenario : public testing::TestWithParam<int> {};

TEST_P(CourseScenario, EveryRacerIsPlacedWithin90SecondsAndEachCoinCountsOnce) {
  const int stage = GetParam();
  std::vector<float> times;
  std::vector<int> places;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RaceResult r = Race(stage, seed);
    EXPECT_TRUE(r.allPlaced) << "the player did not finish within 90 s";
    EXPECT_TRUE(r.everyoneOnTheCourse);
    EXPECT_EQ(r.playerCoins, r.coinsTouched) << "a coin touched twice counts once";
    EXPECT_GT(r.playerCoins, 0);
    EXPECT_EQ(r.npcCoins, 0) << "computer racers collect no coins";
    EXPECT_EQ(r.errorLines, 0);
    times.push_back(r.winningTime);
    places.push_back(r.playerPlace);
  }
  // The course's record for the notes: winning times and the player's places over the seeds.
  std::printf("stage %d winning times", stage);
  for (float t : times) std::printf(" %.1f", t);
  std::printf("; player's places");
  for (int p : places) std::printf(" %d", p + 1);
  std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, CourseScenario,
                         testing::ValuesIn(race_harness::ShippedStageIds()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

}  // namespace

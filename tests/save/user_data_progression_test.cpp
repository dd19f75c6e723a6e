// The progression rules: unlock grants, the stage cycle, streaks and rival draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "engine/core/random.h"
#include "registry/model_manager.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {

// Each case starts from an empty registry and an empty in-memory data folder.
class ProgressionTest : public MemorySaveTest {
 protected:
  void SetUp() override {
    MemorySaveTest::SetUp();
    // A fixed seed makes the random draws repeat from run to run; cases that need many different
    // draws seed again in their own loops.
    GameContext::random().InitState(7);
  }

  // Normal stages 1 to 4 and bonus stages 5 and 6 unless told otherwise.
  static void AddStages(std::vector<std::pair<int, bool>> rows = {
                            {1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {6, true}}) {
    // An empty list adds no rows at all, which the empty-table cases rely on. Only leaving the
    // argument out gives the six default stages.
    for (const auto& [id, bonus] : rows) {
      StageInfoEntity row;
      row.SetId(id);
      row.SetIsBonus(bonus);
      ModelManager::StageInfoModel().AddEntity(row);
    }
  }
  // A stage missing from the table reads as normal, so a false result alone does not prove that
  // the row exists.
  static bool IsBonus(int stage) {
    const StageInfoEntity* row = ModelManager::StageInfoModel().GetEntity(stage);
    return row && row->IsBonus();
  }
  static void AddNames(int count, int firstId = 1) {
    for (int i = 0; i < count; ++i) {
      NPCNameListEntity row;
      row.SetId(firstId + i);
      row.SetName("Rival " + std::to_string(firstId + i));
      // Flags run from 1 to 16 (id 15 gives 16, id 16 gives 1), so a rival that was found can't be
      // confused with the flag 0 expected for a missing one.
      row.SetFlagId(1 + (firstId + i) % 16);
      ModelManager::NPCNameListModel().AddEntity(row);
    }
  }

  UserDataModel store;
};

// How the stage drawn after a race must relate to the one just raced.
enum class Next { SameStage, OtherNormal, Bonus };

// One race of the cycle: what must hold before UpdateNextStage, then after it. Zero rivals marks
// the bonus race.
struct RaceStep {
  int npcRaced;     // rivals in this race
  int courseAfter;  // cource_consecutive after UpdateNextStage
  Next next;
};

// Four normal races with a growing field, the course changing after the second, then a bonus.
const RaceStep kCycle[] = {
    {1, 1, Next::SameStage}, {2, 2, Next::OtherNormal}, {3, 3, Next::SameStage},
    {4, 4, Next::Bonus},     {0, 0, Next::OtherNormal},
};

// Fifteen races take the five-step cycle round three times, so the return from a bonus stage to
// the start of the cycle is covered as well. Many seeds are tried because the stage draws are
// random and a rule could hold by luck for one of them.
TEST_F(ProgressionTest, StageCycleOfFifteenRacesFromAFreshRecord) {
  AddStages();
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    GameContext::random().InitState(seed);
    UserDataModel fresh;
    int normalBeforeBonus = 0;
    for (int race = 0; race < 15; ++race) {
      // The race index wraps round the table: index 7 uses entry 2, a race against three rivals
      // that must stay on the same stage.
      const RaceStep& step = kCycle[race % 5];
      const int raced = fresh.GetNextStage();
      SCOPED_TRACE("seed " + std::to_string(seed) + ", race " + std::to_string(race + 1));
      if (race == 0) {
        EXPECT_EQ(raced, 1);
      }
      EXPECT_EQ(fresh.GetNpcNum(), step.npcRaced);
      EXPECT_EQ(IsBonus(raced), step.npcRaced == 0);
      // Kept across the bonus race, when raced holds the bonus stage and can no longer tell which
      // normal stage came before it.
      if (!IsBonus(raced)) normalBeforeBonus = raced;

      fresh.UpdateNextStage();
      const int next = fresh.GetNextStage();
      EXPECT_EQ(fresh.getUserDataParam().CourceConsecutive(), step.courseAfter);
      switch (step.next) {
        case Next::SameStage:
          EXPECT_EQ(next, raced);
          break;
        case Next::OtherNormal:
          EXPECT_FALSE(IsBonus(next));
          EXPECT_NE(next, raced);
          // After a bonus race this is the check that matters: the new stage must differ from the
          // normal stage raced before the bonus. At the mid-cycle change it equals the check
          // above.
          EXPECT_NE(next, normalBeforeBonus);
          EXPECT_EQ(fresh.getUserDataParam().LastNormalStage(), next);
          break;
        case Next::Bonus:
          EXPECT_TRUE(IsBonus(next));
          // Entering a bonus stage must leave the last normal stage alone, since the draw after
          // the bonus has to avoid it.
          EXPECT_EQ(fresh.getUserDataParam().LastNormalStage(), raced);
          break;
      }
    }
  }
}

// Starts in the middle of the cycle: a count of 3 means three normal races are done, so this
// update makes it 4 and the bonus falls due.
TEST_F(ProgressionTest, FourthNormalRaceLeadsToABonusStage) {
  AddStages();
  UserDataParam& p = store.getUserDataParam();
  p.SetNextStage(2);
  p.SetCourceConsecutive(3);
  // Any value but zero would do; it lets the reset to 0 on entering the bonus stage show.
  p.SetPlayNumForBonus(9);
  store.UpdateNextStage();
  EXPECT_TRUE(IsBonus(store.GetNextStage()));
  EXPECT_EQ(store.GetNpcNum(), 0);
  EXPECT_EQ(p.PlayNumForBonus(), 0);
  EXPECT_EQ(p.CourceConsecutive(), 4);
}

TEST_F(ProgressionTest, AfterABonusStageComesAFreshNormalStage) {
  AddStages();
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    GameContext::random().InitState(seed);
    // The same store serves all seeds, so every field the update reads or changes is put back
    // before each draw.
    UserDataParam& p = store.getUserDataParam();
    p.SetNextStage(5);
    p.SetLastNormalStage(3);
    p.SetCourceConsecutive(4);
    p.SetNpcNum(0);
    p.SetIsWorstCourceConsecutive(true);
    store.UpdateNextStage();
    const int next = store.GetNextStage();
    EXPECT_FALSE(IsBonus(next));
    EXPECT_NE(next, 3);
    EXPECT_EQ(store.GetNpcNum(), 1);
    EXPECT_EQ(p.CourceConsecutive(), 0);
    EXPECT_FALSE(p.IsWorstCourceConsecutive());
    seen.insert(next);
  }
  // Over 40 seeds each normal stage except 3 must turn up, which shows that the draw excludes just
  // the last normal stage and does not favour a fixed one.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 4}));
}

// The course count picks the path: 3 makes a bonus due, 1 a change of normal stage, and 4 on a
// bonus stage the return to a normal one. In each case the table has no row that fits, so the
// stage and the fields tied to a change must keep their values.
TEST_F(ProgressionTest, NoCandidateLeavesTheStageAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> stages;
    int stage, lastNormal, course;
  };
  const Case cases[] = {
      {"no bonus stage", {{1, false}, {2, false}}, 1, 1, 3},
      {"one normal stage, change due", {{1, false}, {5, true}}, 1, 1, 1},
      {"bonus with only the last normal stage", {{1, false}, {5, true}}, 5, 1, 4},
      {"empty table, bonus due", {}, 1, 1, 3},
      {"empty table, change due", {}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Rows from the previous case would otherwise stay in the registry and supply the candidate
    // this case must lack.
    ModelManager::reset();
    AddStages(c.stages);
    UserDataModel s;
    UserDataParam& p = s.getUserDataParam();
    p.SetNextStage(c.stage);
    p.SetLastNormalStage(c.lastNormal);
    p.SetCourceConsecutive(c.course);
    p.SetPlayNumForBonus(9);
    p.SetIsWorstCourceConsecutive(true);
    s.UpdateNextStage();
    EXPECT_EQ(s.GetNextStage(), c.stage) << c.name;
    EXPECT_EQ(p.LastNormalStage(), c.lastNormal) << c.name;
    EXPECT_EQ(p.PlayNumForBonus(), 9) << c.name;
    EXPECT_TRUE(p.IsWorstCourceConsecutive()) << c.name;
  }
}

TEST_F(ProgressionTest, SetNextStageRemembersOnlyNormalStages) {
  AddStages();
  store.SetNextStage(3);
  EXPECT_EQ(store.getUserDataParam().LastNormalStage(), 3);
  store.SetNextStage(6);
  EXPECT_EQ(store.GetNextStage(), 6);
  EXPECT_EQ(store.getUserDataParam().LastNormalStage(), 3);
  store.SetNextStage(77);  // not in the table: taken as a normal stage
  EXPECT_EQ(store.getUserDataParam().LastNormalStage(), 77);
}

TEST_F(ProgressionTest, Streaks) {
  AddStages();
  struct Step {
    int stage;  // stage in nextStage when the race is won; 0: SetWinStraight(0) instead
    int streak, nonBonus, longest;
  };
  const Step steps[] = {
      {1, 1, 1, 1}, {1, 2, 2, 2}, {5, 3, 2, 3},  // a bonus win counts, but not on normal stages
      {2, 4, 3, 4}, {2, 5, 4, 5}, {0, 0, 0, 5},  // a loss ends both streaks, the record stays
      {6, 1, 0, 5},
  };
  for (const Step& s : steps) {
    if (s.stage == 0) {
      store.SetWinStraight(0);
    } else {
      // Writes the field directly, so that the stage is set without going through SetNextStage and
      // its record of the last normal stage. AddWinStraight then has to tell from the stage table
      // whether the win was on a bonus stage.
      store.getUserDataParam().SetNextStage(s.stage);
      store.AddWinStraight();
    }
    EXPECT_EQ(store.GetWinStraight(), s.streak);
    EXPECT_EQ(store.GetWinStraightNonBonus(), s.nonBonus);
    EXPECT_EQ(store.getUserDataParam().MaxWinStraight(), s.longest);
  }
  // Setting a streak directly sets the non-bonus streak too, and raises the record from 5 to 9.
  store.SetWinStraight(9);
  EXPECT_EQ(store.GetWinStraightNonBonus(), 9);
  EXPECT_EQ(store.getUserDataParam().MaxWinStraight(), 9);
}

// Being unlocked and being owned are separate lists: head 1 enters both, while head 2, which has a
// price, is only unlocked. Both are marked as new.
TEST_F(ProgressionTest, UpdateUnlockOwnsFreeItemsAndOffersBoughtOnes) {
  HeadPrefabModel& heads = ModelManager::HeadPrefabModel();
  heads.AddJsonText(R"({"list": [{"id": 1, "unlock_type": 1}, {"id": 2, "unlock_type": 7,
      "coin": 300}, {"id": 3, "unlock_type": 3, "unlock_value": 1}, {"id": 4, "unlock_type": 9,
      "unlock_value": 1, "coin": 500}]})");
  ModelManager::BodyPrefabModel().AddJsonText(
      R"({"list": [{"id": 1, "unlock_type": 1}, {"id": 6, "unlock_type": 5, "unlock_value": 100}]})");
  ModelManager::SlidingListModel().AddJsonText(
      R"({"list": [{"id": 1, "unlock_type": 1}, {"id": 2, "unlock_type": 6, "unlock_value": 2}]})");
  const UserDataParam& p = store.getUserDataParam();

  store.UpdateUnlock();
  EXPECT_EQ(p.OwnHeadIds(), (std::vector<int>{1}));
  EXPECT_EQ(p.UnlockHeadIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(p.NewHeadIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(p.OwnBodyIds(), (std::vector<int>{1}));
  EXPECT_EQ(p.OwnSlidingIds(), (std::vector<int>{1}));

  store.ClearNewHead();
  // This is a copy, while p is a reference that follows the store, so the comparison below catches
  // any field the second update touches.
  const UserDataParam before = p;
  store.UpdateUnlock();  // nothing changed: nothing added, nothing marked
  EXPECT_EQ(p, before);

  // These three calls bring the record to 1 win, 100 coins and a streak of 2, exactly the
  // unlock_value figures in the rows above, so reaching a value is enough.
  store.AddWinNum(1);
  store.AddCoin(100);
  store.SetWinStraight(2);
  store.UpdateUnlock();
  EXPECT_EQ(p.OwnHeadIds(), (std::vector<int>{1, 3}));
  EXPECT_EQ(p.UnlockHeadIds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(p.NewHeadIds(), (std::vector<int>{3, 4}));
  EXPECT_EQ(p.OwnBodyIds(), (std::vector<int>{1, 6}));
  // Sliding item 1 is still marked because only the head marks were cleared earlier; the head list
  // above holds just 3 and 4.
  EXPECT_EQ(p.NewSlidingIds(), (std::vector<int>{1, 2}));

  // Spending never takes anything back.
  store.SetCoin(0);
  store.SetWinStraight(0);
  store.UpdateUnlock();
  EXPECT_EQ(p.OwnBodyIds(), (std::vector<int>{1, 6}));
}

// Twenty rivals are drawn whatever the table size. With 28 rows some are left out; with 20 each
// row must be used exactly once. Ids start at 100 so that a row index stored in place of an id
// would fail the range check.
TEST_F(ProgressionTest, RivalDrawsAreDistinctRowsOfTheNameTable) {
  for (const int tableSize : {20, 28}) {
    ModelManager::reset();
    AddNames(tableSize, 100);
    UserDataModel s;
    s.NPCNamesRandomSetup();
    const auto& names = s.getUserDataParam().NPCNames();
    const auto& newcomers = s.getUserDataParam().IsNPCNewCommers();
    ASSERT_EQ(names.size(), 20u);
    ASSERT_EQ(newcomers.size(), 20u);
    EXPECT_EQ(std::set<int>(names.begin(), names.end()).size(), 20u);
    for (int id : names) EXPECT_TRUE(id >= 100 && id < 100 + tableSize);
    EXPECT_TRUE(std::all_of(newcomers.begin(), newcomers.end(), [](bool b) { return b; }));
    if (tableSize == 20) {
      // Sorts a copy, because the order of the draw is random and only its contents are compared.
      std::vector<int> sorted = names;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> all(20);
      for (int i = 0; i < 20; ++i) all[static_cast<size_t>(i)] = 100 + i;
      EXPECT_EQ(sorted, all) << "a permutation of the table";
    }
  }
}

TEST_F(ProgressionTest, FirstUseDrawsRivalsAndLooksThemUp) {
  AddNames(24);
  EXPECT_TRUE(store.getUserDataParam().NPCNames().empty());
  // The list is empty until this call, which draws the rivals before looking up slot 0. The id is
  // read afterwards, so the name must come from the list that was kept.
  const std::string name = store.GetNPCName(0);
  ASSERT_EQ(store.getUserDataParam().NPCNames().size(), 20u);
  const int id = store.getUserDataParam().NPCNames()[0];
  EXPECT_EQ(name, "Rival " + std::to_string(id));
  EXPECT_EQ(store.GetNPCFlag(0), 1 + id % 16);
  EXPECT_TRUE(store.IsNPCNewCommer(19));

  // An id the table does not have reads as no name and flag 0.
  store.getUserDataParam().NPCNames()[3] = 999;
  EXPECT_EQ(store.GetNPCName(3), "");
  EXPECT_EQ(store.GetNPCFlag(3), 0);
  // Slots without a rival never crash.
  EXPECT_EQ(store.GetNPCName(20), "");
  EXPECT_EQ(store.GetNPCFlag(-1), 0);
  EXPECT_FALSE(store.IsNPCNewCommer(25));
}

// A table with fewer than 20 rows gives one slot per row: with 5 rows, slots 0 to 4 have names and
// slots 5 to 19 read as empty and not new.
TEST_F(ProgressionTest, SmallOrEmptyNameTablesNeverCrash) {
  for (const int tableSize : {0, 1, 5}) {
    ModelManager::reset();
    AddNames(tableSize);
    UserDataModel s;
    for (int i = 0; i < 20; ++i) {
      const std::string name = s.GetNPCName(i);
      EXPECT_EQ(name.empty(), i >= tableSize) << tableSize << " rows, slot " << i;
      EXPECT_EQ(s.IsNPCNewCommer(i), i < tableSize);
    }
    EXPECT_EQ(s.getUserDataParam().NPCNames().size(), static_cast<size_t>(tableSize));
    // With 0 or 1 rows, four rivals are more than the list holds, so marking them as met has to
    // stop at the end of the list.
    s.SetNpcNum(4);
    s.ClearNPCNewCommerToPlayRace();
    EXPECT_FALSE(s.IsNPCNewCommer(0));
  }
}

TEST_F(ProgressionTest, RacingMarksOnlyTheRivalsOfTheRaceAsMet) {
  AddNames(20);
  struct Case {
    int npcNum;
    int firstStillNew;  // slots below this were met
  };
  // The rival count is held to the range of the list: -3 marks nobody and 50 marks all 20, while 4
  // marks slots 0 to 3.
  for (const Case& c : {Case{2, 2}, Case{0, 0}, Case{4, 4}, Case{-3, 0}, Case{50, 20}}) {
    UserDataModel s;
    s.NPCNamesRandomSetup();
    s.SetNpcNum(c.npcNum);
    s.ClearNPCNewCommerToPlayRace();
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(s.IsNPCNewCommer(i), i >= c.firstStillNew)
          << "npc_num " << c.npcNum << " slot " << i;
    }
  }
}

TEST_F(ProgressionTest, ResetDrawsNewRivalsAndSaves) {
  // The names must be in the table before the reset, or there would be nothing to draw from.
  AddNames(20);
  store.AddCoin(500);
  store.ResetUserData();
  EXPECT_EQ(store.GetCoin(), 0);
  EXPECT_EQ(store.getUserDataParam().NPCNames().size(), 20u);
  UserDataModel loaded;
  // Nothing here calls a save, so a successful load with an equal record shows that the reset
  // wrote the data itself.
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.getUserDataParam(), store.getUserDataParam());
}

TEST_F(ProgressionTest, ClearedStagesTopCountAndLoginDay) {
  store.AddCleardStage(3);
  store.AddCleardStage(1);
  store.AddCleardStage(3);
  // Stages stay in the order they were first cleared, and clearing 3 again adds no second entry.
  EXPECT_EQ(store.getUserDataParam().CreardStages(), (std::vector<int>{3, 1}));
  EXPECT_TRUE(store.CheckCleardStage(1));
  EXPECT_FALSE(store.CheckCleardStage(2));

  // The value returned is the count before the increase, so the first call gives 0 while the
  // stored count becomes 1.
  EXPECT_EQ(store.AddTopcount(), 0);
  EXPECT_EQ(store.AddTopcount(), 1);
  EXPECT_EQ(store.getUserDataParam().TopCount(), 2);
  store.getUserDataParam().SetTopCount(INT_MAX);
  // At the largest int the count stays put, as adding one more would overflow.
  EXPECT_EQ(store.AddTopcount(), INT_MAX);
  EXPECT_EQ(store.getUserDataParam().TopCount(), INT_MAX);

  const int today = UserDataModel::TodayKey();
  // The day is one number made of year, month and day, so 1 January 2000 is 20000101 and later
  // days compare greater.
  EXPECT_GE(today, 20000101);
  EXPECT_LE(today, 99991231);
  EXPECT_TRUE(store.isAvailableLoginBonus());
  store.updateLoginDay();
  EXPECT_EQ(store.getUserDataParam().LastLoginDay(), today);
  EXPECT_FALSE(store.isAvailableLoginBonus());
}

}  // namespace

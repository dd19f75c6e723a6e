// The availability filters of the costume catalogues.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/sliding_list_model.h"
#include "data/table_model_json.h"

namespace {

// One catalogue row, the player's statistics, and whether each of the two filters should return
// the row.
struct FilterCase {
  int unlockType;
  int unlockValue;
  UnlockCounts counts;
  bool owned;     // in GetOwnEntitys
  bool unlocked;  // in GetUnlockEntitys
};

// The helpers fill UnlockCounts by position: coins, plays, wins, losses, longest winning streak.
// Reordering its fields would silently change what the cases below mean.
UnlockCounts Plays(int n) {
  return {0, n, 0, 0, 0};
}
UnlockCounts Wins(int n) {
  return {0, 0, n, 0, 0};
}
UnlockCounts Losses(int n) {
  return {0, 0, 0, n, 0};
}
// Takes 64 bits because a total such as 9999999999 does not fit in an int.
UnlockCounts Points(int64_t n) {
  return {n, 0, 0, 0, 0};
}
UnlockCounts Streak(int n) {
  return {0, 0, 0, 0, n};
}

// Types 1 to 6 are owned as soon as their condition holds. Types 7 to 12 repeat those conditions
// in the same order but are only offered for sale, so they are unlocked and not owned: type 8
// tests plays as type 2 does. A threshold is met when the count is equal or greater.
const FilterCase kCases[] = {
    {1, 0, {}, true, true},          // always
    {1, 50, {}, true, true},         // always ignores its value
    {2, 5, Plays(5), true, true},    // threshold reached
    {2, 6, Plays(5), false, false},  // one short
    {8, 5, Plays(5), false, true},   // bought: offered, not owned
    {8, 6, Plays(5), false, false},
    {3, 2, Wins(2), true, true},
    {3, 2, Plays(9), false, false},  // plays do not count as wins
    {9, 2, Wins(3), false, true},
    {4, 3, Losses(3), true, true},
    {10, 3, Losses(2), false, false},
    {5, 100, Points(100), true, true},
    {5, 100, Points(99), false, false},
    {5, INT_MAX, Points(9999999999), true, true},  // 64-bit total against a 32-bit threshold
    {11, 100, Points(100), false, true},
    {6, 4, Streak(4), true, true},
    {12, 4, Streak(3), false, false},
    {7, 0, {}, false, true},
    {7, 1000, {}, false, true},
    {0, 0, {9999999999, 999, 999, 999, 999}, false, false},  // unknown types never hold
    {13, 0, {9999999999, 999, 999, 999, 999}, false, false},
    {-1, 0, {9999999999, 999, 999, 999, 999}, false, false},
    {2, -5, Plays(0), true, true},  // a negative threshold is always met
};

template <class Model>
void CheckFilters() {
  for (const FilterCase& c : kCases) {
    // Each case has its own model with a single row, so a filter's result has size 1 or 0.
    Model model;
    // Takes the row type from what the filter returns, so that one template serves all three
    // catalogues. The call inside decltype is never run.
    typename decltype(model.GetOwnEntitys(0, 0, 0, 0, 0))::value_type row;
    row.SetId(42);
    row.SetUnlockType(c.unlockType);
    row.SetUnlockValue(c.unlockValue);
    model.AddEntity(row);
    const UnlockCounts& n = c.counts;
    const auto owned =
        model.GetOwnEntitys(n.totalCoin, n.playNum, n.winNum, n.loseNum, n.maxWinStraightNum);
    const auto unlocked =
        model.GetUnlockEntitys(n.totalCoin, n.playNum, n.winNum, n.loseNum, n.maxWinStraightNum);
    EXPECT_EQ(owned.size(), c.owned ? 1u : 0u)
        << "type " << c.unlockType << " value " << c.unlockValue;
    EXPECT_EQ(unlocked.size(), c.unlocked ? 1u : 0u)
        << "type " << c.unlockType << " value " << c.unlockValue;
  }
}

TEST(CatalogueFilters, ConditionsPerUnlockType) {
  CheckFilters<HeadPrefabModel>();
  CheckFilters<BodyPrefabModel>();
  CheckFilters<SlidingListModel>();
}

TEST(CatalogueFilters, KeepTableOrderAndLeaveTheTableAlone) {
  HeadPrefabModel heads;
  heads.AddJsonText(R"({"list": [
      {"id": 9, "unlock_type": 1}, {"id": 2, "unlock_type": 7, "coin": 300},
      {"id": 5, "unlock_type": 2, "unlock_value": 3}, {"id": 1, "unlock_type": 13},
      {"id": 3, "unlock_type": 1}]})");
  // With three plays, rows 9 and 3 always hold and row 5 just reaches its threshold of 3. Row 2 is
  // for sale only, so it appears in the second list alone, and row 1 has an unknown type and
  // appears in neither.
  std::vector<int> owned;
  for (const auto& row : heads.GetOwnEntitys(0, 3, 0, 0, 0)) owned.push_back(row.Id());
  std::vector<int> unlocked;
  for (const auto& row : heads.GetUnlockEntitys(0, 3, 0, 0, 0)) unlocked.push_back(row.Id());
  EXPECT_EQ(owned, (std::vector<int>{9, 5, 3}));
  EXPECT_EQ(unlocked, (std::vector<int>{9, 2, 5, 3}));
  // Filtering must not remove rows from the table itself.
  EXPECT_EQ(heads.GetEntitys().size(), 5u);
  EXPECT_EQ(HeadPrefabModel::UNLOCK_BUY_MAX_WIN_STRAIGHT_NUM, 12);
}

}  // namespace

// The store's plain operations: coins, costume lists and counters.
#include "save/user_data_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

namespace {

// Runs the save store's simple operations on stores built in memory and checks the record each one
// leaves. The coin tests set a start value through the setters, apply one operation and read the
// balance, the total and the trace. The costume test plays one sequence three times through a
// table of member pointers and reads the lists from the record that the store hands out by
// reference. The last two tests cover counters at the ends of int and the record's defaults. Each
// case builds its own store or record, so nothing carries over between cases.
constexpr int64_t kMax = UserDataModel::COIN_MAX;

struct AddCoinCase {
  int64_t coin, total, add;
  int64_t coinAfter, totalAfter;
};

TEST(UserDataCoins, AddCoinClampsBalanceAndTotalSeparately) {
  // Balance and total start at different values in most rows, so a clamp applied to the wrong one
  // shows up. With 30, 50 and -40 the balance would be -10 and stops at 0, while the total becomes
  // 10.
  const AddCoinCase cases[] = {
      {10, 20, 5, 15, 25},
      {kMax - 2, 100, 5, kMax, 105},        // balance hits the cap, the total still grows
      {kMax - 2, kMax - 1, 5, kMax, kMax},  // both capped
      {30, 50, -40, 0, 10},                 // a negative amount lowers both, stopping at 0
      {30, 20, -40, 0, 0},
      {0, 0, std::numeric_limits<int64_t>::max(), kMax, kMax},
      {kMax, kMax, std::numeric_limits<int64_t>::min(), 0, 0},
  };
  for (const AddCoinCase& c : cases) {
    UserDataModel store;
    store.SetCoin(c.coin);
    store.SetTotalCoin(c.total);
    store.AddCoin(c.add);
    EXPECT_EQ(store.GetCoin(), c.coinAfter) << c.coin << " + " << c.add;
    EXPECT_EQ(store.GetTotalCoin(), c.totalAfter) << c.total << " + " << c.add;
  }
}

TEST(UserDataCoins, SetCoinClamps) {
  UserDataModel store;
  // The row kMax + 1 needs a COIN_MAX below the largest int64_t, otherwise the sum itself would
  // overflow before the setter saw it.
  for (const auto& [value, expected] : std::vector<std::pair<int64_t, int64_t>>{
           {-1, 0}, {0, 0}, {kMax, kMax}, {kMax + 1, kMax}, {INT64_MIN, 0}}) {
    store.SetCoin(value);
    store.SetTotalCoin(value);
    EXPECT_EQ(store.GetCoin(), expected);
    EXPECT_EQ(store.GetTotalCoin(), expected);
  }
}

TEST(UserDataCoins, UseCoinPaysOnlyWhatTheBalanceCovers) {
  struct UseCase {
    int64_t coin;
    int use;
    bool paid;
    int64_t after;
  };
  // The price is subtracted as it stands, so a negative one pays coins in: 5 with a price of -10
  // ends at 15, and kMax stays at kMax. A price of 0 succeeds even on an empty balance and counts
  // as a payment.
  const UseCase cases[] = {
      {100, 100, true, 0}, {99, 100, false, 99}, {kMax, INT_MAX, true, kMax - INT_MAX},
      {0, 0, true, 0},     {5, -10, true, 15},   {kMax, -10, true, kMax},
  };
  for (const UseCase& c : cases) {
    UserDataModel store;
    store.SetCoin(c.coin);
    // The capture is created inside the loop, so the spend events counted below belong to this
    // case alone.
    engine::TraceCapture trace;
    EXPECT_EQ(store.UseCoin(c.use), c.paid) << c.coin << " - " << c.use;
    EXPECT_EQ(store.GetCoin(), c.after) << c.coin << " - " << c.use;
    EXPECT_EQ(store.GetTotalCoin(), 0) << "paying never touches the total";
    // Each payment, and only a payment, is recorded with the balance it left.
    const auto spends = trace.OfType("spend");
    // ASSERT stops the test here on a wrong count, because spends[0] below must not be read from
    // an empty list.
    ASSERT_EQ(spends.size(), c.paid ? 1u : 0u) << c.coin << " - " << c.use;
    if (c.paid) {
      EXPECT_EQ(spends[0]["price"], c.use);
      EXPECT_EQ(spends[0]["coin"], c.after);
    }
  }
}

// The same eleven operations exist for masks, tights and motions; one table drives all three.
struct CostumeKind {
  const char* name;
  bool (UserDataModel::*isUnlock)(int) const;
  void (UserDataModel::*addUnlock)(int);
  // Single and list versions share one name in the store. The parameter type of this pointer picks
  // the vector overload, and the int in addUnlock picks the other.
  void (UserDataModel::*addUnlockList)(const std::vector<int>&);
  bool (UserDataModel::*isOwn)(int) const;
  void (UserDataModel::*addOwn)(int);
  void (UserDataModel::*addOwnList)(const std::vector<int>&);
  bool (UserDataModel::*isNew)(int) const;
  void (UserDataModel::*verifiedNew)(int);
  void (UserDataModel::*clearNew)();
  // Returns a reference that can be written to, which lets the test replace the whole list of
  // marks.
  std::vector<int>& (UserDataModel::*getNew)();
  // Called on the UserDataParam, not on the store, so the test sees the stored list itself with
  // its order and any duplicates.
  std::vector<int>& (UserDataParam::*unlockIds)();
  std::vector<int>& (UserDataParam::*ownIds)();
};

// Rows are filled by position. isUnlock, isOwn and isNew have the same type, so swapping two of
// them still compiles and tests the wrong operation.
const CostumeKind kKinds[] = {
    {"head", &UserDataModel::IsUnlockHead, &UserDataModel::AddUnlockHead,
     &UserDataModel::AddUnlockHead, &UserDataModel::IsOwnHead, &UserDataModel::AddOwnHead,
     &UserDataModel::AddOwnHead, &UserDataModel::IsNewHead, &UserDataModel::VerifiedNewHead,
     &UserDataModel::ClearNewHead, &UserDataModel::GetNewHeads, &UserDataParam::UnlockHeadIds,
     &UserDataParam::OwnHeadIds},
    {"body", &UserDataModel::IsUnlockBody, &UserDataModel::AddUnlockBody,
     &UserDataModel::AddUnlockBody, &UserDataModel::IsOwnBody, &UserDataModel::AddOwnBody,
     &UserDataModel::AddOwnBody, &UserDataModel::IsNewBody, &UserDataModel::VerifiedNewBody,
     &UserDataModel::ClearNewBody, &UserDataModel::GetNewBodys, &UserDataParam::UnlockBodyIds,
     &UserDataParam::OwnBodyIds},
    {"sliding", &UserDataModel::IsUnlockSliding, &UserDataModel::AddUnlockSliding,
     &UserDataModel::AddUnlockSliding, &UserDataModel::IsOwnSliding, &UserDataModel::AddOwnSliding,
     &UserDataModel::AddOwnSliding, &UserDataModel::IsNewSliding,
     &UserDataModel::VerifiedNewSliding, &UserDataModel::ClearNewSliding,
     &UserDataModel::GetNewSlidings, &UserDataParam::UnlockSlidingIds,
     &UserDataParam::OwnSlidingIds},
};

TEST(UserDataCostumes, UnlockMarksNewOnceAndOwningNever) {
  for (const CostumeKind& k : kKinds) {
    UserDataModel s;
    // A reference into the store, so every later change through s is visible in p.
    UserDataParam& p = s.getUserDataParam();
    (s.*k.addUnlock)(4);
    (s.*k.addUnlockList)({4, 2, 4});
    // 4 is added alone, then 4, 2 and 4 again: the lists keep the first arrival of each id, in
    // order.
    EXPECT_EQ((p.*k.unlockIds)(), (std::vector<int>{4, 2})) << k.name;
    EXPECT_EQ((s.*k.getNew)(), (std::vector<int>{4, 2})) << k.name;
    EXPECT_TRUE((s.*k.isUnlock)(2)) << k.name;
    EXPECT_FALSE((s.*k.isOwn)(2)) << k.name << ": unlocked is not owned";

    (s.*k.verifiedNew)(4);
    (s.*k.addUnlock)(4);  // already unlocked: not new again
    EXPECT_FALSE((s.*k.isNew)(4)) << k.name;

    (s.*k.addOwn)(9);
    (s.*k.addOwnList)({9, 1});
    EXPECT_EQ((p.*k.ownIds)(), (std::vector<int>{9, 1})) << k.name;
    EXPECT_FALSE((s.*k.isNew)(9)) << k.name;
    EXPECT_FALSE((s.*k.isUnlock)(9)) << k.name << ": owning does not unlock";

    (s.*k.getNew)() = {3, 5, 3};
    (s.*k.verifiedNew)(3);  // removes one occurrence
    // From 3, 5, 3 the first 3 goes. Removing the last would leave 3, 5, and removing both would
    // leave only 5.
    EXPECT_EQ((s.*k.getNew)(), (std::vector<int>{5, 3})) << k.name;
    (s.*k.verifiedNew)(8);  // not there: nothing
    EXPECT_EQ((s.*k.getNew)(), (std::vector<int>{5, 3})) << k.name;
    (s.*k.clearNew)();
    EXPECT_TRUE((s.*k.getNew)().empty()) << k.name;
    EXPECT_EQ((p.*k.unlockIds)().size(), 2u) << k.name << ": clearing marks keeps unlocks";
  }
}

// Counters accept negative steps and go below 0, unlike coins. At INT_MAX or INT_MIN a further
// step outwards leaves the value where it is.
TEST(UserDataCounters, AddWithoutRangeLimitsButNeverOverflow) {
  UserDataModel store;
  store.AddPlayNum(3);
  store.AddWinNum(2);
  store.AddLoseNum(-1);
  EXPECT_EQ(store.GetPlayNum(), 3);
  EXPECT_EQ(store.GetWinNum(), 2);
  EXPECT_EQ(store.GetLoseNum(), -1);
  store.SetPlayNum(INT_MAX);
  store.AddPlayNum(1);
  EXPECT_EQ(store.GetPlayNum(), INT_MAX);
  store.SetLoseNum(INT_MIN);
  store.AddLoseNum(-1);
  EXPECT_EQ(store.GetLoseNum(), INT_MIN);
}

TEST(UserDataRecord, ResetRestoresEveryDefault) {
  UserDataParam p;
  EXPECT_EQ(p.Version(), 5);
  EXPECT_TRUE(p.SEOn());
  EXPECT_TRUE(p.VibOn());
  EXPECT_EQ(p.PlayerName(), "Player");
  EXPECT_EQ(p.CurrentHead(), 1);
  EXPECT_EQ(p.CurrentBody(), 1);
  EXPECT_EQ(p.CurrentSliding(), 1);
  EXPECT_EQ(p.NextStage(), 1);
  EXPECT_EQ(p.FlagID(), 1);
  EXPECT_EQ(p.NpcNum(), 1);
  EXPECT_EQ(p.LastNormalStage(), 1);
  // Copied once the defaults above have been checked, so the final comparison is against known
  // values. Only fields changed between here and the reset can reveal one that the reset forgets.
  const UserDataParam fresh = p;
  p.SetCoin(5);
  p.SetPlayerName("");
  p.NPCNames() = {1, 2};
  p.IsNPCNewCommers() = {true};
  p.CreardStages() = {3};
  p.ResetUserData();
  EXPECT_EQ(p, fresh);
}

}  // namespace

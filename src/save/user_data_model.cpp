/*
 * Keeps the coin balances, the costume lists and the race counters of the save record within their
 * rules. Coin changes are added with saturation and then clamped, while counters only saturate.
 * Each costume kind has an unlocked, an owned and a new list, all worked by the same small
 * helpers, so heads, bodies and sliding items behave alike. Changes stay in memory until Save is
 * called.
 */
#include "save/user_data_model.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "save/saturating.h"

namespace {

// Expects a sum that has already saturated: clamping cannot mend one that wrapped.
int64_t ClampCoin(int64_t coin) {
  return std::clamp(coin, UserDataModel::COIN_MIN, UserDataModel::COIN_MAX);
}

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The early return comes before both pushes, so an id whose new mark was removed by a VerifiedNew
// call is not marked again when it is unlocked a second time.
void AddUnlock(std::vector<int>& unlocked, std::vector<int>& marked, int id) {
  if (Contains(unlocked, id)) return;
  unlocked.push_back(id);
  marked.push_back(id);
}

void AddOwn(std::vector<int>& owned, int id) {
  if (!Contains(owned, id)) owned.push_back(id);
}

// Erases one occurrence at most and keeps the order of the rest; an absent id changes nothing.
void RemoveFirst(std::vector<int>& ids, int id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}

}  // namespace

void UserDataModel::SetCoin(int64_t coin) {
  userDataParam.SetCoin(ClampCoin(coin));
}
void UserDataModel::SetTotalCoin(int64_t coin) {
  userDataParam.SetTotalCoin(ClampCoin(coin));
}

// Balance and total are clamped separately: with 30 in the balance and 100 in total, adding -50
// leaves 0 and 50.
void UserDataModel::AddCoin(int64_t coin) {
  userDataParam.SetCoin(ClampCoin(save::SaturatingAdd(userDataParam.Coin(), coin)));
  userDataParam.SetTotalCoin(ClampCoin(save::SaturatingAdd(userDataParam.TotalCoin(), coin)));
}

bool UserDataModel::UseCoin(int use) {
  if (userDataParam.Coin() < use) return false;
  // Widened to 64 bits before negation, because the lowest int has no positive counterpart. The
  // lifetime total is untouched, so spending never undoes progress towards costumes that depend on
  // it.
  userDataParam.SetCoin(ClampCoin(save::SaturatingAdd(userDataParam.Coin(), -int64_t{use})));
  // Traces the balance left after the payment.
  if (engine::Trace::enabled())
    engine::Trace::Event("spend", {{"price", use}, {"coin", userDataParam.Coin()}});
  return true;
}

bool UserDataModel::IsUnlockHead(int id) const {
  return Contains(userDataParam.UnlockHeadIds(), id);
}
void UserDataModel::AddUnlockHead(int id) {
  AddUnlock(userDataParam.UnlockHeadIds(), userDataParam.NewHeadIds(), id);
}
// Goes through the single-id form, so an id repeated in the list is still added and marked once.
void UserDataModel::AddUnlockHead(const std::vector<int>& ids) {
  for (int id : ids) AddUnlockHead(id);
}
bool UserDataModel::IsOwnHead(int id) const {
  return Contains(userDataParam.OwnHeadIds(), id);
}
void UserDataModel::AddOwnHead(int id) {
  AddOwn(userDataParam.OwnHeadIds(), id);
}
void UserDataModel::AddOwnHead(const std::vector<int>& ids) {
  for (int id : ids) AddOwnHead(id);
}
bool UserDataModel::IsNewHead(int id) const {
  return Contains(userDataParam.NewHeadIds(), id);
}
void UserDataModel::VerifiedNewHead(int id) {
  RemoveFirst(userDataParam.NewHeadIds(), id);
}

bool UserDataModel::IsUnlockBody(int id) const {
  return Contains(userDataParam.UnlockBodyIds(), id);
}
void UserDataModel::AddUnlockBody(int id) {
  AddUnlock(userDataParam.UnlockBodyIds(), userDataParam.NewBodyIds(), id);
}
void UserDataModel::AddUnlockBody(const std::vector<int>& ids) {
  for (int id : ids) AddUnlockBody(id);
}
bool UserDataModel::IsOwnBody(int id) const {
  return Contains(userDataParam.OwnBodyIds(), id);
}
void UserDataModel::AddOwnBody(int id) {
  AddOwn(userDataParam.OwnBodyIds(), id);
}
void UserDataModel::AddOwnBody(const std::vector<int>& ids) {
  for (int id : ids) AddOwnBody(id);
}
bool UserDataModel::IsNewBody(int id) const {
  return Contains(userDataParam.NewBodyIds(), id);
}
void UserDataModel::VerifiedNewBody(int id) {
  RemoveFirst(userDataParam.NewBodyIds(), id);
}

bool UserDataModel::IsUnlockSliding(int id) const {
  return Contains(userDataParam.UnlockSlidingIds(), id);
}
void UserDataModel::AddUnlockSliding(int id) {
  AddUnlock(userDataParam.UnlockSlidingIds(), userDataParam.NewSlidingIds(), id);
}
void UserDataModel::AddUnlockSliding(const std::vector<int>& ids) {
  for (int id : ids) AddUnlockSliding(id);
}
bool UserDataModel::IsOwnSliding(int id) const {
  return Contains(userDataParam.OwnSlidingIds(), id);
}
void UserDataModel::AddOwnSliding(int id) {
  AddOwn(userDataParam.OwnSlidingIds(), id);
}
void UserDataModel::AddOwnSliding(const std::vector<int>& ids) {
  for (int id : ids) AddOwnSliding(id);
}
bool UserDataModel::IsNewSliding(int id) const {
  return Contains(userDataParam.NewSlidingIds(), id);
}
void UserDataModel::VerifiedNewSliding(int id) {
  RemoveFirst(userDataParam.NewSlidingIds(), id);
}

// Unlike coins, the counters have no floor at zero: a negative amount can take them below it.
// UpdateUnlock passes all three to the costume conditions.
void UserDataModel::AddPlayNum(int num) {
  userDataParam.SetPlayNum(save::SaturatingAdd(userDataParam.PlayNum(), num));
}
void UserDataModel::AddWinNum(int num) {
  userDataParam.SetWinNum(save::SaturatingAdd(userDataParam.WinNum(), num));
}
void UserDataModel::AddLoseNum(int num) {
  userDataParam.SetLoseNum(save::SaturatingAdd(userDataParam.LoseNum(), num));
}

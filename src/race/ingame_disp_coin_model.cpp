#include "race/ingame_disp_coin_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "util/game_context.h"

namespace {

// Truncates towards zero; values past the 64-bit range stick to its ends instead of being
// undefined.
int64_t Truncate(float value) {
  constexpr float kLimit = 9.2233720e18f;  // 2^63, the first float past the range
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace

void IngameDispCoinModel::InitCoin(int64_t coin) {
  nextCoin = prevCoin = dispCoin = coin;
  coinUpdateTime = coinUpdateTimeMax;
  if (DelegateUpdateDispCoin) DelegateUpdateDispCoin(coin);
}

void IngameDispCoinModel::SetCoin(int64_t coin) {
  if (coin == nextCoin) return;
  coinUpdateTime = 0;
  nextCoin = coin;
  prevCoin = dispCoin;  // a new target starts from what the player sees now
  if (DelegateUpdateDispCoin) DelegateUpdateDispCoin(dispCoin);
}

void IngameDispCoinModel::Update() {
  coinUpdateTime += GameContext::clock().deltaTime();
  const float t = std::clamp(coinUpdateTime / coinUpdateTimeMax, 0.0f, 1.0f);
  // Single precision, as the counter always was: very large totals count in coarse steps.
  const float from = static_cast<float>(prevCoin);
  const float to = static_cast<float>(nextCoin);
  dispCoin = Truncate(from + (to - from) * t);
  if (DelegateUpdateDispCoin) DelegateUpdateDispCoin(dispCoin);
}

#pragma once
// A coin or point count on screen that moves to a new value over half a second instead of
// jumping. The shared instance follows the saved coin total; the result screen makes its own.
#include <cstdint>
#include <functional>

class IngameDispCoinModel {
 public:
  // Shows `coin` at once, with no count animation.
  void InitCoin(int64_t coin);
  // Starts counting from the value shown now towards `coin`; the same target again changes
  // nothing.
  void SetCoin(int64_t coin);
  // One frame of the count; sends the shown value every frame, also once the count is over.
  void Update();

  int64_t GetDispCoin() const { return dispCoin; }

  std::function<void(int64_t)> DelegateUpdateDispCoin;  // receives the value to show
  static constexpr float coinUpdateTimeMax = 0.5f;      // seconds a count takes
  float coinUpdateTime = 0;                             // seconds since the count began
  int64_t nextCoin = 0;                                 // value the count moves to
  int64_t prevCoin = 0;                                 // value the count started from
  int64_t dispCoin = 0;                                 // value shown now
};

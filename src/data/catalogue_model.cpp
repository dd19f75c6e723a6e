#include "data/catalogue_model.h"

namespace gamedata {

bool IsFreeUnlockType(int unlockType) {
  return unlockType >= 1 && unlockType <= 6;
}
bool IsKnownUnlockType(int unlockType) {
  return unlockType >= 1 && unlockType <= 12;
}

bool UnlockConditionHolds(int unlockType, int unlockValue, const UnlockCounts& counts) {
  if (!IsKnownUnlockType(unlockType)) return false;
  // A bought type tests the same statistic as the free type six below it.
  switch (IsFreeUnlockType(unlockType) ? unlockType : unlockType - 6) {
    case 1:
      return true;
    case 2:
      return counts.playNum >= unlockValue;
    case 3:
      return counts.winNum >= unlockValue;
    case 4:
      return counts.loseNum >= unlockValue;
    case 5:
      return counts.totalCoin >= unlockValue;
    case 6:
      return counts.maxWinStraightNum >= unlockValue;
    default:
      return false;
  }
}

}  // namespace gamedata

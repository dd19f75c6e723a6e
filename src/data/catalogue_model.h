#pragma once
// What the three costume catalogues (masks, tights, sliding motions) share: a price, an unlock
// condition over the player's play statistics, and the two availability filters. A free item
// (types 1 to 6) is owned as soon as its condition holds; a bought one (7 to 12) is then only
// offered, and owned once paid for.
#include <cstdint>
#include <string>
#include <vector>

#include "data/table_model.h"

// The statistics of the save record that unlock conditions test.
struct UnlockCounts {
  int64_t totalCoin = 0;  // lifetime points earned
  int playNum = 0;
  int winNum = 0;
  int loseNum = 0;
  int maxWinStraightNum = 0;
};

namespace gamedata {

// Free types are 1..6, bought types 7..12 repeat their conditions; anything else never holds.
bool IsFreeUnlockType(int unlockType);
bool IsKnownUnlockType(int unlockType);
bool UnlockConditionHolds(int unlockType, int unlockValue, const UnlockCounts& counts);

}  // namespace gamedata

// The columns every catalogue row has besides its asset path.
class CostumeEntityBase {
 public:
  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  const std::string& SpritePath() const { return sprite_path_; }
  void SetSpritePath(std::string path) { sprite_path_ = std::move(path); }
  int UnlockType() const { return unlock_type_; }
  void SetUnlockType(int type) { unlock_type_ = type; }
  int UnlockValue() const { return unlock_value_; }
  void SetUnlockValue(int value) { unlock_value_ = value; }
  int Coin() const { return coin_; }  // price of a bought item
  void SetCoin(int coin) { coin_ = coin; }

 protected:
  int id_ = 0;
  std::string sprite_path_;  // name of the item's icon image
  int unlock_type_ = 0;      // an UNLOCK_TYPE_ID
  int unlock_value_ = 0;     // threshold of the condition
  int coin_ = 0;
};

template <class E>
class CatalogueModel : public TableModel<E> {
 public:
  enum UNLOCK_TYPE_ID {
    UNLOCK_ALWAYS = 1,
    UNLOCK_PLAY_NUM = 2,
    UNLOCK_WIN_NUM = 3,
    UNLOCK_LOSE_NUM = 4,
    UNLOCK_TOTAL_POINT = 5,
    UNLOCK_MAX_WIN_STRAIGHT_NUM = 6,
    UNLOCK_BUY_ALWAYS = 7,
    UNLOCK_BUY_PLAY_NUM = 8,
    UNLOCK_BUY_WIN_NUM = 9,
    UNLOCK_BUY_LOSE_NUM = 10,
    UNLOCK_BUY_TOTAL_POINT = 11,
    UNLOCK_BUY_MAX_WIN_STRAIGHT_NUM = 12,
  };

  // Free rows whose condition holds, in table order.
  std::vector<E> GetOwnEntitys(int64_t totalCoin, int playNum, int winNum, int loseNum,
                               int maxWinStraightNum) const {
    return Filter(true, {totalCoin, playNum, winNum, loseNum, maxWinStraightNum});
  }
  // Free and bought rows whose condition holds, in table order.
  std::vector<E> GetUnlockEntitys(int64_t totalCoin, int playNum, int winNum, int loseNum,
                                  int maxWinStraightNum) const {
    return Filter(false, {totalCoin, playNum, winNum, loseNum, maxWinStraightNum});
  }

 private:
  std::vector<E> Filter(bool freeOnly, const UnlockCounts& counts) const {
    std::vector<E> result;
    for (const E& row : this->list) {
      const int type = row.UnlockType();
      const bool inRange =
          freeOnly ? gamedata::IsFreeUnlockType(type) : gamedata::IsKnownUnlockType(type);
      if (inRange && gamedata::UnlockConditionHolds(type, row.UnlockValue(), counts)) {
        result.push_back(row);
      }
    }
    return result;
  }
};

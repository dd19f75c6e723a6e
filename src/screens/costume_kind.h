#pragma once
// The operations of one costume kind (masks, tights, sliding motions) that the costume screen
// and the unlock popup use, so one button code serves all three lists.
#include <functional>
#include <string>
#include <vector>

class IngameCharacterModel;

struct CostumeEntry {
  int id = 0;
  int price = 0;           // points; 0 for a free item
  std::string spritePath;  // name of its icon image
};

struct CostumeKind {
  enum class Id { Mask, Tights, Motion };
  Id kind = Id::Mask;
  const char* iconSet = "";     // the button's icon set ("Icon_Mask_UIPrefab")
  const char* imageGroup = "";  // its images ("Icon_Mask_UIPrefab/Canvas/Mask")
  std::function<bool(int)> isUnlock, isNew, isOwn;
  std::function<void(int)> addOwn, setCurrent;
  std::function<int()> getCurrent;
  // The racer setter (SetHeadPrefabId, SetBodyPrefabId, SetSlidingId).
  std::function<void(IngameCharacterModel&, int)> dress;
  // The kind's catalogue, in table order.
  std::function<std::vector<CostumeEntry>()> entries;

  static const CostumeKind& Mask();
  static const CostumeKind& Tights();
  static const CostumeKind& Motion();
  // The entry with `id` in the kind's catalogue; false when there is none.
  bool Find(int id, CostumeEntry& out) const;
};

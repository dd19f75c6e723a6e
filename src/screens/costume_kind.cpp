/*
 * Binds each costume kind to its save calls, its racer setter and its master table. Mask, Tights
 * and Motion each build one set of functions on first use and return the same object afterwards,
 * so callers can work through its members without knowing the kind. The functions ask ModelManager
 * on every call, so no save state or catalogue is kept here.
 */
#include "screens/costume_kind.h"

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/sliding_list_model.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

namespace {

UserDataModel& User() {
  return ModelManager::UserDataModel();
}

// Copies a table's rows, in order, into the common entry form; it fits any model whose rows offer
// Id, Coin and SpritePath.
template <class Model>
std::vector<CostumeEntry> EntriesOf(const Model& model) {
  std::vector<CostumeEntry> entries;
  for (const auto& row : model.GetEntitys())
    entries.push_back({row.Id(), row.Coin(), row.SpritePath()});
  return entries;
}

}  // namespace

const CostumeKind& CostumeKind::Mask() {
  // The values go by position, so they must follow the field order of CostumeKind. The three bool
  // functions share one type, as do addOwn and setCurrent; swapping two of them would still
  // compile.
  static const CostumeKind kind{Id::Mask,
                                "Icon_Mask_UIPrefab",
                                "Icon_Mask_UIPrefab/Canvas/Mask",
                                [](int id) { return User().IsUnlockHead(id); },
                                [](int id) { return User().IsNewHead(id); },
                                [](int id) { return User().IsOwnHead(id); },
                                [](int id) { User().AddOwnHead(id); },
                                [](int id) { User().SetCurrentHeadId(id); },
                                [] { return User().GetCurrentHeadId(); },
                                [](IngameCharacterModel& m, int id) { m.SetHeadPrefabId(id); },
                                [] { return EntriesOf(ModelManager::HeadPrefabModel()); }};
  return kind;
}

const CostumeKind& CostumeKind::Tights() {
  static const CostumeKind kind{Id::Tights,
                                "Icon_Tights_UIPrefab",
                                "Icon_Tights_UIPrefab/Canvas/Tights",
                                [](int id) { return User().IsUnlockBody(id); },
                                [](int id) { return User().IsNewBody(id); },
                                [](int id) { return User().IsOwnBody(id); },
                                [](int id) { User().AddOwnBody(id); },
                                [](int id) { User().SetCurrentBodyId(id); },
                                [] { return User().GetCurrentBodyId(); },
                                [](IngameCharacterModel& m, int id) { m.SetBodyPrefabId(id); },
                                [] { return EntriesOf(ModelManager::BodyPrefabModel()); }};
  return kind;
}

const CostumeKind& CostumeKind::Motion() {
  // Motion is called sliding in the save, the racer and the catalogue. Ids of all kinds are plain
  // ints, so the compiler will not notice a call that belongs to another kind.
  static const CostumeKind kind{Id::Motion,
                                "Icon_Motion_UIPrefab",
                                "Icon_Motion_UIPrefab/Canvas/Motion",
                                [](int id) { return User().IsUnlockSliding(id); },
                                [](int id) { return User().IsNewSliding(id); },
                                [](int id) { return User().IsOwnSliding(id); },
                                [](int id) { User().AddOwnSliding(id); },
                                [](int id) { User().SetCurrentSlidingId(id); },
                                [] { return User().GetCurrentSlidingId(); },
                                [](IngameCharacterModel& m, int id) { m.SetSlidingId(id); },
                                [] { return EntriesOf(ModelManager::SlidingListModel()); }};
  return kind;
}

// Searches a freshly built list from the front, so the first of any duplicates wins. On a miss
// `out` is left as it was, so check the result first.
bool CostumeKind::Find(int id, CostumeEntry& out) const {
  for (const CostumeEntry& entry : entries()) {
    if (entry.id == id) {
      out = entry;
      return true;
    }
  }
  return false;
}

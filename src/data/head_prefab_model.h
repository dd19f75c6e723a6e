#pragma once
// The masks: a template hung on the racer's neck node, an icon, a price and an unlock rule.
#include "data/catalogue_model.h"

class HeadPrefabEntity : public CostumeEntityBase {
 public:
  static constexpr const char* kClassName = "HeadPrefabEntity";

  const std::string& FbxPath() const { return fbx_path_; }
  void SetFbxPath(std::string path) { fbx_path_ = std::move(path); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id_);
    v("fbx_path", self.fbx_path_);
    v("sprite_path", self.sprite_path_);
    v("unlock_type", self.unlock_type_);
    v("unlock_value", self.unlock_value_);
    v("coin", self.coin_);
  }

 private:
  std::string fbx_path_;
};

class HeadPrefabModel : public CatalogueModel<HeadPrefabEntity> {};

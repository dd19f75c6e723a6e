#pragma once
// The tights: a material for the racer's body meshes, an icon, a price and an unlock rule.
#include "data/catalogue_model.h"

class BodyPrefabEntity : public CostumeEntityBase {
 public:
  static constexpr const char* kClassName = "BodyPrefabEntity";

  const std::string& MaterialPath() const { return material_path_; }
  void SetMaterialPath(std::string path) { material_path_ = std::move(path); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id_);
    v("material_path", self.material_path_);
    v("sprite_path", self.sprite_path_);
    v("unlock_type", self.unlock_type_);
    v("unlock_value", self.unlock_value_);
    v("coin", self.coin_);
  }

 private:
  std::string material_path_;
};

class BodyPrefabModel : public CatalogueModel<BodyPrefabEntity> {};

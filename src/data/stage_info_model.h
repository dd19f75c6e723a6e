/*
 * Defines a course row of three serialised fields, for which TableModel supplies the loading,
 * lookup and writing.
 */
#pragma once
// The courses: which template builds each stage and whether it is a timed bonus stage.
#include <string>

#include "data/table_model.h"

class StageInfoEntity {
 public:
  static constexpr const char* kClassName = "StageInfoEntity";

  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  const std::string& PrefabPath() const { return prefab_path_; }
  void SetPrefabPath(std::string path) { prefab_path_ = std::move(path); }
  bool IsBonus() const { return is_bonus_; }
  void SetIsBonus(bool bonus) { is_bonus_ = bonus; }

  // One field list serves both directions: Self is deduced as a mutable row when AddJsonText fills
  // it and as a const row when ToJson writes it.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id_);
    v("prefab_path", self.prefab_path_);
    v("is_bonus", self.is_bonus_);
  }

 private:
  int id_ = 0;
  std::string prefab_path_;
  bool is_bonus_ = false;
};

class StageInfoModel : public TableModel<StageInfoEntity> {};

#pragma once
// The courses: which template builds each stage, whether it is a timed bonus stage, and the
// course's name shown at the countdown.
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
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id_);
    v("prefab_path", self.prefab_path_);
    v("is_bonus", self.is_bonus_);
    v("title", self.title_);
  }

 private:
  int id_ = 0;
  std::string prefab_path_;
  bool is_bonus_ = false;
  std::string title_;  // empty: the course has no name to show
};

class StageInfoModel : public TableModel<StageInfoEntity> {};

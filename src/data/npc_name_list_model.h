/*
 * Defines a table row with an id, a name and a flag id, and the TableModel that holds such rows.
 */
#pragma once
// The identities computer racers race under: a name and a flag.
#include <string>

#include "data/table_model.h"

class NPCNameListEntity {
 public:
  static constexpr const char* kClassName = "NPCNameListEntity";

  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int FlagId() const { return flag_id_; }
  void SetFlagId(int flag) { flag_id_ = flag; }

  // One list serves reading and writing. The call order sets the order of written keys; a renamed
  // key makes the reader keep the default for existing data.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id_);
    v("name", self.name_);
    v("flag_id", self.flag_id_);
  }

 private:
  int id_ = 0;
  std::string name_;
  int flag_id_ = 0;
};

class NPCNameListModel : public TableModel<NPCNameListEntity> {};

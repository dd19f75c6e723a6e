#pragma once
// The tuning values: one text per PARAMETER_ID, converted by whoever reads it.
#include <string>

#include "data/table_model.h"

class ParameterEntity {
 public:
  static constexpr const char* kClassName = "ParameterEntity";

  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  const std::string& Param() const { return param_; }
  void SetParam(std::string param) { param_ = std::move(param); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id_);
    v("param", self.param_);
  }

 private:
  int id_ = 0;
  std::string param_;
};

class ParameterListModel : public TableModel<ParameterEntity> {
 public:
  enum class PARAMETER_ID {
    FirstRank1 = 1,  // base points for finishing 1st .. 5th
    FirstRank2 = 2,
    FirstRank3 = 3,
    FirstRank4 = 4,
    FirstRank5 = 5,
    NOTUSE_SecondRank1 = 6,
    NOTUSE_SecondRank2 = 7,
    NOTUSE_SecondRank3 = 8,
    NOTUSE_SecondRank4 = 9,
    NOTUSE_SecondRank5 = 10,
    Win2Bonus = 11,  // unread: the streak multiplier is computed
    Win3Bonus = 12,
    Win4Bonus = 13,
    RewardBonus = 14,  // multiplier on the points when the reward was taken
    iOSReviewURL = 15,
    AndroidReviewURL = 16,  // opened by the review request
    NPC_AI_RATE_A = 17,     // weights of the NPC behaviour types 0..3, out of 99
    NPC_AI_RATE_B = 18,
    NPC_AI_RATE_C = 19,
    NPC_AI_RATE_D = 20,
  };

  using TableModel::GetEntity;
  const ParameterEntity* GetEntity(PARAMETER_ID id) const {
    return GetEntity(static_cast<int>(id));
  }

  // The row's text as a number; `fallback` (and an error line) when the row is missing or its
  // text is not a whole number / decimal number.
  int GetIntParam(PARAMETER_ID id, int fallback = 0) const;
  float GetFloatParam(PARAMETER_ID id, float fallback = 0.0f) const;
  // The row's text; empty when the row is missing.
  std::string GetTextParam(PARAMETER_ID id) const;
};

#pragma once
// Shared pieces of the computer racer and goal order tests.
#include <string>

#include "data/parameter_list_model.h"
#include "registry/model_manager.h"

namespace npc_test {

// The behaviour weights of the parameter table (NPC_AI_RATE_A to NPC_AI_RATE_D).
inline void SetWeights(int a, int b, int c, int d) {
  ParameterListModel& params = ModelManager::ParameterListModel();
  const int weights[] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    ParameterEntity row;
    row.SetId(static_cast<int>(ParameterListModel::PARAMETER_ID::NPC_AI_RATE_A) + i);
    row.SetParam(std::to_string(weights[i]));
    params.AddEntity(row);
  }
}

}  // namespace npc_test

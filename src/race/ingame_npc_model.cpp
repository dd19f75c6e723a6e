/*
 * Owns a fixed pool of NPC_MODEL_MAX computer racers, created in the constructor and reused for
 * each race. The race's count only decides which of them are marked unused; Update and CallAction
 * still visit the whole pool.
 */
#include "race/ingame_npc_model.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "registry/model_manager.h"
#include "save/user_data_model.h"

IngameNPCModel::IngameNPCModel() {
  models.reserve(NPC_MODEL_MAX);
  for (int i = 0; i < NPC_MODEL_MAX; ++i) {
    models.push_back(std::make_unique<IngameNPCModelEntity>());
    models.back()->Name = "NPC" + std::to_string(i);
  }
}

void IngameNPCModel::Startup() {
  const int npcNum = GetRaceNPCNum();
  for (int i = 0; i < NPC_MODEL_MAX; ++i) {
    // Set before the entity's Startup, so that call can already read it. A count of 3 leaves
    // indexes 0 to 2 in use.
    models[i]->SetUnUse(i >= npcNum);
    models[i]->Startup();
  }
}

void IngameNPCModel::Update() {
  for (auto& model : models) model->Update();
}

IngameNPCModelEntity& IngameNPCModel::GetNPCModel(int index) {
  // Checked only in builds with asserts on; elsewhere the caller must keep the index in range.
  assert(index >= 0 && index < NPC_MODEL_MAX);
  return *models[index];
}

void IngameNPCModel::CallAction(const std::function<void(IngameNPCModelEntity&)>& action) {
  if (!action) return;
  for (auto& model : models) action(*model);
}

int IngameNPCModel::GetRaceNPCNum() {
  // A save edited by hand may ask for more racers than there are (or fewer than none).
  return std::clamp(ModelManager::UserDataModel().GetNpcNum(), 0, NPC_MODEL_MAX);
}

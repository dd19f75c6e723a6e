/*
 * Ties each NPC entity of the model to a view and dresses it for a race. The views are made once
 * with the controller; createView fills them from the entities, the catalogues and the save data,
 * update advances the model, and deleteView undoes createView so that the same views can serve
 * again.
 */
#include "presentation/npc_controller.h"

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "engine/core/random.h"
#include "presentation/npc_view.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {

// An id from the catalogue, never its last row (index 0 with a single row); 0 when empty.
template <class Catalogue>
int RandomId(const Catalogue& catalogue) {
  const auto& rows = catalogue.GetEntitys();
  if (rows.empty()) return 0;
  // The upper bound is exclusive: five rows give Range(0, 4), so index 0 to 3, and a single row
  // gives Range(0, 0), so index 0.
  const int index = GameContext::random().Range(0, static_cast<int>(rows.size()) - 1);
  return rows[static_cast<size_t>(index)].Id();
}

}  // namespace

NPCController::NPCController(engine::World& world) {
  for (int i = 0; i < IngameNPCModel::NPC_MODEL_MAX; ++i) {
    npcViews.push_back(std::make_unique<NPCView>(world));
  }
}

NPCController::~NPCController() = default;

void NPCController::createView() {
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  UserDataModel& save = ModelManager::UserDataModel();
  for (int i = 0; i < IngameNPCModel::NPC_MODEL_MAX; ++i) {
    IngameNPCModelEntity& entity = npcs.GetNPCModel(i);
    NPCView& v = view(i);
    UtillityCharacterController::CreateView(entity, v);
    UtillityCharacterController::SetupModel(entity, v);
    // The test also keeps i inside the four-entry tables: NPC 2 gets body 4 and head 13, while NPC
    // 4 is the first to draw at random.
    if (i < FIXED_COSTUMES) {
      entity.SetBodyPrefabId(FIXED_BODY_IDS[i]);
      entity.SetHeadPrefabId(FIXED_HEAD_IDS[i]);
    } else {
      entity.SetBodyPrefabId(RandomId(ModelManager::BodyPrefabModel()));
      entity.SetHeadPrefabId(RandomId(ModelManager::HeadPrefabModel()));
    }
    // Name and flag are read from the save by the NPC's index, not drawn here like the costumes.
    entity.SetNameText(save.GetNPCName(i));
    entity.SetFlagId(save.GetNPCFlag(i));
  }
}

void NPCController::update() {
  ModelManager::IngameNPCModel().Update();
}

void NPCController::deleteView() {
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  for (int i = 0; i < IngameNPCModel::NPC_MODEL_MAX; ++i) {
    view(i).Delete();
    // The entities belong to the model and stay when the views' contents go, so their callbacks
    // are dropped too.
    npcs.GetNPCModel(i).ClearDelegate();
  }
}

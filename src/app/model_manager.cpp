#include "app/model_manager.h"

#include "app/game_scene_model.h"
#include "app/ingame_model.h"
#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/parameter_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "save/user_data_model.h"

namespace {

// Registry order: the order of construction. The rows not yet here (#2, #3 and #6 to #22)
// take their places between these.
struct Registry {
  std::unique_ptr<::GameSceneModel> gameScene = std::make_unique<::GameSceneModel>();
  std::unique_ptr<::UserDataModel> userData = std::make_unique<::UserDataModel>();
  std::unique_ptr<::IngameModel> ingame = std::make_unique<::IngameModel>();
  std::unique_ptr<::HeadPrefabModel> head = std::make_unique<::HeadPrefabModel>();
  std::unique_ptr<::BodyPrefabModel> body = std::make_unique<::BodyPrefabModel>();
  std::unique_ptr<::StageInfoModel> stage = std::make_unique<::StageInfoModel>();
  std::unique_ptr<::SlidingListModel> sliding = std::make_unique<::SlidingListModel>();
  std::unique_ptr<::NPCNameListModel> npcName = std::make_unique<::NPCNameListModel>();
  std::unique_ptr<::ParameterListModel> parameter = std::make_unique<::ParameterListModel>();
};

std::unique_ptr<Registry>& Instance() {
  static std::unique_ptr<Registry> registry;
  return registry;
}

Registry& Get() {
  if (!Instance()) Instance() = std::make_unique<Registry>();
  return *Instance();
}

// The master tables, in start-up order.
void LoadTables(Registry& r) {
  r.head->AddJsonData("GameData/HeadPrefabList");
  r.body->AddJsonData("GameData/BodyMaterialList");
  r.stage->AddJsonData("GameData/StageList");
  r.sliding->AddJsonData("GameData/SlidingList");
  r.npcName->AddJsonData("GameData/NPCNameList");
  r.parameter->AddJsonData("GameData/ParameterList");
}

// On the default record: the save file is read only when the game scene starts.
void GrantFirstUnlocks(Registry& r) {
  r.userData->UpdateUnlock();
}

}  // namespace

void ModelManager::initialize() {
  Instance() = std::make_unique<Registry>();
  Registry& r = *Instance();
  LoadTables(r);
  GrantFirstUnlocks(r);
}

void ModelManager::reset() {
  Instance().reset();
}
bool ModelManager::initialized() {
  return Instance() != nullptr;
}

GameSceneModel& ModelManager::GameSceneModel() {
  return *Get().gameScene;
}
UserDataModel& ModelManager::UserDataModel() {
  return *Get().userData;
}
IngameModel& ModelManager::IngameModel() {
  return *Get().ingame;
}
HeadPrefabModel& ModelManager::HeadPrefabModel() {
  return *Get().head;
}
BodyPrefabModel& ModelManager::BodyPrefabModel() {
  return *Get().body;
}
StageInfoModel& ModelManager::StageInfoModel() {
  return *Get().stage;
}
SlidingListModel& ModelManager::SlidingListModel() {
  return *Get().sliding;
}
NPCNameListModel& ModelManager::NPCNameListModel() {
  return *Get().npcName;
}
ParameterListModel& ModelManager::ParameterListModel() {
  return *Get().parameter;
}

/*
 * Owns one instance of each model listed here, in a registry kept inside the game context, and
 * lends them out by reference through static accessors. Start-up runs initialize, which clears the
 * context, attaches the world, builds the registry, then loads the tables and grants the first
 * unlocks. The accessors go through Get, which builds a registry if there is none, but only
 * initialize fills the tables. A reference taken from an accessor is good until the next
 * initialize or reset.
 */
#include "registry/model_manager.h"

#include "app/game_scene_model.h"
#include "audio/bgm_model.h"
#include "audio/se_model.h"
#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "data/npc_name_list_model.h"
#include "data/parameter_list_model.h"
#include "data/sliding_list_model.h"
#include "data/stage_info_model.h"
#include "data/table_model_json.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_character_model.h"
#include "race/ingame_disp_coin_model.h"
#include "race/ingame_effect_model.h"
#include "race/ingame_game_touch_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "race/ingame_stage_model.h"
#include "race/ingame_touch_model.h"
#include "registry/ingame_model.h"
#include "save/user_data_model.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "screens/ingame_evaluation_ui_model.h"
#include "screens/ingame_goal_ui_model.h"
#include "screens/ingame_loading_ui_model.h"
#include "screens/ingame_result_ui_model.h"
#include "screens/ingame_start_ui_model.h"
#include "screens/ingame_title_ui_model.h"
#include "screens/ingame_ui_characters_model.h"
#include "util/game_context.h"

namespace {

// Registry order: the order of construction.
struct Registry {
  // The scene (and with it every controller and view) goes first, while the models it uses
  // still exist.
  ~Registry() { gameScene.reset(); }
  // Declared first, so built first. By member order alone it would also be destroyed last, after
  // the models its scene uses, which is why the destructor body resets it by hand.
  std::unique_ptr<::GameSceneModel> gameScene = std::make_unique<::GameSceneModel>();
  std::unique_ptr<::BgmModel> bgm = std::make_unique<::BgmModel>();
  std::unique_ptr<::SeModel> se = std::make_unique<::SeModel>();
  std::unique_ptr<::UserDataModel> userData = std::make_unique<::UserDataModel>();
  std::unique_ptr<::IngameModel> ingame = std::make_unique<::IngameModel>();
  std::unique_ptr<::IngameTouchModel> touch = std::make_unique<::IngameTouchModel>();
  std::unique_ptr<::IngameGameTouchModel> gameTouch = std::make_unique<::IngameGameTouchModel>();
  std::unique_ptr<::IngameCameraModel> camera = std::make_unique<::IngameCameraModel>();
  // The player is held as the plain racer type. The goal order stores racers by pointer and the
  // race trace finds them by address, so this object must stay the same one for the whole race.
  std::unique_ptr<::IngameCharacterModel> ingamePlayer = std::make_unique<::IngameCharacterModel>();
  std::unique_ptr<::IngameNPCModel> ingameNPC = std::make_unique<::IngameNPCModel>();
  std::unique_ptr<::IngameEffectModel> ingameEffect = std::make_unique<::IngameEffectModel>();
  std::unique_ptr<::IngameStageModel> ingameStage = std::make_unique<::IngameStageModel>();
  std::unique_ptr<::IngameGoalModel> ingameGoal = std::make_unique<::IngameGoalModel>();
  std::unique_ptr<::IngameStartUIModel> startUI = std::make_unique<::IngameStartUIModel>();
  std::unique_ptr<::IngameGoalUIModel> goalUI = std::make_unique<::IngameGoalUIModel>();
  std::unique_ptr<::IngameResultUIModel> resultUI = std::make_unique<::IngameResultUIModel>();
  std::unique_ptr<::IngameTitleUIModel> titleUI = std::make_unique<::IngameTitleUIModel>();
  std::unique_ptr<::IngameUICharactersModel> uiCharacters =
      std::make_unique<::IngameUICharactersModel>();
  std::unique_ptr<::IngameLoadingUIModel> loadingUI = std::make_unique<::IngameLoadingUIModel>();
  std::unique_ptr<::IngameBonusStageUIModel> bonusStageUI =
      std::make_unique<::IngameBonusStageUIModel>();
  std::unique_ptr<::IngameEvaluationUIModel> evaluationUI =
      std::make_unique<::IngameEvaluationUIModel>();
  std::unique_ptr<::IngameDispCoinModel> ingameDispCoin = std::make_unique<::IngameDispCoinModel>();
  std::unique_ptr<::HeadPrefabModel> head = std::make_unique<::HeadPrefabModel>();
  std::unique_ptr<::BodyPrefabModel> body = std::make_unique<::BodyPrefabModel>();
  std::unique_ptr<::StageInfoModel> stage = std::make_unique<::StageInfoModel>();
  std::unique_ptr<::SlidingListModel> sliding = std::make_unique<::SlidingListModel>();
  std::unique_ptr<::NPCNameListModel> npcName = std::make_unique<::NPCNameListModel>();
  // Once the scene is gone the members are destroyed from the bottom up, this table first and bgm
  // last. A model's destructor may therefore use only models declared above it, so mind that when
  // moving or adding a member.
  std::unique_ptr<::ParameterListModel> parameter = std::make_unique<::ParameterListModel>();
};

// The registry is a part of the game context (util/game_context.h).
struct RegistryPart {
  std::unique_ptr<Registry> registry;
};

// Gives the slot itself, not the registry, so that initialize and Get can fill it. The slot may be
// empty, so test it before dereferencing.
std::unique_ptr<Registry>& Instance() {
  return GameContext::Part<RegistryPart>().registry;
}

// The slot is assigned only after the Registry is completely built. A model's constructor must
// therefore not call a ModelManager accessor: it would find the slot still empty and start
// building another registry, without end.
Registry& Get() {
  if (!Instance()) Instance() = std::make_unique<Registry>();
  return *Instance();
}

// The master tables, in start-up order.
void LoadTables(Registry& r) {
  // Each table goes into its own model, named by a path without a file extension.
  r.head->AddJsonData("GameData/HeadPrefabList");
  r.body->AddJsonData("GameData/BodyMaterialList");
  // The race trace looks a stage up in these rows to tell whether it is a bonus one.
  r.stage->AddJsonData("GameData/StageList");
  r.sliding->AddJsonData("GameData/SlidingList");
  r.npcName->AddJsonData("GameData/NPCNameList");
  r.parameter->AddJsonData("GameData/ParameterList");
  // The sound-effect table comes last: the player loads one clip per row afterwards.
  r.se->addSeData("GameData/SeList");
}

// On the default record: the save file is read only when the game scene starts.
void GrantFirstUnlocks(Registry& r) {
  r.userData->UpdateUnlock();
}

}  // namespace

// The order of the steps matters: the context is cleared before anything is put into it, and the
// registry is stored before it is filled, so model code that calls an accessor while loading
// reaches this registry and not a second one.
void ModelManager::initialize(engine::World* world) {
  GameContext::Reset();
  // A null world is allowed; the models are then built and loaded with none attached.
  if (world) GameContext::AttachWorld(*world);
  Instance() = std::make_unique<Registry>();
  Registry& r = *Instance();
  LoadTables(r);
  // Runs after LoadTables, so the unlock step finds the master tables already filled.
  GrantFirstUnlocks(r);
}

// Afterwards initialized is the question to ask first, since any accessor would quietly build a
// new registry with unfilled tables. The game's shutdown ends the current scene before it calls
// this.
void ModelManager::reset() {
  GameContext::Reset();
}
bool ModelManager::initialized() {
  // Find gives a pointer that can be null, so both cases count as not initialized: no registry
  // part in the context, and a part whose slot is still empty. Going through Get here would create
  // the very registry being asked about.
  const RegistryPart* part = GameContext::Find<RegistryPart>();
  return part && part->registry;
}

// In this and the accessors below, the return type is looked up outside the class, so it names the
// model type even though the method has the same name.
GameSceneModel& ModelManager::GameSceneModel() {
  return *Get().gameScene;
}
BgmModel& ModelManager::BgmModel() {
  return *Get().bgm;
}
SeModel& ModelManager::SeModel() {
  return *Get().se;
}
// Right after initialize this is the default record with the first unlocks; the saved values
// arrive when the game scene starts.
UserDataModel& ModelManager::UserDataModel() {
  return *Get().userData;
}
IngameModel& ModelManager::IngameModel() {
  return *Get().ingame;
}
IngameTouchModel& ModelManager::IngameTouchModel() {
  return *Get().touch;
}
IngameGameTouchModel& ModelManager::IngameGameTouchModel() {
  return *Get().gameTouch;
}
IngameCameraModel& ModelManager::IngameCameraModel() {
  return *Get().camera;
}
// Returns the racer type that the NPC models can also be passed as, so code such as the race trace
// treats player and NPCs alike.
IngameCharacterModel& ModelManager::IngamePlayerModel() {
  return *Get().ingamePlayer;
}
IngameNPCModel& ModelManager::IngameNPCModel() {
  return *Get().ingameNPC;
}
IngameEffectModel& ModelManager::IngameEffectModel() {
  return *Get().ingameEffect;
}
IngameStageModel& ModelManager::IngameStageModel() {
  return *Get().ingameStage;
}
IngameGoalModel& ModelManager::IngameGoalModel() {
  return *Get().ingameGoal;
}
IngameStartUIModel& ModelManager::IngameStartUIModel() {
  return *Get().startUI;
}
IngameGoalUIModel& ModelManager::IngameGoalUIModel() {
  return *Get().goalUI;
}
IngameResultUIModel& ModelManager::IngameResultUIModel() {
  return *Get().resultUI;
}
IngameTitleUIModel& ModelManager::IngameTitleUIModel() {
  return *Get().titleUI;
}
IngameUICharactersModel& ModelManager::IngameUICharactersModel() {
  return *Get().uiCharacters;
}
IngameLoadingUIModel& ModelManager::IngameLoadingUIModel() {
  return *Get().loadingUI;
}
IngameBonusStageUIModel& ModelManager::IngameBonusStageUIModel() {
  return *Get().bonusStageUI;
}
IngameEvaluationUIModel& ModelManager::IngameEvaluationUIModel() {
  return *Get().evaluationUI;
}
IngameDispCoinModel& ModelManager::IngameDispCoinModel() {
  return *Get().ingameDispCoin;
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

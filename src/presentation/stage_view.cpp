/*
 * Builds a course from the stage table and reads its objects by name. After instantiation one walk
 * gathers the coins and another sets floor layers and copies marker positions into the racer
 * models. The course is held by handle and looked up at each use, so calls made without a course
 * do nothing. Coin calls run over the list that the first walk filled.
 */
#include "presentation/stage_view.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"
#include "race/ingame_character_model.h"
#include "race/ingame_effect_model.h"
#include "race/ingame_npc_model.h"
#include "race/ingame_npc_model_entity.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "save/user_data_model.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr int kStartMarkers = 5;
constexpr int kRacersPerMarker = 4;
// Racers sharing a marker stand this far apart along x, behind one another.
constexpr float kMarkerSpacing = 2;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool Has(const std::string& text, const char* keyword) {
  return text.find(keyword) != std::string::npos;
}

// The object and its active descendants, in hierarchy order.
void WalkActive(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  // An inactive object ends the walk for its whole subtree, so coins, floors and markers below it
  // are not read either.
  if (!object.activeInHierarchy()) return;
  visit(object);
  for (const auto& child : object.children()) WalkActive(*child, visit);
}

// 0 for "StartPos01" to 4 for "StartPos05", else -1.
int StartMarker(const std::string& name) {
  // The prefix fills nine characters and the marker digit is the tenth: "StartPos03" gives 2,
  // while "StartPos06" gives 5 and is turned down.
  if (name.size() != 10 || name.rfind("StartPos0", 0) != 0) return -1;
  const int marker = name[9] - '1';
  return marker >= 0 && marker < kStartMarkers ? marker : -1;
}

std::shared_ptr<engine::Template> LoadCourse(const std::string& path) {
  // The preloading cache serves the course when there is one; otherwise the template is loaded
  // directly.
  if (PreLoadResourceManager* cache = ResourceManager::preLoadResourceManager()) {
    return cache->Load(path);
  }
  return LoadGameTemplate(path);
}

}  // namespace

StageView::StageView(engine::World& world) : world_(world) {}

SceneObject* StageView::prefab() const {
  return engine::Resolve(world_, prefab_);
}

void StageView::create() {
  if (prefab()) return;
  const int stage = ModelManager::UserDataModel().GetNextStage();
  const StageInfoEntity* row = ModelManager::StageInfoModel().GetEntity(stage);
  if (!row) {
    engine::Log::Error("StageView: no stage " + std::to_string(stage) + " in the stage table");
    return;
  }
  std::shared_ptr<engine::Template> tmpl = LoadCourse(row->PrefabPath());
  SceneObject* root = tmpl ? engine::Instantiate(world_, tmpl.get()) : nullptr;
  if (!root) return;
  root->SetName(kStageName);
  // The root is placed before ReadCourse runs, because the marker positions are copied into the
  // racer models once and do not follow a later move of the course.
  root->transform().SetPosition(Vec3(0));
  prefab_ = root->handle();
  CollectCoins(*root);
  ReadCourse(*root);
}

void StageView::CollectCoins(SceneObject& root) {
  // Cleared first, so that a rebuilt course does not add to the coins of the one before.
  coinViews_.clear();
  WalkActive(root, [this](SceneObject& o) {
    const std::string n = Lower(o.name());
    if (Has(n, "coin") && Has(n, "prefab")) coinViews_.emplace_back(o);
  });
}

void StageView::ReadCourse(SceneObject& root) {
  WalkActive(root, [](SceneObject& o) {
    const std::string n = Lower(o.name());
    // Floors alone: the object's children keep their layers.
    if (Has(n, "floor") && !Has(n, "courseplate")) o.SetLayer(IngameCharacterModel::LAYER_FLOOR);
    // Unlike the floor and coin keywords, marker names are matched with their exact case.
    if (const int marker = StartMarker(o.name()); marker >= 0) {
      WriteStartPositions(marker, o.transform().position());
    }
    if (o.name() == "GoalPos01") WriteGoalPosition(o.transform().position());
  });
}

void StageView::WriteStartPositions(int marker, const Vec3& at) {
  // Marker 1 takes the player, then NPCs 4, 9 and 14; marker m > 1 takes NPCs m - 2, m + 3,
  // m + 8 and m + 13. NPC 19 gets no start position from the course.
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  for (int k = 0; k < kRacersPerMarker; ++k) {
    // For "StartPos03", marker is 2: k = 0 gives NPC 1 on the marker itself and k = 1 gives NPC 2
    // - 1 + 5 = 6, two units further along x. The only negative result is marker 0 with k = 0,
    // which stands for the player.
    const int npc = marker == 0 ? kStartMarkers * k - 1 : marker - 1 + kStartMarkers * k;
    const Vec3 pos = at + Vec3(kMarkerSpacing * k, 0, 0);
    if (npc < 0) {
      ModelManager::IngamePlayerModel().RestartPos = pos;
    } else {
      npcs.GetNPCModel(npc).RestartPos = pos;
    }
  }
}

void StageView::WriteGoalPosition(const Vec3& at) {
  IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  // The move target starts out at the goal too, for the player here and for the NPCs below.
  player.GoalPos = player.MoveTargetPos = at;
  ModelManager::IngameNPCModel().CallAction([&at](IngameNPCModelEntity& npc) {
    npc.GoalPos = at;
    npc.MoveTargetPos = at;
  });
}

void StageView::delete_() {
  if (SceneObject* root = prefab()) engine::Destroy(world_, root);
  // The object itself lasts until the end of the frame, but with the handle emptied now create can
  // already build the next course. The coin views go too, as their objects are being destroyed.
  prefab_ = {};
  coinViews_.clear();
}

void StageView::setActive(bool active) {
  if (SceneObject* root = prefab()) root->SetActive(active);
}

void StageView::setParent(SceneObject* parent) {
  SceneObject* root = prefab();
  if (root && parent) root->SetParent(parent, true);
}

void StageView::Startup() {
  for (CoinView& coin : coinViews_) coin.Startup();
}

void StageView::Update() {
  for (CoinView& coin : coinViews_) coin.Update();
}

void StageView::GetCoin(const SceneObject& coin) {
  for (CoinView& view : coinViews_) {
    SceneObject* object = view.Coin();
    // Coins are matched by object identity, not by name, so coins with equal names stay apart.
    if (object != &coin) continue;
    view.SetTrigger("GetCoin");
    ModelManager::IngameEffectModel().ExecGetCoinEffect(object->transform().position());
  }
}

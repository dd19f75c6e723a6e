/*
 * Assembles a racer from the root and body templates, caches its parts and forwards each request
 * to the object or component concerned. Create has to run first, because it fills the pointers the
 * other methods use; a null part is skipped. The root and body are held as handles and resolved on
 * each use, while the parts are plain pointers into the built objects. Delete therefore clears
 * them through ForgetParts before it destroys the root. Changing the mask or tights ends in
 * SetShadowActive, which gathers the renderers afresh.
 */
#include "presentation/character_view.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "presentation/nav_mesh_dir_component.h"
#include "presentation/player_component.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "util/string_util.h"

namespace {

constexpr const char* kMaskNode = "MaskNode_Neck";
constexpr const char* kFlagsPath = "CharacterName_UIPrefab/Canvas/Icon_Flags_UIPrefab/Canvas/Flags";
constexpr const char* kRankLabels[5] = {"Canvas/1st", "Canvas/2nd", "Canvas/3rd", "Canvas/4th",
                                        "Canvas/5th"};

// Templates come through the game's cache when it exists (the running game); tests that build
// views without the boot read them directly.
std::shared_ptr<engine::Template> LoadCached(const std::string& path) {
  if (PreLoadResourceManager* cache = ResourceManager::preLoadResourceManager()) {
    return cache->Load(path);
  }
  return LoadGameTemplate(path);
}

std::string Lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The first active object named `name` below `root`, depth first in hierarchy order.
engine::SceneObject* FindActiveDescendant(engine::SceneObject& root, const std::string& name) {
  for (const auto& child : root.children()) {
    // An inactive or dying child is skipped together with everything below it, so a node under it
    // is not found even if that node is itself active.
    if (!child->activeSelf() || child->isDestroying()) continue;
    if (child->name() == name) return child.get();
    if (engine::SceneObject* found = FindActiveDescendant(*child, name)) return found;
  }
  return nullptr;
}

void Show(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// The racer's solid collider: the first collider on its root that is not a trigger.
engine::Collider* SolidCollider(engine::SceneObject& root) {
  for (const auto& component : root.components()) {
    auto* c = dynamic_cast<engine::Collider*>(component.get());
    if (c && !c->isTrigger()) return c;
  }
  return nullptr;
}

}  // namespace

CharacterView::CharacterView(engine::World& world) : world_(world) {}

CharacterView::~CharacterView() = default;

engine::SceneObject* CharacterView::player() const {
  return engine::Resolve(world_, _player);
}

engine::SceneObject* CharacterView::playerModel() const {
  return engine::Resolve(world_, _playerModel);
}

engine::SceneObject* CharacterView::FindPart(engine::SceneObject& root,
                                             const std::string& path) const {
  engine::SceneObject* part = root.Find(path);
  if (!part)
    engine::Log::Error("Racer template \"" + std::string(PLAYER_PATH) + "\" has no \"" + path +
                       "\"");
  return part;
}

// The order of the steps matters. The body is attached before CollectRenderers, so its renderers
// are gathered with the root's. FindEffects and FindLabels set the objects that DispOffGoalEffect
// and DispOffGoalRank hide, and _PlayerComponent is set before BindBody hangs its callbacks on it.
void CharacterView::Create(IngameCharacterModel& model) {
  auto playerTemplate = LoadCached(PLAYER_PATH);
  auto modelTemplate = LoadCached(PLAYER_MODEL_PATH);
  engine::SceneObject* root = engine::Instantiate(world_, playerTemplate.get());
  if (!root) return;  // the loader has said why
  root->SetName("Player");
  root->transform().SetPosition(engine::Vec3(0));
  root->transform().SetRotation(engine::Quat(1, 0, 0, 0));
  _player = root->handle();

  if (engine::SceneObject* body = engine::Instantiate(world_, modelTemplate.get())) {
    body->SetName("PlayerModel");
    body->transform().SetPosition(engine::Vec3(0));
    // Root and body both stand at the world origin here, and the root is unrotated, so keeping the
    // world placement leaves the body at local position zero.
    body->SetParent(root, true);
    _playerModel = body->handle();
    BindAnimator(*body);
  }
  FindEffects(*root);
  _PlayerComponent = root->GetComponent<PlayerComponent>();
  if (_PlayerComponent) {
    _PlayerComponent->SetModel(&model);
  } else {
    engine::Log::Error("Racer template \"" + std::string(PLAYER_PATH) +
                       "\" has no PlayerComponent");
  }
  CollectRenderers();
  FindLabels(*root);
  DispOffGoalRank();
  DispOffGoalEffect();
  collider = SolidCollider(*root);
  BindBody(model);
  FindNamePlate(*root);
  // The trigger sphere and the navigation component sit on the same child, so a template without
  // it loses both SetTriggerColliderRadius and the path operations.
  if (engine::SceneObject* nav = FindPart(*root, "GameObject")) {
    sphereCollider = nav->GetComponent<engine::SphereCollider>();
    navMeshDirComponent = nav->GetComponent<NavMeshDirComponent>();
  }
}

void CharacterView::FindLabels(engine::SceneObject& root) {
  goalRankRoot = FindPart(root, "GoalDisp_UIPrefab");
  for (int i = 0; i < 5; ++i) {
    // Without the holder the five lookups are skipped, so a single error names the holder instead
    // of six errors naming each path.
    goalRank[i] = goalRankRoot ? FindPart(*goalRankRoot, kRankLabels[i]) : nullptr;
  }
  arrowTop = FindPart(root, "PlayerArrow_UIPrefab");
  Show(arrowTop, false);
  // Searches below arrowTop, so it has to come after the lookup that sets it.
  FindGauge();
}

void CharacterView::FindNamePlate(engine::SceneObject& root) {
  nameTextTop = FindPart(root, "CharacterName_UIPrefab");
  // Looks for the text below nameTextTop, which must be set by now.
  FindNameText();
  newCommerTop = FindPart(root, "NewChallenger_UIPrefab");
  Show(newCommerTop, false);
  // Emptied first so that a repeated Create does not append a second set and shift the indices.
  flags.clear();
  engine::SceneObject* holder = FindPart(root, kFlagsPath);
  for (int k = 1; k <= FLAG_COUNT && holder; ++k) {
    const std::string name = StringUtil::Format("Image_Flag_{0:000}", {k});
    engine::SceneObject* flag = holder->Find(name);
    if (!flag)
      engine::Log::Error("Racer template \"" + std::string(PLAYER_PATH) + "\" has no \"" +
                         std::string(kFlagsPath) + "/" + name + "\"");
    // A missing image is stored as null to keep the positions fixed: flags[k - 1] belongs to image
    // k. If image 3 is absent, flags[2] is null and image 4 still sits at flags[3], where
    // SetActiveFlagID expects it.
    flags.push_back(flag);
  }
}

void CharacterView::BindBody(IngameCharacterModel& model) {
  if (!_PlayerComponent) return;
  // The callbacks keep this bare pointer and do not own the model, so the model has to outlive
  // their last call.
  IngameCharacterModel* m = &model;
  _PlayerComponent->DelegateUpdateRigidbody = [m](engine::Rigidbody& body) {
    // Speed is the length of the full velocity, vertical part included: a velocity of (3, 0, 4)
    // gives 5, and falling counts as speed too.
    m->Speed = glm::length(body.velocity());
    m->CurrentPos = body.position();
  };
  _PlayerComponent->DelegateUpdateRaycastHits = [m](const engine::Vec3& p) {
    m->UpdateRaycastHits(p);
  };
}

// Drops the cached parts and the body handle but not _player, which Delete resets itself. The
// shadow flag also keeps its value.
void CharacterView::ForgetParts() {
  _playerModel = {};
  _PlayerComponent = nullptr;
  _Animator = nullptr;
  _AnimatorController.reset();
  _RunEffect = _SlidingEffect = _GoalEffect = _VictoryEffect = nullptr;
  goalEffectObject_ = victoryEffectObject_ = nullptr;
  allMeshs.clear();
  allSkinMeshs.clear();
  goalRankRoot = arrowTop = nameTextTop = newCommerTop = nullptr;
  std::fill(std::begin(goalRank), std::end(goalRank), nullptr);
  chargeSlider = nullptr;
  chargeColorImage = nullptr;
  collider = nullptr;
  sphereCollider = nullptr;
  nameText = nullptr;
  flags.clear();
  navMeshDirComponent = nullptr;
}

void CharacterView::Delete() {
  engine::SceneObject* root = player();
  // A second Delete, or one without a Create, ends here because the handle resolves to nothing.
  if (!root) return;
  // The body lets go of its model before the objects go at the end of the frame.
  if (_PlayerComponent) _PlayerComponent->SetModel(nullptr);
  ForgetParts();
  // Hidden at once, since the objects themselves stay until the end of the frame.
  root->SetActive(false);
  engine::Destroy(world_, root);
  _player = {};
}

// Hides the goal rank and goal effect only; the victory effect keeps whatever state it has.
void CharacterView::Startup() {
  if (_PlayerComponent) _PlayerComponent->Startup();
  if (collider) collider->SetEnabled(true);
  DispOffGoalRank();
  DispOffGoalEffect();
}

void CharacterView::SetActive(bool active) {
  Show(player(), active);
}

void CharacterView::SetParent(engine::SceneObject* parent) {
  // A null parent is ignored, so this call cannot detach the racer from its present parent.
  if (engine::SceneObject* root = player(); root && parent) root->SetParent(parent, true);
}

void CharacterView::SetDelegateOnCollisionEnter(
    std::function<void(const engine::Collision&)> callback) {
  // Without a PlayerComponent the callback is dropped, not kept for later. It has to be set after
  // Create, and set again when the racer is deleted and rebuilt, because the component is then a
  // new one. The other delegate setters follow the same rule.
  if (_PlayerComponent) _PlayerComponent->DelegateOnCollisionEnter = std::move(callback);
}

void CharacterView::SetDelegateOnTriggerEnter(std::function<void(engine::Collider&)> callback) {
  if (_PlayerComponent) _PlayerComponent->DelegateOnTriggerEnter = std::move(callback);
}

void CharacterView::SetModelPos(const engine::Vec3& position) {
  if (engine::SceneObject* body = playerModel()) body->transform().SetPosition(position);
}

void CharacterView::SetModelRot(const engine::Quat& rotation) {
  if (engine::SceneObject* body = playerModel()) body->transform().SetLocalRotation(rotation);
}

// Searched anew on each call. The result is null when the node, or an object between it and the
// body, is inactive.
engine::SceneObject* CharacterView::maskNode() const {
  engine::SceneObject* body = playerModel();
  return body ? FindActiveDescendant(*body, kMaskNode) : nullptr;
}

void CharacterView::ChangeHead(int headId) {
  const HeadPrefabEntity* head = ModelManager::HeadPrefabModel().GetEntity(headId);
  // An unknown id returns before anything is touched, so mask and shadows stay as they are.
  if (!head) {
    engine::Log::Error("No mask with id " + std::to_string(headId) + ": the racer keeps its mask");
    return;
  }
  if (engine::SceneObject* neck = maskNode()) {
    // Loaded before the old mask goes, so a mask that does not load leaves the racer as it was.
    auto tmpl = engine::LoadTemplate(world_, head->FbxPath());
    if (tmpl) {
      // The old children are hidden as well as destroyed, because they would otherwise be drawn
      // beside the new mask until the frame ends. The new mask is added after the loop, so it is
      // not among the children removed.
      for (const auto& child : neck->children()) {
        child->SetActive(false);
        engine::Destroy(world_, child.get());
      }
      engine::Instantiate(world_, tmpl.get(), neck);
    }
  }
  // The new mask's renderers were not there at the last collection, so the stored shadow setting
  // is applied once more to reach them.
  SetShadowActive(shadow);
}

void CharacterView::ChangeBodyMaterial(int bodyId) {
  const BodyPrefabEntity* body = ModelManager::BodyPrefabModel().GetEntity(bodyId);
  if (!body) {
    engine::Log::Error("No tights with id " + std::to_string(bodyId) +
                       ": the racer keeps its tights");
    return;
  }
  if (engine::SceneObject* model = playerModel()) {
    for (const auto& child : model->children()) {
      // Case is ignored, and each matching direct child gets the material: "Body_01" becomes
      // "body_01", which contains "body". Parts deeper in the hierarchy are not looked at.
      if (Lower(child->name()).find("body") != std::string::npos) {
        ApplyBodyMaterial(*child, body->MaterialPath());
      }
    }
  }
  SetShadowActive(shadow);
}

engine::Rigidbody* CharacterView::GetRigidbody() const {
  return _PlayerComponent ? _PlayerComponent->GetRigidbody() : nullptr;
}

void CharacterView::DispOnGoalRank(int rank) {
  Show(goalRankRoot, true);
  // The rank is zero-based and matches the order of kRankLabels: rank 2 shows "Canvas/3rd" and
  // hides the other four.
  for (int i = 0; i < 5; ++i) Show(goalRank[i], i == rank);
}

void CharacterView::DispOffGoalRank() {
  Show(goalRankRoot, false);
}

void CharacterView::SetIsKinematic(bool isKinematic) {
  if (_PlayerComponent) _PlayerComponent->SetIsKinematic(isKinematic);
}

void CharacterView::SetActiveCollide(bool active) {
  if (collider) collider->SetEnabled(active);
}

// The path is reset after the racer has its new position. SetTransformLocalPos leaves the path
// alone, so a caller that needs a fresh one there has to call ResetNavMeshPath.
void CharacterView::SetTransformPos(const engine::Vec3& position) {
  if (_PlayerComponent) _PlayerComponent->SetTransformPos(position);
  ResetNavMeshPath();
}

void CharacterView::SetTransformRot(float yawDegrees) {
  if (_PlayerComponent) _PlayerComponent->SetTransformRot(engine::Yaw(yawDegrees));
}

void CharacterView::SetTransformLocalPos(const engine::Vec3& position) {
  if (_PlayerComponent) _PlayerComponent->SetTransformLocalPos(position);
}

void CharacterView::SetTransformLocalRot(const engine::Quat& rotation) {
  if (_PlayerComponent) _PlayerComponent->SetTransformLocalRot(rotation);
}

void CharacterView::SetActiveArrow(bool active) {
  Show(arrowTop, active);
}

void CharacterView::SetLayer(int layer) {
  if (engine::SceneObject* root = player()) root->SetLayer(layer);
}

void CharacterView::SetTriggerColliderRadius(float radius) {
  if (sphereCollider) sphereCollider->SetRadius(radius);
}

void CharacterView::SetActiveNameText(bool active) {
  Show(nameTextTop, active);
}

void CharacterView::SetActiveFlagID(int flagId) {
  // Index 0 holds image 1, so flagId 3 shows flags[2]. An id that matches no image, such as 0,
  // hides them all.
  for (size_t i = 0; i < flags.size(); ++i) Show(flags[i], static_cast<int>(i) + 1 == flagId);
}

void CharacterView::SetDelegateNavMeshDir(std::function<void(const engine::Vec3&)> callback) {
  if (navMeshDirComponent) navMeshDirComponent->DelegateNavMeshDir = std::move(callback);
}

void CharacterView::SetDelegateGetTargetPos(std::function<engine::Vec3()> callback) {
  if (navMeshDirComponent) navMeshDirComponent->DelegateGetTargetPos = std::move(callback);
}

void CharacterView::ResetNavMeshPath() {
  if (navMeshDirComponent) navMeshDirComponent->ResetPath();
}

// Local to the body's parent, unlike SetModelPos, which takes a world position.
void CharacterView::SetPlayerModelPos(const engine::Vec3& position) {
  if (engine::SceneObject* body = playerModel()) body->transform().SetLocalPosition(position);
}

void CharacterView::SetPlayerModelRot(const engine::Vec3& eulerDegrees) {
  if (engine::SceneObject* body = playerModel())
    body->transform().SetLocalEulerAngles(eulerDegrees);
}

void CharacterView::SetPlayerModelScale(const engine::Vec3& scale) {
  if (engine::SceneObject* body = playerModel()) body->transform().SetLocalScale(scale);
}

engine::Vec3 CharacterView::GetPahtPos(const engine::Vec3& position, float distance) {
  // Without the navigation component the caller gets its own position back, which amounts to a
  // path that leads nowhere.
  return navMeshDirComponent ? navMeshDirComponent->GetPahtPos(position, distance) : position;
}

void CharacterView::SetActiveNewCommer(bool active) {
  Show(newCommerTop, active);
}

void CharacterView::SetLabelsBelowFeet() {
  // Both heights are local to each label's parent. The badge, at -0.56, hangs 0.26 lower than the
  // name plate at -0.3, so the two do not share one height.
  if (nameTextTop) nameTextTop->transform().SetLocalPosition({0, -0.3f, 0});
  if (newCommerTop) newCommerTop->transform().SetLocalPosition({0, -0.56f, 0});
}

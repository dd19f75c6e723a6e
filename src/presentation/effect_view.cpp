/*
 * Turns a particle template into one scene object that can be moved and replayed. The object is
 * held as a handle that prefab() resolves again at each use, so calls made once it is gone do
 * nothing. The raw pointers in _effects are followed here only after that lookup succeeds. create
 * comes first; then SetPos and PlayEffect serve each showing, and IsAliveEffect tells when it has
 * run out.
 */
#include "presentation/effect_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"
#include "engine/fx/particle_system.h"
#include "registry/resource_manager.h"

namespace {

std::shared_ptr<engine::Template> LoadEffect(const std::string& path) {
  if (PreLoadResourceManager* cache = ResourceManager::preLoadResourceManager()) {
    return cache->Load(path);
  }
  return LoadGameTemplate(path);
}

}  // namespace

void EffectView::create(engine::World& world, const std::string& path) {
  // Must run before world_ changes, because the old object's handle is resolved in the old world.
  // It lets create be called again without leaving the earlier effect behind.
  delete_();
  world_ = &world;
  std::shared_ptr<engine::Template> tmpl = LoadEffect(path);
  engine::SceneObject* root = tmpl ? engine::Instantiate(world, tmpl.get()) : nullptr;
  // A template that fails to load leaves the view empty, and its other calls then do nothing.
  if (!root) return;
  root->transform().SetPosition(engine::Vec3(0));
  _prefab = root->handle();
  root->GetComponentsInChildren(_effects);
  for (engine::ParticleSystem* effect : _effects) {
    // A looping system would not run out by itself, and IsAliveEffect would keep reporting it as
    // playing.
    effect->SetLooping(false);
    effect->Stop(false);
  }
}

engine::SceneObject* EffectView::prefab() const {
  return world_ ? engine::Resolve(*world_, _prefab) : nullptr;
}

void EffectView::delete_() {
  if (engine::SceneObject* root = prefab()) engine::Destroy(*world_, root);
  _prefab = {};
  _effects.clear();
}

void EffectView::PlayEffect() {
  engine::SceneObject* root = prefab();
  if (!root) return;
  // StopEffect leaves the root inactive, so it is shown again before its systems start.
  root->SetActive(true);
  for (engine::ParticleSystem* effect : _effects) effect->Play(false);
}

void EffectView::StopEffect() {
  engine::SceneObject* root = prefab();
  if (!root) return;
  for (engine::ParticleSystem* effect : _effects) effect->Stop(false);
  root->SetActive(false);
}

void EffectView::SetPos(const engine::Vec3& pos) {
  if (engine::SceneObject* root = prefab()) root->transform().SetPosition(pos);
}

bool EffectView::IsAliveEffect() const {
  if (!prefab()) return false;
  for (const engine::ParticleSystem* effect : _effects) {
    if (effect->IsAlive(true)) return true;
  }
  return false;
}

void EffectView::setActive(bool active) {
  if (engine::SceneObject* root = prefab()) root->SetActive(active);
}

void EffectView::setParent(engine::SceneObject* parent) {
  engine::SceneObject* root = prefab();
  if (root && parent) root->SetParent(parent, true);
}

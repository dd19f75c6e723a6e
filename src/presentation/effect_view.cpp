#include "presentation/effect_view.h"

#include "app/resource_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

#if __has_include("engine/fx/particle_system.h")
#include "engine/fx/particle_system.h"
#define SLIDERUN_HAS_PARTICLES 1
#endif

namespace {

std::shared_ptr<engine::Template> LoadEffect(const std::string& path) {
  if (PreLoadResourceManager* cache = ResourceManager::preLoadResourceManager()) {
    return cache->Load(path);
  }
  return engine::Resources::Load<engine::Template>(path);
}

}  // namespace

void EffectView::create(engine::World& world, const std::string& path) {
  delete_();
  world_ = &world;
  std::shared_ptr<engine::Template> tmpl = LoadEffect(path);
  engine::SceneObject* root = tmpl ? world.Instantiate(tmpl.get()) : nullptr;
  if (!root) return;
  root->transform().SetPosition(engine::Vec3(0));
  _prefab = root->handle();
#ifdef SLIDERUN_HAS_PARTICLES
  root->GetComponentsInChildren(_effects);
  for (engine::ParticleSystem* effect : _effects) {
    effect->SetLooping(false);
    effect->Stop(false);
  }
#endif
}

engine::SceneObject* EffectView::prefab() const {
  return world_ ? world_->Resolve(_prefab) : nullptr;
}

void EffectView::delete_() {
  if (engine::SceneObject* root = prefab()) world_->Destroy(root);
  _prefab = {};
  _effects.clear();
}

void EffectView::PlayEffect() {
  engine::SceneObject* root = prefab();
  if (!root) return;
  root->SetActive(true);
#ifdef SLIDERUN_HAS_PARTICLES
  for (engine::ParticleSystem* effect : _effects) effect->Play(false);
#endif
}

void EffectView::StopEffect() {
  engine::SceneObject* root = prefab();
  if (!root) return;
#ifdef SLIDERUN_HAS_PARTICLES
  for (engine::ParticleSystem* effect : _effects) effect->Stop(false);
#endif
  root->SetActive(false);
}

void EffectView::SetPos(const engine::Vec3& pos) {
  if (engine::SceneObject* root = prefab()) root->transform().SetPosition(pos);
}

bool EffectView::IsAliveEffect() const {
  if (!prefab()) return false;
#ifdef SLIDERUN_HAS_PARTICLES
  for (const engine::ParticleSystem* effect : _effects) {
    if (effect->IsAlive(true)) return true;
  }
#endif
  return false;
}

void EffectView::setActive(bool active) {
  if (engine::SceneObject* root = prefab()) root->SetActive(active);
}

void EffectView::setParent(engine::SceneObject* parent) {
  engine::SceneObject* root = prefab();
  if (root && parent) root->SetParent(parent, true);
}

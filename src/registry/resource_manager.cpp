/*
 * Loads templates by path and keeps them in a map held by the game context; initialize must run
 * before preLoadResourceManager returns anything but null.
 */
#include "registry/resource_manager.h"

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "util/game_context.h"

std::shared_ptr<engine::Template> LoadGameTemplate(const std::string& path) {
  if (engine::World* world = GameContext::world()) return engine::LoadTemplate(*world, path);
  return engine::Resources::Load<engine::Template>(path);
}

std::shared_ptr<engine::Template> PreLoadResourceManager::Load(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  auto loaded = LoadGameTemplate(path);
  cache_.emplace(path, loaded);
  return loaded;
}

void PreLoadResourceManager::preLoadAssets() {
  for (const char* path :
       {"Prefab/Player/Player", "Prefab/UI/Title_UIPrefab", "Prefab/UI/ChangePopup_UIPrefab",
        "Prefab/UI/Result_UIPrefab", "Prefab/UI/GetPopup_UIPrefab"}) {
    Load(path);
  }
}

void PreLoadResourceManager::delete_() {
  // Drops only the cache's own references; a template still held through a caller's shared_ptr
  // stays alive.
  cache_.clear();
}

void ResourceManager::initialize() {
  // Calling this again destroys the previous cache, so a pointer from preLoadResourceManager must
  // not be kept across it.
  Cache() = std::make_unique<PreLoadResourceManager>();
}

namespace {

// A part of the game context.
struct CachePart {
  std::unique_ptr<PreLoadResourceManager> cache;
};

}  // namespace

std::unique_ptr<PreLoadResourceManager>& ResourceManager::Cache() {
  return GameContext::Part<CachePart>().cache;
}

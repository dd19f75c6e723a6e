/*
 * Turns resource paths into shared materials, with one cache per World. LoadMaterial answers from
 * the cache or calls LoadUncached, which either loads the model named before a '#' and picks up
 * what that registered, or parses a JSON file through MaterialFile and Material::FromJson. A path
 * that fails gets a magenta fallback, cached like any other result, so later requests neither
 * retry the load nor repeat its error.
 */
#include "engine/render/material.h"

#include <atomic>
#include <map>

#include "engine/core/asset_caches.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/render/model.h"

namespace engine {
namespace {

// Counting starts at 1, so 0 is not an id handed out here. The atomic increment keeps ids distinct
// when materials are made on several threads.
uint64_t NextMaterialId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// A World's materials (World::assets), by resource path.
struct MaterialCache {
  // std::less<> lets find take a string_view without building a std::string first.
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
};

std::map<std::string, std::shared_ptr<Material>, std::less<>>& MaterialsOf(World& world) {
  return AssetsOf(world).Get<MaterialCache>().materials;
}

const ColorRGBA kMagenta{1, 0, 1, 1};

// Makes a new object per call, so each failed path has its own id and its own path for messages.
std::shared_ptr<Material> MakeFallback(std::string_view path) {
  auto material = std::make_shared<Material>();
  material->path = std::string(path);
  material->color = kMagenta;
  material->rim = 0;
  material->fallback = true;
  return material;
}

struct MaterialFile : Asset {
  nlohmann::json json;
  static const std::vector<std::string>& Extensions() {
    static const std::vector<std::string> extensions{".json"};
    return extensions;
  }
  static std::shared_ptr<MaterialFile> FromBytes(std::string bytes, std::string_view path) {
    auto file = std::make_shared<MaterialFile>();
    // With exceptions turned off, parse reports bad text as a discarded value. Valid JSON that is
    // not an object is refused as well, because the readers look fields up by key.
    file->json = nlohmann::json::parse(bytes, nullptr, false);
    if (file->json.is_discarded() || !file->json.is_object()) {
      Log::Error("Material \"" + std::string(path) + "\": cannot parse");
      return nullptr;
    }
    return file;
  }
};

template <size_t N>
bool ReadFloats(const nlohmann::json& json, const char* key, float (&out)[N],
                std::string_view path) {
  auto it = json.find(key);
  if (it == json.end()) return false;
  // A four-number field also takes three: "color": [1, 0.4, 0.2] fills out[0..2] and leaves out[3]
  // at the caller's 1, so the colour stays opaque.
  const bool sizeOk = it->is_array() && (it->size() == N || (N == 4 && it->size() == 3));
  bool numbers = sizeOk;
  if (sizeOk) {
    for (const auto& v : *it) numbers = numbers && v.is_number();
  }
  if (!numbers) {
    Log::Error("Material \"" + std::string(path) + "\": " + key + ": expected " +
               std::to_string(N) + " numbers");
    return false;
  }
  // Nothing is written until every element has passed, so a rejected field leaves out as the
  // caller set it.
  for (size_t i = 0; i < it->size(); ++i) out[i] = (*it)[i].template get<float>();
  return true;
}

template <class T>
void ReadScalar(const nlohmann::json& json, const char* key, T& out, std::string_view path) {
  auto it = json.find(key);
  if (it == json.end()) return;
  // A bool field refuses 0 and 1, while a float field takes integers as well as fractions.
  const bool ok = std::is_same_v<T, bool> ? it->is_boolean() : it->is_number();
  if (!ok) {
    Log::Error("Material \"" + std::string(path) + "\": " + key + ": wrong type");
    return;
  }
  out = it->template get<T>();
}

std::shared_ptr<Material> LoadUncached(World& world, std::string_view path) {
  if (const size_t hash = path.find('#'); hash != std::string_view::npos) {
    // A model's material: loading the model registers its materials.
    LoadModel(world, path.substr(0, hash));
    auto& cache = MaterialsOf(world);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Log::Error("Material \"" + std::string(path) + "\": no such material in the model");
    return MakeFallback(path);
  }
  auto file = Resources::Load<MaterialFile>(path);
  if (!file) return MakeFallback(path);
  return Material::FromJson(world, file->json, path);
}

}  // namespace

Material::Material() : id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::FromJson(World& world, const nlohmann::json& json,
                                             std::string_view path) {
  auto m = std::make_shared<Material>();
  m->path = std::string(path);
  float color[4] = {1, 1, 1, 1};
  if (ReadFloats(json, "color", color, path)) m->color = {color[0], color[1], color[2], color[3]};
  float emission[3] = {0, 0, 0};
  if (ReadFloats(json, "emission", emission, path)) {
    m->emission = {emission[0], emission[1], emission[2]};
  }
  ReadScalar(json, "rim", m->rim, path);
  ReadScalar(json, "toon", m->toon, path);
  ReadScalar(json, "transparent", m->transparent, path);
  ReadScalar(json, "doubleSided", m->doubleSided, path);
  if (auto it = json.find("texture"); it != json.end()) {
    if (!it->is_string()) {
      Log::Error("Material \"" + std::string(path) + "\": texture: expected a resource path");
    } else {
      m->texturePath = it->get<std::string>();
      m->texture = LoadTexture(world, m->texturePath);
      if (!m->texture) {
        // LoadTexture named the texture; the surface shows it is missing.
        auto fallback = MakeFallback(path);
        // The fields already read into m are dropped; only the two paths carry over to the magenta
        // material.
        fallback->texturePath = m->texturePath;
        return fallback;
      }
    }
  }
  return m;
}

std::shared_ptr<Material> LoadMaterial(World& world, std::string_view path) {
  auto& cache = MaterialsOf(world);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto material = LoadUncached(world, path);
  // For a model's material this stores the pointer just found under the same key; for a fallback
  // it is what makes the failure stick.
  cache[std::string(path)] = material;
  return material;
}

std::shared_ptr<Material> FallbackMaterial() {
  static const auto fallback = MakeFallback("");
  return fallback;
}

std::shared_ptr<Material> DefaultMaterial() {
  // Built once per process and shared across Worlds, so a change made through the returned pointer
  // shows on everything that uses it.
  static const auto white = [] {
    auto m = std::make_shared<Material>();
    m->path = "(default)";
    return m;
  }();
  return white;
}

// Replaces an entry already under this path. Renderers holding the earlier pointer keep the old
// material until they ask again.
void RegisterMaterial(World& world, const std::string& path, std::shared_ptr<Material> material) {
  MaterialsOf(world)[path] = std::move(material);
}

}  // namespace engine

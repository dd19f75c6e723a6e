/*
 * Reads picture sizes and shares the results by path. A lookup in the cache falls through to the
 * resource loader on a miss, and FromBytes turns the file's bytes into a Sprite that holds only
 * width and height. The cache is one function-local map that lives until the program ends.
 */
#include "engine/ui/sprite.h"

#include <stb/stb_image.h>

#include <climits>
#include <map>

#include "engine/core/log.h"

namespace engine {

const std::vector<std::string>& Sprite::Extensions() {
  static const std::vector<std::string> kExtensions{".png"};
  return kExtensions;
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::string bytes, std::string_view path) {
  int w = 0, h = 0, channels = 0;
  // stb takes the length as an int, so larger buffers are refused before the cast. stbi_info reads
  // the size without decoding pixels.
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                             static_cast<int>(bytes.size()), &w, &h, &channels) ||
      w <= 0 || h <= 0) {
    Log::Error("ui: \"" + std::string(path) + "\" is not a PNG picture");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->width = w;
  sprite->height = h;
  return sprite;
}

namespace {
std::map<std::string, std::shared_ptr<const Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Sprite>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const Sprite> SpriteCache::Get(const std::string& path) {
  auto& cache = Cache();
  // Keyed by the resource root as well: tests point resources at other trees.
  const std::string key = Resources::Root() + "|" + path;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const Sprite> sprite = Resources::Load<Sprite>(path);
  if (!sprite) Log::Error("ui: sprite \"" + path + "\" does not load; its image stays empty");
  cache.emplace(key, sprite);
  return sprite;
}

void SpriteCache::Clear() {
  // Sprites already handed out stay alive through their own shared_ptr.
  Cache().clear();
}

}  // namespace engine

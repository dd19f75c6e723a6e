/*
 * Turns PNG bytes into a Sprite that holds just the picture's size, and keeps loaded sprites per
 * World. SpriteCache::Get looks in the World's cache first and loads through Resources on a miss.
 */
#include "engine/ui/sprite.h"

#include <map>

#include "engine/core/asset_caches.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/render/image_decode.h"

namespace engine {

const std::vector<std::string>& Sprite::Extensions() {
  static const std::vector<std::string> kExtensions{".png"};
  return kExtensions;
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::string bytes, std::string_view path) {
  // Reads the size without decoding the pixels; they are not kept here.
  const auto size = PeekImageSize(bytes);
  if (!size) {
    Log::Error("ui: \"" + std::string(path) + "\" is not a PNG picture");
    return nullptr;
  }
  // Refused on its header's claim, before anything decodes its pixels.
  if (size->width > kMaxResourceImageSide || size->height > kMaxResourceImageSide) {
    Log::Error("ui: \"" + std::string(path) + "\" is " + PixelSizeText(*size) + ", more than " +
               PixelSizeText({kMaxResourceImageSide, kMaxResourceImageSide}));
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->width = size->width;
  sprite->height = size->height;
  return sprite;
}

namespace {
// A null entry marks a path that failed to load, which differs from a path not asked for yet.
struct Sprites {
  std::map<std::string, std::shared_ptr<const Sprite>> byKey;
};
}  // namespace

std::shared_ptr<const Sprite> SpriteCache::Get(World& world, const std::string& path) {
  auto& cache = AssetsOf(world).Get<Sprites>().byKey;
  // Keyed by the resource root as well: tests point resources at other trees.
  const std::string key = Resources::Root() + "|" + path;
  // A hit may be null: a failed path returns here, with no second load and no second log line.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const Sprite> sprite = Resources::Load<Sprite>(path);
  if (!sprite) Log::Error("ui: sprite \"" + path + "\" does not load; its image stays empty");
  // Stored even when null, which is what keeps the error to one line per World, root and path.
  cache.emplace(key, sprite);
  return sprite;
}

}  // namespace engine

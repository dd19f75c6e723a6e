#pragma once
// A UI picture: a PNG by resource path ("UI/Common/Button_Yellow"). The UI needs its size (for
// 9-slice borders and the native size); the renderer uploads the pixels from the same path.
// A path that does not load is remembered, and logged once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace engine {

struct Sprite : Asset {
  int width = 0;
  int height = 0;
  static const std::vector<std::string>& Extensions();
  static std::shared_ptr<Sprite> FromBytes(std::string bytes, std::string_view path);
};

class World;

// A World's sprites (World::assets).
class SpriteCache {
 public:
  // Null (logged the first time for this path in `world`) when the sprite does not load.
  static std::shared_ptr<const Sprite> Get(World& world, const std::string& path);
};

}  // namespace engine

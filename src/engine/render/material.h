#pragma once
// Surface look of a renderer's sub-mesh, a JSON asset at any resource path:
//
//   { "color": [1, 0.4, 0.2, 1], "texture": "Texture/Characters/body001", "emission": [0, 0, 0],
//     "rim": 0.3, "toon": true, "transparent": false, "doubleSided": false }
//
// Every field is optional. "color" multiplies the texture; "rim" (0..1) brightens the silhouette;
// "toon" gives the soft two-tone light ramp (false: plain Lambert); "transparent" draws in the
// blended pass, sorted back to front, with the colour's alpha.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class World;

struct Material {
  Material();

  std::string path;  // resource path it came from, for messages
  ColorRGBA color{1, 1, 1, 1};
  std::string texturePath;
  std::shared_ptr<Texture> texture;  // null: untextured
  Vec3 emission{0, 0, 0};
  float rim = 0.3f;
  bool toon = true;
  bool transparent = false;
  bool doubleSided = false;
  // The magenta stand-in for a material or texture that did not load.
  bool fallback = false;
  // Unique for the process: draws with equal ids share state and batch together.
  uint64_t id() const { return id_; }

  // Reads the JSON fields above; a field of the wrong type logs and keeps its default.
  static std::shared_ptr<Material> FromJson(World& world, const nlohmann::json& json,
                                            std::string_view path);

 private:
  uint64_t id_;
};

// A material by resource path, loaded once per World (its assets) and shared. A missing or
// malformed material, or one whose texture does not load, gives a magenta material after one
// error line naming the path. "<model path>#<material name>" names a material inside a glTF model.
std::shared_ptr<Material> LoadMaterial(World& world, std::string_view path);
// The magenta stand-in, shared.
std::shared_ptr<Material> FallbackMaterial();
// Plain white, for renderers without a material list.
std::shared_ptr<Material> DefaultMaterial();
// Makes `material` the answer of LoadMaterial(world, path) (the glTF importer's materials).
void RegisterMaterial(World& world, const std::string& path, std::shared_ptr<Material> material);

}  // namespace engine

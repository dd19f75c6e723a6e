#pragma once
// Object templates: JSON descriptions of an object tree, instantiated by World::Instantiate.
//
//   { "name": "Player", "layer": 8, "active": true,
//     "transform": { "position": [0, 0, 0], "rotation": [0, -90, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "CapsuleCollider", "radius": 0.5 } ],
//     "children": [ { "name": "Body" },
//                   { "template": "Prefab/Player/Head", "name": "Head", "transform": {...} } ] }
//
// "rotation" is Euler degrees. A child with "template" builds that template in its place; the
// node's own name, layer, active and transform override the nested root's, and its components
// and children are added to it. A malformed field or unknown component is logged and skipped; a
// part past a limit (too deep, a template including itself, too many objects, settings nested too
// deep) is left out and the rest builds, with one line (once while the template's file stays as
// it is).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace engine {

class World;
class SceneObject;

struct Template : Asset {
  nlohmann::json root;
  static const std::vector<std::string>& Extensions();
  // An importer's template is made through `world`'s asset caches when one is given.
  static std::shared_ptr<Template> FromBytes(std::string bytes, std::string_view path,
                                             World* world = nullptr);

  // Another file kind that builds an object tree (a glTF model): files with one of `extensions`
  // whose bytes `accepts` are turned into a template by `import`. JSON templates come first.
  struct Importer {
    std::vector<std::string> extensions;
    std::function<bool(std::string_view bytes)> accepts;
    std::function<std::shared_ptr<Template>(std::string bytes, std::string_view path, World* world)>
        import;
  };
  static void RegisterImporter(Importer importer);
};

// A template by resource path, an imported one (a glTF model) through `world`'s caches; null
// (logged) when it is refused, missing or does not parse.
std::shared_ptr<Template> LoadTemplate(World& world, std::string_view path);

// Builds the tree without waking components (World::Instantiate does that once it is whole).
SceneObject* BuildFromTemplate(World& world, const Template& tmpl, SceneObject* parent);

}  // namespace engine

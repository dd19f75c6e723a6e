#pragma once
// What code that works in a World needs of it, without the World's definition: its clock, its
// draws, its asset caches, its objects by handle or path, and making and destroying objects.
// Each is the World member of the same name (world.h), which only the code that makes, runs or
// extends a World includes, so a change to the World's insides rebuilds that code alone.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class AssetCaches;
class Clock;
class Component;
class Random;
class SceneObject;
class World;
struct Template;

Clock& ClockOf(World& world);
Random& RandomOf(World& world);
AssetCaches& AssetsOf(World& world);

SceneObject* Resolve(const World& world, ObjectHandle handle);
SceneObject* Find(const World& world, std::string_view path);
const std::vector<std::unique_ptr<SceneObject>>& RootsOf(const World& world);
const std::vector<Component*>& Listed(const World& world, const std::type_info& kind);

SceneObject* CreateObject(World& world, std::string name, SceneObject* parent = nullptr);
SceneObject* Instantiate(World& world, std::string_view resourcePath,
                         SceneObject* parent = nullptr);
SceneObject* Instantiate(World& world, const Template* tmpl, SceneObject* parent = nullptr);
void Destroy(World& world, SceneObject* object);
void Destroy(World& world, ObjectHandle handle);
// Outside a frame only: teardown and tests.
void DestroyImmediate(World& world, SceneObject* object);

}  // namespace engine

/*
 * Puts the first objects into a world, in a fixed order: component types, boot object, touch
 * panel, then camera and light. The seed goes only to BootApp, and the drawing flag only changes
 * how a missing template is logged.
 */
#include "app/boot_scene.h"

#include <string>

#include "app/app_components.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"

namespace {

// The main camera and the sun every scene is drawn with.
constexpr const char* kSceneTemplates[] = {"Prefab/Scene/MainCamera",
                                           "Prefab/Scene/DirectionalLight"};

void PlaceCameraAndLight(engine::World& world, bool drawing) {
  for (const char* path : kSceneTemplates) {
    // The file is looked for first, so a missing template is skipped and the loop still places the
    // other.
    if (engine::Resources::FindFile(path, engine::Template::Extensions())) {
      engine::Instantiate(world, path);
    } else if (drawing) {
      engine::Log::Error(std::string("no scene template ") + path + ": the scene lacks it");
    } else {
      engine::Log::Info(std::string("no scene template ") + path);
    }
  }
}

}  // namespace

void PlaceBootObject(engine::World& world, uint32_t seed, bool drawing) {
  RegisterGameComponents();
  engine::SceneObject* boot = engine::CreateObject(world, "Boot");
  boot->AddComponent<BootApp>(seed);
  engine::Instantiate(world, "Prefab/UI/UITouchController");
  PlaceCameraAndLight(world, drawing);
}

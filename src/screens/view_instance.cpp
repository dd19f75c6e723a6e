/*
 * Holds one instantiated template by handle and resolves that handle on each access, so a
 * destroyed object reads as null instead of dangling. Lookups, activation and parenting all go
 * through root() and do nothing without an instance. The free functions add the shared canvas,
 * image, tap and purchase behaviour that screens build on.
 */
#include "screens/view_instance.h"

#include "audio/se_model.h"
#include "audio/vibrate_util.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "presentation/main_camera.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "save/user_data_model.h"

namespace screens {

bool ViewInstance::Create(engine::World& world, const std::string& path, const std::string& name) {
  // The previous instance goes first, so a failed load leaves the view empty, not showing old
  // content.
  Destroy();
  world_ = &world;
  path_ = path;
  std::shared_ptr<engine::Template> tmpl;
  if (PreLoadResourceManager* cache = ResourceManager::preLoadResourceManager()) {
    tmpl = cache->Load(path);
  }
  engine::SceneObject* instance = tmpl ? engine::Instantiate(world, tmpl.get()) : nullptr;
  if (!instance) {
    engine::Log::Error("ERROR cant load " + path);
    return false;
  }
  if (!name.empty()) instance->SetName(name);
  root_ = instance->handle();
  return true;
}

void ViewInstance::Destroy() {
  // root() is null while no World has been set, which keeps the dereference of world_ behind a
  // valid pointer.
  if (engine::SceneObject* object = root()) engine::Destroy(*world_, object);
  root_ = {};
}

engine::SceneObject* ViewInstance::root() const {
  return world_ ? engine::Resolve(*world_, root_) : nullptr;
}

engine::SceneObject* ViewInstance::Find(std::string_view path) const {
  engine::SceneObject* object = root();
  // A view without an instance returns null silently; only a path missing from a live instance is
  // logged.
  if (!object) return nullptr;
  if (path.empty()) return object;
  engine::SceneObject* found = object->Find(path);
  if (!found) ReportMissing(path, "object");
  return found;
}

void ViewInstance::ReportMissing(std::string_view path, std::string_view what) const {
  engine::Log::Error("ERROR " + std::string(what) + " not found: " + path_ + " / " +
                     std::string(path));
}

void ViewInstance::SetActive(bool active) const {
  // The qualifier is needed: inside the class the plain name finds the member, which takes no
  // object.
  screens::SetActive(root(), active);
}

void ViewInstance::SetParent(engine::SceneObject* parent) const {
  engine::SceneObject* object = root();
  // A null parent is ignored, so this cannot be used to detach the object.
  if (object && parent) object->SetParent(parent, true);
}

void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

void BindCanvasToMainCamera(const ViewInstance& view, std::string_view path, float planeDistance) {
  auto* canvas = view.Widget<engine::Canvas>(path);
  engine::SceneObject* root = view.root();
  if (!canvas || !root) return;
  canvas->SetRenderMode(engine::RenderMode::Camera);
  canvas->SetWorldCamera(MainCameraObject(root->world()));
  canvas->SetPlaneDistance(planeDistance);
}

bool ShowNamedImage(engine::SceneObject* group, const std::string& name) {
  if (!group) return false;
  std::vector<engine::Image*> images;
  group->GetComponentsInChildren(images, true);
  bool matched = false;
  for (engine::Image* image : images) {
    engine::SceneObject& object = image->gameObject();
    // An image on the group object itself is skipped, as hiding it would hide the whole group.
    // When no name matches, every image below ends up hidden and the result is false.
    if (&object == group) continue;
    const bool match = object.name() == name;
    object.SetActive(match);
    matched = matched || match;
  }
  return matched;
}

void PlayTapFeedback() {
  ModelManager::SeModel().playSE(SeModel::SENumber::TAP);
  VibrateUtil::UITap();
}

void OnTapped(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  // Replacing the listeners means that binding the same button again does not stack actions. An
  // empty action still gives the tap feedback.
  button->onClick().ReplaceListeners([action = std::move(action)] {
    PlayTapFeedback();
    if (action) action();
  });
}

bool SpendPoints(int price) {
  // A refused payment ends here without a sound, so callers must check the result before granting
  // anything.
  if (!ModelManager::UserDataModel().UseCoin(price)) return false;
  ModelManager::SeModel().playSE(SeModel::SENumber::PURCHASE);
  return true;
}

}  // namespace screens

/*
 * Holds the settings of a UI layer and derives from them where it is drawn and at what scale. The
 * canvas is registered with its world's UiSystem from OnEnable to OnDisable. Changes raise a
 * version number, so a reader can spot them by comparing one count.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/ui_settings.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Configure(const nlohmann::json& settings) {
  using ui_settings::kLayout;
  const SettingsReader read(settings);
  read.Read("renderMode", renderMode_,
            {{"overlay", RenderMode::Overlay},
             {"camera", RenderMode::Camera},
             {"world", RenderMode::World}});
  read.Read("planeDistance", planeDistance_, kLayout);
  read.Read("sortingOrder", sortingOrder_);
  // The lower bound of 1 keeps ScaleFactorFor from dividing by zero.
  read.Read("referenceResolution", referenceResolution_, Between(1, kLayout.max));
  read.Read("screenMatch", screenMatch_,
            {{"width", ScreenMatch::Width},
             {"height", ScreenMatch::Height},
             {"expand", ScreenMatch::Expand}});
  ++version_;
}

void Canvas::OnEnable() {
  UiSystem::Of(gameObject().world()).Register(this);
}
void Canvas::OnDisable() {
  UiSystem::Of(gameObject().world()).Unregister(this);
}

void Canvas::SetRenderMode(RenderMode mode) {
  if (renderMode_ != mode) renderMode_ = mode, ++version_;
}

SceneObject* Canvas::worldCamera() const {
  return Resolve(gameObject().world(), camera_);
}

void Canvas::SetWorldCamera(SceneObject* cameraObject) {
  camera_ = cameraObject ? cameraObject->handle() : ObjectHandle{};
  ++version_;
}

void Canvas::SetPlaneDistance(float distance) {
  if (planeDistance_ != distance) planeDistance_ = distance, ++version_;
}

bool Canvas::isScreenSpace() const {
  return renderMode_ != RenderMode::World;
}

float Canvas::effectivePlaneDistance() const {
  // The floor keeps a bound canvas inside the scene, since a distance of 0 means drawing over
  // everything.
  if (renderMode_ == RenderMode::Camera && worldCamera()) return std::max(planeDistance_, 0.01f);
  return 0;
}

bool Canvas::isRootCanvas() const {
  for (SceneObject* p = gameObject().parent(); p; p = p->parent()) {
    // A disabled canvas above does not count; the walk goes on past it.
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  }
  return true;
}

float Canvas::ScaleFactorFor(const Vec2& screen) const {
  const float sx = screen.x / referenceResolution_.x;
  const float sy = screen.y / referenceResolution_.y;
  switch (screenMatch_) {
    case ScreenMatch::Width:
      return sx;
    case ScreenMatch::Height:
      return sy;
    case ScreenMatch::Expand:
      break;
  }
  // With a 640 x 1136 reference, a 1280 x 1704 screen gives sx = 2 and sy = 1.5; taking 1.5 fits
  // both axes and leaves 320 pixels of spare width. The floor keeps the factor positive for an
  // empty screen.
  return std::max(std::min(sx, sy), 1e-4f);
}

const char* ToString(RenderMode mode) {
  switch (mode) {
    case RenderMode::Overlay:
      return "overlay";
    case RenderMode::Camera:
      return "camera";
    case RenderMode::World:
      return "world";
  }
  return "?";
}

}  // namespace engine

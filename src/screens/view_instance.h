#pragma once
// The scene object a screen view instantiated from its template, and the lookups every view makes
// in it. A child path the template lacks is logged once per lookup as an error naming the
// template and the path; the view then goes on without that widget.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace screens {

// Owns its instance until `Destroy`. A holder that goes first leaves the object to the World,
// which destroys what is left when it ends (the World may already be gone then: the holder never
// touches it on its way out).
class ViewInstance {
 public:
  ViewInstance() = default;
  ViewInstance(const ViewInstance&) = delete;
  ViewInstance& operator=(const ViewInstance&) = delete;

  // Instantiates `path` through the template cache, renamed when `name` is given. False (and an
  // error line) when the template does not load.
  bool Create(engine::World& world, const std::string& path, const std::string& name = "");
  // Destroys the instance; harmless without one.
  void Destroy();
  engine::SceneObject* root() const;
  bool exists() const { return root() != nullptr; }
  // A descendant by slash path ("" is the root itself); null and an error line when missing.
  engine::SceneObject* Find(std::string_view path) const;
  // The component T on the object at `path`; null and an error line when either is missing.
  template <class T>
  T* Widget(std::string_view path) const {
    engine::SceneObject* object = Find(path);
    if (!object) return nullptr;
    T* widget = object->GetComponent<T>();
    if (!widget) ReportMissing(path, "widget");
    return widget;
  }
  void SetActive(bool active) const;
  // Keeps the world placement.
  void SetParent(engine::SceneObject* parent) const;
  const std::string& templatePath() const { return path_; }

  void ReportMissing(std::string_view path, std::string_view what) const;

 private:
  engine::World* world_ = nullptr;
  engine::ObjectHandle root_;
  std::string path_;
};

// Null-safe show / hide.
void SetActive(engine::SceneObject* object, bool active);
// Binds the canvas at `path` below `root` to the main camera at a plane distance.
void BindCanvasToMainCamera(const ViewInstance& view, std::string_view path, float planeDistance);
// Shows the image below `group` whose object is named `name` (hidden ones included) and hides
// every other image there; true when one matched.
bool ShowNamedImage(engine::SceneObject* group, const std::string& name);
// What every button and toggle handler does first: SE TAP, then the tap vibration.
void PlayTapFeedback();
// Makes `action` the button's one click action, after the tap feedback; nothing without a button.
void OnTapped(engine::Button* button, std::function<void()> action);
// Pays `price` points from the save; when it could, the purchase sound plays.
bool SpendPoints(int price);

}  // namespace screens

#pragma once
// A widget of a screen (a scene object, or a component on one) held by its object's handle and
// looked up again at each use, so a view never keeps a pointer into an instance it has deleted:
// once the object is gone the reference reads as null, as the engine's handles do.
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"

namespace screens {

template <class T>
class WidgetRef {
 public:
  WidgetRef() = default;
  // Null stays null. Implicit, so `button = root.Widget<engine::Button>(path)` reads as before.
  WidgetRef(T* widget) {  // NOLINT(google-explicit-constructor)
    if (!widget) return;
    engine::SceneObject& object = ObjectOf(*widget);
    world_ = &object.world();
    object_ = object.handle();
  }

  // The widget now; null once its object is destroyed (from the call on, not only at the end of
  // the frame) or the component is gone.
  T* get() const {
    engine::SceneObject* object = world_ ? engine::Resolve(*world_, object_) : nullptr;
    if (!object || object->isDestroying()) return nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return object;
    } else {
      return object->GetComponent<T>();
    }
  }
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)
  T* operator->() const { return get(); }

 private:
  static engine::SceneObject& ObjectOf(T& widget) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return widget;
    } else {
      return widget.gameObject();
    }
  }

  engine::World* world_ = nullptr;
  engine::ObjectHandle object_;
};

}  // namespace screens

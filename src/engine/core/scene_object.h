#pragma once
// A node of the scene: name, active flag, physics layer, transform, children and components.
// Owned by its parent or, for a root, by the World. Destroy through World::Destroy (deferred to
// the end of the frame); keep an ObjectHandle for anything that may outlive the object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return world_; }
  ObjectHandle handle() const { return handle_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool activeSelf() const { return activeSelf_; }
  // Kept up to date as objects are shown, hidden and moved: every frame asks it of every
  // component.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Kept across scene loads (the frame object); only a marker in this engine.
  bool dontDestroyOnLoad = false;
  bool isDestroying() const { return destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  // Moves this object under `parent` (null: a root). With worldPositionStays the world placement
  // is kept, otherwise the local values are.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t index) const;
  // A descendant by slash-separated path of names relative to this object ("Canvas/Title/Start").
  SceneObject* Find(std::string_view path) const;
  // Path from the root, names joined by "/".
  std::string Path() const;

  // Creates a component by its C++ type; Awake runs now if the object is active in the
  // hierarchy, else at its first activation.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->Component::frameHooks_ = FrameHooks::Of<T>();
    Attach(std::move(component), "");
    return raw;
  }
  // Attaches a component made elsewhere (the registry, a template).
  Component* Attach(std::unique_ptr<Component> component, std::string typeName);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c)) out.push_back(t);
    }
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Removes a component at the end of the frame.
  void RemoveComponent(Component* component);

 private:
  friend class World;
  // A template, so that the flag is read where Component is complete (T's header brings it), not
  // here; T may be an interface a component also derives from.
  template <class Ptr>
  static bool IsLive(const Ptr& component) {
    return !component->destroyed_;
  }
  void PropagateActive(bool wasActive);
  // Recomputes activeInHierarchy for this object and its subtree.
  void RefreshActive();
  void WakeComponents();
  void MarkDestroying();
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

  World& world_;
  ObjectHandle handle_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

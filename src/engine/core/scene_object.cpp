/*
 * Keeps the scene tree: who owns whom, which objects are active, and which component hooks run
 * when that changes. SetActive and SetParent note the old state, let RefreshActive recompute the
 * cached flags of the subtree, then let PropagateActive run the hooks. A component is awoken once,
 * by Attach or by a later WakeComponents.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {
  handle_ = world_.RegisterObject(this);
}

SceneObject::~SceneObject() {
  // Children first, then our components: the reverse of how they were built.
  children_.clear();
  // All components are unregistered before the first is deleted, while their pointers are still
  // valid.
  for (auto& c : components_) world_.UnregisterComponent(c.get());
  components_.clear();
  world_.UnregisterObject(handle_);
}

void SceneObject::SetLayer(int layer) {
  // Layers run from 0 to 31; a layer of 40 is stored as 31.
  const int clamped = std::clamp(layer, 0, 31);
  if (clamped == layer_) return;
  layer_ = clamped;
  world_.NoteLayerChange();
}

void SceneObject::RefreshActive() {
  // Reads the parent's cached flag, so the parent must be refreshed first; the recursion goes top
  // down for that reason.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (activeInHierarchy_) world_.NoteStartable();
  for (auto& child : children_) child->RefreshActive();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  // Flags of the whole subtree settle before any hook runs, so a hook that asks about another
  // object in it gets the new state.
  RefreshActive();
  PropagateActive(wasActive);
}

// Calls OnEnable / OnDisable (and a first Awake) on the subtree whose running state changed.
void SceneObject::PropagateActive(bool wasActive) {
  const bool isActive = activeInHierarchy();
  if (wasActive == isActive) return;
  if (isActive) {
    WakeComponents();
  } else {
    for (auto& c : components_) {
      // A component that was never awoken had no OnEnable, so it gets no OnDisable.
      if (c->awoken_ && c->enabled_ && !c->destroyed_) c->OnDisable();
    }
  }
  for (auto& child : children_) {
    // A child switched off by itself was inactive before and stays so; its subtree has nothing to
    // be told.
    if (child->activeSelf_) child->PropagateActive(wasActive);
  }
}

void SceneObject::WakeComponents() {
  world_.NoteStartable();
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      // Set before the call, so an activation started inside Awake does not run Awake again.
      c->awoken_ = true;
      c->Awake();
    }
    // Asked after Awake, which may have disabled the component or hidden the object.
    if (c->enabled_ && activeInHierarchy()) c->OnEnable();
  }
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, std::string typeName) {
  Component* raw = component.get();
  raw->owner_ = this;
  raw->typeName_ = std::move(typeName);
  components_.push_back(std::move(component));
  world_.RegisterComponent(raw);
  world_.NoteStartable();
  // While the World is building, awoken_ stays false and the hooks are left to a later
  // WakeComponents.
  if (activeInHierarchy() && !world_.IsBuilding()) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy()) raw->OnEnable();
  }
  return raw;
}

void SceneObject::RemoveComponent(Component* component) {
  if (!component || component->owner_ != this || component->destroyed_) return;
  world_.DestroyComponent(component);
}

SceneObject* SceneObject::GetChild(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* node = this;
  while (!path.empty() && node) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty names are skipped, so "/A//B" finds the same object as "A/B", and an empty path gives
    // this object.
    if (name.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& child : node->children_) {
      // Skipping objects being destroyed lets a new sibling of the same name be found.
      if (child->name_ == name && !child->destroying_) {
        next = child.get();
        break;
      }
    }
    node = next;
  }
  return const_cast<SceneObject*>(node);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world placement must be read before parent_ changes, since it depends on the old parent.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  const bool wasActive = activeInHierarchy();

  // Holds ownership between the two lists; without it the object would be deleted on leaving the
  // first.
  std::unique_ptr<SceneObject> self =
      parent_ ? parent_->DetachChild(this) : world_.DetachRoot(this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    world_.AdoptRoot(std::move(self));
  }
  RefreshActive();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1);
    // Per axis, a world scale of 6 under a parent scale of 2 gives a local 3; the floor avoids
    // dividing by zero.
    transform_.SetLocalScale(worldScale / glm::max(parentScale, Vec3(1e-6f)));
  } else {
    transform_.SetLocalPosition(transform_.localPosition());  // counts as a move
  }
  // Hooks come last, so they see the new parent and the final placement.
  PropagateActive(wasActive);
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  children_.erase(it);
  return owned;
}

void SceneObject::MarkDestroying() {
  destroying_ = true;
  for (auto& child : children_) child->MarkDestroying();
}

}  // namespace engine

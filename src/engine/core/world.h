#pragma once
// The scene: root objects, the handle table, the components in creation order, the subsystems,
// and the frame loop that drives them (docs/frame-order.md).
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"

namespace engine {

class AssetCaches;
class Component;
class Random;
class SceneObject;
struct Template;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Builds the object tree of a template under `parent` (a root when null). Null when the
  // template is null or its root is not an object.
  SceneObject* Instantiate(const Template* tmpl, SceneObject* parent = nullptr);
  // Loads a template by resource path and instantiates it.
  SceneObject* Instantiate(std::string_view resourcePath, SceneObject* parent = nullptr);

  // Deferred: the object and its subtree go at the end of this frame.
  void Destroy(SceneObject* object);
  void Destroy(ObjectHandle handle) { Destroy(Resolve(handle)); }
  // Immediately, for teardown and tests outside a frame.
  void DestroyImmediate(SceneObject* object);

  SceneObject* Resolve(ObjectHandle handle) const;
  // A root's descendant by slash path, the first segment naming the root.
  SceneObject* Find(std::string_view path) const;
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // One frame of `dt` seconds: begin, fixed steps, Update, LateUpdate, end of frame, deferred
  // destruction, post frame.
  void RunFrame(float dt);
  // Sends OnApplicationQuit to every component.
  void Quit();

  // This World's game time, advanced by RunFrame.
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  // This World's generator of the game's draws (particles have their own, fx/).
  Random& random() { return *random_; }
  // This World's loaded assets (each loader takes the World and keeps its kind here).
  AssetCaches& assets() { return *assets_; }

  // The components listed under a kind (Component::ListInWorld: cameras, lights, mesh
  // renderers), in the order they joined.
  const std::vector<Component*>& Listed(const std::type_info& kind) const;

  // Runs the subsystem's hooks at its place in the frame (Subsystem::place).
  template <class T>
  T* AddSubsystem(std::unique_ptr<T> subsystem) {
    T* raw = subsystem.get();
    InsertSubsystem({std::type_index(typeid(T)), std::move(subsystem)});
    return raw;
  }
  template <class T>
  T* GetSubsystem() const {
    for (const auto& entry : subsystems_) {
      if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.subsystem.get());
    }
    return nullptr;
  }

  // Internal: objects, components and templates register here.
  ObjectHandle RegisterObject(SceneObject* object);
  void UnregisterObject(ObjectHandle handle);
  void RegisterComponent(Component* component);
  void UnregisterComponent(Component* component);
  void DestroyComponent(Component* component);
  void AddListed(const std::type_info& kind, Component* component);
  void RemoveListed(const std::type_info& kind, Component* component);
  bool IsBuilding() const { return building_ > 0; }
  void BeginBuild() { ++building_; }
  void EndBuild() { --building_; }
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* root);
  void AdoptRoot(std::unique_ptr<SceneObject> root);
  size_t objectCount() const { return liveObjects_; }
  // Stamps for transform changes: every call gives a larger number than the one before.
  uint64_t NextTransformStamp() { return ++transformStamps_; }
  // The last stamp given: while it stays the same, no transform anywhere has changed.
  uint64_t lastTransformStamp() const { return transformStamps_; }
  // A component may have become ready to start (added, woken, enabled, or its object shown):
  // the next frame looks for components to start only after one of these.
  void NoteStartable() { startable_ = true; }
  // Counts the objects' layer changes, so that physics sees that something changed.
  void NoteLayerChange() { ++layerChanges_; }
  uint64_t layerChanges() const { return layerChanges_; }

 private:
  struct Slot {
    SceneObject* object = nullptr;
    uint32_t generation = 0;
  };
  struct SubsystemEntry {
    std::type_index type;
    std::unique_ptr<Subsystem> subsystem;
  };

  // The component lists, each in creation order with nulls where components left: every
  // component, those whose class has each per-frame hook, those not started yet.
  // (as many as Component::kLists, checked in world.cpp)
  enum List { kAllComponents, kFixedUpdaters, kUpdaters, kLateUpdaters, kUnstarted, kListCount };

  void InsertSubsystem(SubsystemEntry entry);
  const std::vector<Subsystem*>& FrameOrder();
  const std::vector<Subsystem*>& PostFrameOrder();
  template <class Hook>
  void ForEachRunning(List list, Hook hook);
  void StartPending();
  void FlushDestroyed();
  void SendDestroyHooks(SceneObject& object);
  void AddToList(List list, Component* component);
  void RemoveFromList(List list, Component* component);
  void CompactLists();

  Clock clock_;
  // Held apart so that this header needs neither <random> nor the caches.
  std::unique_ptr<Random> random_;
  std::unique_ptr<AssetCaches> assets_;  // outlives the objects, whose components hold its assets
  // Declared before the objects, so a listed component leaves its list as the World ends.
  std::vector<std::pair<std::type_index, std::vector<Component*>>> listed_;
  std::vector<SubsystemEntry> subsystems_;  // in the order added
  // The hooks' orders, rebuilt at the start of a pass after a subsystem was added, so one added
  // during a pass joins from the next pass on.
  std::vector<Subsystem*> frameOrder_;      // by place()
  std::vector<Subsystem*> postFrameOrder_;  // by postFramePlace()
  bool subsystemOrderStale_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Component*> lists_[kListCount];
  size_t removedFromList_[kListCount] = {};
  std::vector<ObjectHandle> pendingObjects_;
  std::vector<std::pair<ObjectHandle, Component*>> pendingComponents_;
  size_t liveObjects_ = 0;
  uint64_t transformStamps_ = 0;
  uint64_t layerChanges_ = 0;
  bool startable_ = true;
  int building_ = 0;
  bool tearingDown_ = false;
};

}  // namespace engine

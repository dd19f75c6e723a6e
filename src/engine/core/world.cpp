/*
 * Runs one game world: it owns the object tree and the subsystems, moves them through each frame,
 * and takes objects and components out again. RunFrame drives a frame, working from cached
 * subsystem orders and from per-hook component lists, so a pass visits just the components that
 * have that hook. Destruction is in two stages: Destroy and DestroyComponent only mark and queue,
 * and FlushDestroyed sends the hooks and frees the memory once the frame's update passes are over.
 * Lists keep null holes for removed components until CompactLists closes them, which is what lets
 * hooks add and remove components during a pass.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/asset_caches.h"
#include "engine/core/component.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world_services.h"

namespace engine {

World::World() : random_(std::make_unique<Random>()), assets_(std::make_unique<AssetCaches>()) {
  // A component stores its position in each list in listIndex_, indexed by the same list number,
  // so the two counts have to agree.
  static_assert(kListCount == Component::kLists);
  slots_.push_back({}); /* index 0 stays the null handle */
  Trace::SetFrame(0);   // a new World starts at frame 0
}

World::~World() {
  tearingDown_ = true;
  // Destroy hooks first, while every subsystem still exists (colliders leave physics cleanly).
  for (auto& root : roots_) SendDestroyHooks(*root);
  roots_.clear();
  // The later a subsystem's place, the more it may use the earlier ones: it goes first.
  frameOrder_.clear();
  postFrameOrder_.clear();
  // With the places ascending, pop_back frees the highest place first, and among equal places the
  // one added last. Popping one by one fixes that order, which clear() would not promise.
  std::stable_sort(subsystems_.begin(), subsystems_.end(), [](const auto& a, const auto& b) {
    return a.subsystem->place() < b.subsystem->place();
  });
  while (!subsystems_.empty()) subsystems_.pop_back();
}

void World::InsertSubsystem(SubsystemEntry entry) {
  subsystems_.push_back(std::move(entry));
  // Only marked here: a loop already running over the cached order is left undisturbed, and the
  // newcomer joins at the next call of FrameOrder, possibly later in the same frame.
  subsystemOrderStale_ = true;
}

const std::vector<Subsystem*>& World::FrameOrder() {
  if (subsystemOrderStale_) {
    subsystemOrderStale_ = false;
    frameOrder_.clear();
    for (const auto& entry : subsystems_) frameOrder_.push_back(entry.subsystem.get());
    // Copied before the first sort, so that subsystems with equal post-frame places also run in
    // the order they were added, not in the order of their ordinary places.
    postFrameOrder_ = frameOrder_;
    std::stable_sort(
        frameOrder_.begin(), frameOrder_.end(),
        [](const Subsystem* a, const Subsystem* b) { return a->place() < b->place(); });
    std::stable_sort(postFrameOrder_.begin(), postFrameOrder_.end(),
                     [](const Subsystem* a, const Subsystem* b) {
                       return a->postFramePlace() < b->postFramePlace();
                     });
  }
  return frameOrder_;
}

const std::vector<Subsystem*>& World::PostFrameOrder() {
  // Called for its side effect: it rebuilds both orders when they are stale.
  FrameOrder();
  return postFrameOrder_;
}

// The tree owns the new object, through its parent or through roots_; the returned pointer is
// borrowed. Code that may outlive the object should keep its handle and go through Resolve.
SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->RefreshActive();
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return raw;
}

SceneObject* World::Instantiate(std::string_view resourcePath, SceneObject* parent) {
  // The shared pointer stays in scope for the whole call, so the template outlives the build and
  // the wake hooks.
  auto tmpl = LoadTemplate(*this, resourcePath);
  return tmpl ? Instantiate(tmpl.get(), parent) : nullptr;
}

SceneObject* World::Instantiate(const Template* tmpl, SceneObject* parent) {
  if (!tmpl) return nullptr;
  BeginBuild();
  SceneObject* root = BuildFromTemplate(*this, *tmpl, parent);
  EndBuild();
  // The root is null when its node could not be built. Nothing is woken here while IsBuilding()
  // still holds after EndBuild, or when an inactive ancestor keeps the root inactive.
  if (root && !IsBuilding() && root->activeInHierarchy()) {
    // Awake and OnEnable once the whole tree exists, so a component may look at its siblings.
    std::function<void(SceneObject&)> wake = [&wake](SceneObject& o) {
      // An inactive object stops the walk, so its whole subtree stays asleep. Parents wake before
      // children, and childCount() is asked again at each turn because a waking component may add
      // children.
      if (!o.activeSelf()) return;
      o.WakeComponents();
      for (size_t i = 0; i < o.childCount(); ++i) wake(*o.GetChild(i));
    };
    wake(*root);
  }
  return root;
}

void World::Destroy(SceneObject* object) {
  // A second call for the same object does nothing. The queue holds a handle rather than a
  // pointer, so an object freed before the flush is simply not found.
  if (!object || object->destroying_) return;
  object->MarkDestroying();
  pendingObjects_.push_back(object->handle());
}

void World::DestroyImmediate(SceneObject* object) {
  if (!object) return;
  // Hooks go to the whole subtree while it is still attached, so they can still look up their
  // parents; only then is it detached and freed.
  SendDestroyHooks(*object);
  if (object->parent_) {
    object->parent_->DetachChild(object).reset();
  } else {
    DetachRoot(object).reset();
  }
}

SceneObject* World::Resolve(ObjectHandle handle) const {
  // The index is checked before the slot is read; the generation then tells the handle's own
  // object from a later one in the same slot.
  if (!handle || handle.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

SceneObject* World::Find(std::string_view path) const {
  // For "Level/Coins/Gold" the root must be named "Level" and is asked for "Coins/Gold". If it has
  // no such child, the next root of that name is tried.
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != rootName || root->destroying_) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

template <class Hook>
void World::ForEachRunning(List list, Hook hook) {
  // Components added by a hook wait for the next pass; removed ones are skipped.
  const std::vector<Component*>& components = lists_[list];
  // The loop goes by index up to a fixed count because a hook may append and so reallocate the
  // vector. Removal only nulls a slot, so the list must not be compacted during a pass.
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    // Component::isActiveAndEnabled, inline: each pass asks it of every component it visits.
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
      hook(*c);
    }
  }
}

void World::StartPending() {
  // Every component that could start did so in the last pass that ran.
  if (!startable_) return;
  // Cleared before the loop, so that if a Start() raises it again the next pass is not skipped.
  startable_ = false;
  std::vector<Component*>& unstarted = lists_[kUnstarted];
  const size_t count = unstarted.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = unstarted[i];
    if (c && c->awoken_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
      // Marked and taken off the list before Start() runs, so it cannot be started twice.
      // Components not yet awake, enabled or active keep their slot for a later pass.
      c->started_ = true;
      RemoveFromList(kUnstarted, c);
      c->Start();
    }
  }
}

void World::RunFrame(float dt) {
  clock_.BeginFrame(dt);
  for (Subsystem* s : FrameOrder()) s->BeginFrame(*this);
  StartPending();
  // May be 0, and then neither FixedUpdate nor FixedStep runs this frame. At time scale 1, frames
  // of 1/30 s owe 1, 2 and 2 steps: 0.0333 s leaves 0.0133, then 0.0467 leaves 0.0067, then 0.04
  // leaves about nothing.
  const int steps = clock_.ConsumeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    ForEachRunning(kFixedUpdaters, [](Component& c) { c.FixedUpdate(); });
    for (Subsystem* s : FrameOrder()) s->FixedStep(*this, Time::kFixedDeltaTime);
  }
  ForEachRunning(kUpdaters, [](Component& c) { c.Update(); });
  ForEachRunning(kLateUpdaters, [](Component& c) { c.LateUpdate(); });
  for (Subsystem* s : FrameOrder()) s->EndFrame(*this);
  // Before the post-frame step, so that animation and rendering do not meet objects destroyed in
  // this frame.
  FlushDestroyed();
  const FrameTime frameTime{clock_.deltaTime(), clock_.time(), clock_.fixedStepFraction()};
  for (Subsystem* s : PostFrameOrder()) s->PostFrame(*this, frameTime);
}

const std::vector<Component*>& World::Listed(const std::type_info& kind) const {
  // Gives an unknown kind an empty list that outlives the call, since the result is a reference.
  // Kinds match by exact type, not by base class.
  static const std::vector<Component*> kNone;
  for (const auto& [type, list] : listed_) {
    if (type == std::type_index(kind)) return list;
  }
  return kNone;
}

void World::AddListed(const std::type_info& kind, Component* component) {
  for (auto& [type, list] : listed_) {
    if (type == std::type_index(kind)) {
      list.push_back(component);
      return;
    }
  }
  listed_.push_back({std::type_index(kind), {component}});
}

void World::RemoveListed(const std::type_info& kind, Component* component) {
  for (auto& [type, list] : listed_) {
    // Unlike lists_, this list closes up at once, so removing a component while looping over
    // Listed() shifts the later ones.
    if (type == std::type_index(kind))
      list.erase(std::remove(list.begin(), list.end(), component), list.end());
  }
}

// Disabled and not yet started components are told too, which is why this does not go through
// ForEachRunning.
void World::Quit() {
  const std::vector<Component*>& components = lists_[kAllComponents];
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    if (components[i]) components[i]->OnApplicationQuit();
  }
}

void World::SendDestroyHooks(SceneObject& object) {
  for (auto& child : object.children_) SendDestroyHooks(*child);
  for (auto& c : object.components_) {
    if (c->destroyed_) continue;
    // Read before destroyed_ is set, because a destroyed component no longer counts as running.
    // Setting it before the hooks keeps a second walk from sending them again.
    const bool running = c->isActiveAndEnabled();
    c->destroyed_ = true;
    if (c->awoken_) {
      if (running) c->OnDisable();
      c->OnDestroy();
    }
  }
}

void World::FlushDestroyed() {
  // A destroy hook may destroy more: loop until nothing is pending.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // The queue is moved out first, so hooks can queue more without disturbing this loop; the
    // outer loop picks those up.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto [ownerHandle, pending] : components) {
      auto* c = pending;  // clang 14 cannot capture a structured binding
      SceneObject* ownerPtr = Resolve(ownerHandle);
      if (!ownerPtr) continue;  // went with its object
      SceneObject& owner = *ownerPtr;
      auto& list = owner.components_;
      // The queued pointer may be dangling, so it is only compared by address until the owner is
      // seen to still hold it. This also drops a component queued twice.
      if (std::none_of(list.begin(), list.end(), [c](const auto& o) { return o.get() == c; })) {
        continue;
      }
      if (c->awoken_) {
        // isActiveAndEnabled() would be false here, as DestroyComponent has already set
        // destroyed_, so the other conditions are tested directly.
        if (c->enabled_ && owner.activeInHierarchy()) c->OnDisable();
        c->OnDestroy();
      }
      UnregisterComponent(c);
      list.erase(std::remove_if(list.begin(), list.end(),
                                [c](const auto& owned) { return owned.get() == c; }),
                 list.end());
    }
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (ObjectHandle handle : objects) {
      if (SceneObject* object = Resolve(handle)) DestroyImmediate(object);
    }
  }
  CompactLists();
}

void World::CompactLists() {
  for (int list = 0; list < kListCount; ++list) {
    std::vector<Component*>& components = lists_[list];
    size_t& removed = removedFromList_[list];
    // Compacts only with at least 64 holes that make up a quarter of the list: 400 entries wait
    // for 100 holes, 100 entries for 64. The order of the rest is kept, and their stored positions
    // are updated.
    if (removed < 64 || removed * 4 < components.size()) continue;
    size_t out = 0;
    for (Component* c : components) {
      if (!c) continue;
      c->listIndex_[list] = out;
      components[out++] = c;
    }
    components.resize(out);
    removed = 0;
  }
}

ObjectHandle World::RegisterObject(SceneObject* object) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  // Taken after the push_back above, which may move the slots.
  Slot& slot = slots_[index];
  slot.object = object;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // never hand out the null handle
  ++liveObjects_;
  return {index, slot.generation};
}

void World::UnregisterObject(ObjectHandle handle) {
  if (handle.index >= slots_.size()) return;
  Slot& slot = slots_[handle.index];
  if (slot.generation != handle.generation) return;
  slot.object = nullptr;
  // If a handle has generation 1, freeing moves the slot to 2 and its next object gets 3, so the
  // old handle matches neither the empty slot nor the new object.
  ++slot.generation;  // stale handles stop resolving at once
  if (slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(handle.index);
  --liveObjects_;
}

void World::AddToList(List list, Component* component) {
  component->listIndex_[list] = lists_[list].size();
  lists_[list].push_back(component);
}

void World::RemoveFromList(List list, Component* component) {
  std::vector<Component*>& components = lists_[list];
  const size_t i = component->listIndex_[list];
  // Both tests are needed: UnregisterComponent tries each list, including ones the component never
  // joined or has already left.
  if (i < components.size() && components[i] == component) {
    components[i] = nullptr;
    ++removedFromList_[list];
  }
  component->listIndex_[list] = static_cast<size_t>(-1);
}

void World::RegisterComponent(Component* component) {
  AddToList(kAllComponents, component);
  const uint8_t hooks = component->frameHooks_;
  if (hooks & FrameHooks::kFixedUpdate) AddToList(kFixedUpdaters, component);
  if (hooks & FrameHooks::kUpdate) AddToList(kUpdaters, component);
  if (hooks & FrameHooks::kLateUpdate) AddToList(kLateUpdaters, component);
  // A component that has already started stays off this list, so registering it does not start it
  // again.
  if (!component->started_) AddToList(kUnstarted, component);
}

void World::UnregisterComponent(Component* component) {
  for (int list = 0; list < kListCount; ++list) RemoveFromList(static_cast<List>(list), component);
}

void World::DestroyComponent(Component* component) {
  // Passes skip it from now on, but its memory and its OnDestroy wait for FlushDestroyed.
  component->destroyed_ = true;
  pendingComponents_.push_back({component->owner_->handle(), component});
}

// Ownership passes to the caller, so dropping the result destroys the object; null when it is not
// a root.
std::unique_ptr<SceneObject> World::DetachRoot(SceneObject* root) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void World::AdoptRoot(std::unique_ptr<SceneObject> root) {
  roots_.push_back(std::move(root));
}

// The free functions of world_services.h: the members of the same name.
Clock& ClockOf(World& world) {
  return world.clock();
}
Random& RandomOf(World& world) {
  return world.random();
}
AssetCaches& AssetsOf(World& world) {
  return world.assets();
}

SceneObject* Resolve(const World& world, ObjectHandle handle) {
  return world.Resolve(handle);
}
SceneObject* Find(const World& world, std::string_view path) {
  return world.Find(path);
}
const std::vector<std::unique_ptr<SceneObject>>& RootsOf(const World& world) {
  return world.roots();
}
const std::vector<Component*>& Listed(const World& world, const std::type_info& kind) {
  return world.Listed(kind);
}

SceneObject* CreateObject(World& world, std::string name, SceneObject* parent) {
  return world.CreateObject(std::move(name), parent);
}
SceneObject* Instantiate(World& world, std::string_view resourcePath, SceneObject* parent) {
  return world.Instantiate(resourcePath, parent);
}
SceneObject* Instantiate(World& world, const Template* tmpl, SceneObject* parent) {
  return world.Instantiate(tmpl, parent);
}
void Destroy(World& world, SceneObject* object) {
  world.Destroy(object);
}
void Destroy(World& world, ObjectHandle handle) {
  world.Destroy(handle);
}
void DestroyImmediate(World& world, SceneObject* object) {
  world.DestroyImmediate(object);
}

}  // namespace engine

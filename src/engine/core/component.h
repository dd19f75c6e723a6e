#pragma once
// A behaviour attached to a scene object. The world calls the hooks in the order written down in
// docs/frame-order.md; a component never calls its own hooks.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class SceneObject;
struct Collision;
class Collider;

class Component {
 public:
  virtual ~Component();

  SceneObject& gameObject() const { return *owner_; }
  // Enabled flag of the component itself; it runs only while its object is active in the
  // hierarchy as well.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  const std::string& typeName() const { return typeName_; }

  // Settings from a template's component entry (everything but "type"). Unknown keys are ignored.
  virtual void Configure(const nlohmann::json& settings) {}

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  // After every component's Update this frame.
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnApplicationQuit() {}
  // A tap on this object's UI element (pointer press and release on it).
  virtual void OnPointerClick() {}

 protected:
  // Joins the World's list of `kind` (World::Listed) until the component goes; once attached,
  // so an object still being built is never asked for. Joining again does nothing.
  void ListInWorld(const std::type_info& kind);

 private:
  friend class SceneObject;
  friend class World;
  friend class ComponentRegistry;
  SceneObject* owner_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool destroyed_ = false;
  const std::type_info* listedAs_ = nullptr;  // the World list it joined
  uint8_t frameHooks_ = 0xff;                 // FrameHooks bits of the hooks its class overrides
  // Places in the world's lists (World::List): every component, those of each per-frame hook,
  // those not started yet.
  static constexpr int kLists = 5;
  size_t listIndex_[kLists] = {static_cast<size_t>(-1), static_cast<size_t>(-1),
                               static_cast<size_t>(-1), static_cast<size_t>(-1),
                               static_cast<size_t>(-1)};
};

// Which per-frame hooks a component's class overrides, worked out from its type where it is made
// (AddComponent, the registry), so that each pass of the frame visits only the components with
// work in it. A component made where its type is not known keeps every hook.
struct FrameHooks {
  static constexpr uint8_t kFixedUpdate = 1;
  static constexpr uint8_t kUpdate = 2;
  static constexpr uint8_t kLateUpdate = 4;
  static constexpr uint8_t kAll = 0xff;

  // `&T::Update` names Component's own hook, typed as Component's member, unless T or a class
  // between them overrides it.
  template <class T>
  static constexpr uint8_t Of() {
    using Hook = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kLateUpdate;
    return hooks;
  }
};

}  // namespace engine

#pragma once
// A behaviour attached to a scene object. The world calls the hooks in the order written down in
// docs/frame-order.md; a component never calls its own hooks.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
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

}  // namespace engine

#pragma once
// A behaviour attached to a scene object. The world calls the hooks in the order written down in
// docs/frame-order.md; a component never calls its own hooks.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class SceneObject;
struct Collision;
class Collider;

class Component {
 public:
  virtual ~Component() = default;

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

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool destroyed_ = false;
  size_t listIndex_ = static_cast<size_t>(-1);  // place in the world's creation-order list
};

}  // namespace engine

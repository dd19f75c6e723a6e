#pragma once
// On a racer's root object, next to its rigid body and solid collider: where the racer model
// meets the physics. Every physics step it turns the forces the model prepared into forces on
// the body, limits the speed and applies the model's rotation; every frame it reports the body
// back to the model; it passes the body's contacts on to whoever installed the contact
// callbacks. It also gives its model the course's ray casts.
//
// Needs on the same object: Rigidbody (taken when the component wakes).
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "race/racer_body.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

class IngameCharacterModel;
class PhysicsRacerRaycaster;

class PlayerComponent : public engine::Component, public RacerBinding {
 public:
  // Above this speed the body is slowed to it before the model's forces are added.
  static constexpr float MAX_VELOCITY = 15;

  PlayerComponent();
  ~PlayerComponent() override;

  // Kinematic (discrete detection) while the game places the racer by hand; dynamic
  // (speculative continuous detection) while it races.
  void SetIsKinematic(bool isKinematic);
  // Puts the racer on its model's start position and yaw, at rest and dynamic.
  void Startup();
  engine::Rigidbody* GetRigidbody() const { return _Rigidbody; }
  // The position setters leave the body at rest; the rotation setters keep its velocity.
  void SetTransformPos(const engine::Vec3& position);
  void SetTransformRot(const engine::Quat& rotation);
  void SetTransformLocalPos(const engine::Vec3& position);
  void SetTransformLocalRot(const engine::Quat& rotation);

  // The racer whose forces are applied; it gets this body's ray casts of the course.
  IngameCharacterModel* GetModel() const { return Model; }
  void SetModel(IngameCharacterModel* model);
  IngameCharacterModel* GetRacerModel() const override { return Model; }
  void ForgetRacerModel() override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Rigidbody* _Rigidbody = nullptr;
  std::function<void(const engine::Collision&)> DelegateOnCollisionEnter;
  std::function<void(engine::Collider&)> DelegateOnTriggerEnter;
  std::function<void(engine::Rigidbody&)> DelegateUpdateRigidbody;
  std::function<void(const engine::Vec3&)> DelegateUpdateRaycastHits;

 private:
  // Takes back the ray casts it gave the model.
  void ReleaseModel();

  IngameCharacterModel* Model = nullptr;
  std::unique_ptr<PhysicsRacerRaycaster> raycaster_;
};

/*
 * Carries a racer model's requests to its rigid body and the body's state and contacts back
 * through callbacks. SetModel links the two sides, lending the model ray casts and registering
 * this object as a binding; ReleaseModel undoes both. FixedUpdate reads the body's speed once,
 * applies the model's forces and then zeroes them, so a request lasts for one step. The placement
 * methods write to the body when there is one and to the transform otherwise.
 */
#include "presentation/player_component.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "race/ingame_character_model.h"
#include "race/physics_racer_raycaster.h"

using engine::Vec3;

PlayerComponent::PlayerComponent() = default;

PlayerComponent::~PlayerComponent() {
  ReleaseModel();
}

void PlayerComponent::Awake() {
  _Rigidbody = gameObject().GetComponent<engine::Rigidbody>();
  // The body stays out of the simulation's control until Startup or a caller makes it dynamic.
  SetIsKinematic(true);
  DelegateUpdateRigidbody = nullptr;
  // Waking detaches any model, so SetModel has to be called after this for the link to hold.
  SetModel(nullptr);
}

void PlayerComponent::Start() {
  // The racer's gravity comes from its model, as an acceleration each physics step.
  if (_Rigidbody) _Rigidbody->SetUseGravity(false);
}

void PlayerComponent::SetModel(IngameCharacterModel* model) {
  // The previous model gives up its ray casts and binding before the new one is linked; passing
  // null stops there. The raycaster itself is kept and lent to the next model.
  ReleaseModel();
  Model = model;
  if (!Model) return;
  if (!raycaster_) {
    raycaster_ =
        std::make_unique<PhysicsRacerRaycaster>(engine::PhysicsWorld::Of(gameObject().world()));
  }
  Model->SetRaycaster(raycaster_.get());
  Model->AddBinding(this);
}

void PlayerComponent::ReleaseModel() {
  // The model outlives this object: it must not keep ray casts that go with it.
  if (Model && raycaster_ && Model->GetRaycaster() == raycaster_.get()) {
    // Taken back only if the model still uses this object's ray casts, so one installed by someone
    // else stays in place.
    Model->SetRaycaster(nullptr);
  }
  if (Model) Model->RemoveBinding(this);
  // With the pointer cleared, the later calls from OnDestroy and the destructor find nothing left
  // to release.
  Model = nullptr;
}

// Unlike ReleaseModel, this makes no call on the model; it only drops the pointer.
void PlayerComponent::ForgetRacerModel() {
  Model = nullptr;
}

void PlayerComponent::OnDestroy() {
  ReleaseModel();
}

void PlayerComponent::SetIsKinematic(bool isKinematic) {
  if (!_Rigidbody) return;
  _Rigidbody->SetCollisionDetectionMode(
      isKinematic ? engine::CollisionDetectionMode::Discrete
                  : engine::CollisionDetectionMode::ContinuousSpeculative);
  _Rigidbody->SetIsKinematic(isKinematic);
}

void PlayerComponent::FixedUpdate() {
  // Leaving here does not clear the model's requests: they wait for the next step that runs in
  // full.
  if (!_Rigidbody || !Model || !Model->IsExecFixedUpdate) return;
  IngameCharacterModel& m = *Model;
  engine::Rigidbody& body = *_Rigidbody;
  body.AddForce(m.Gravity, engine::ForceMode::Acceleration);

  // Every test below uses the speed from before the clamp.
  const Vec3 velocity = body.velocity();
  const float speed = glm::length(velocity);
  // The limit comes from the model, not from this class's MAX_VELOCITY. Scaling keeps the
  // direction: at speed 20 with a limit of 10, each component is halved.
  if (speed > m.MAX_VELOCITY_MAGNITUDE) {
    body.SetVelocity(velocity / speed * m.MAX_VELOCITY_MAGNITUDE);
  }
  // Board and run exclude each other. With MaxSpeed 10, a board pushes in full below speed 15 and
  // by half from 15 up, while the run adds nothing from 10 up.
  if (m.AccelBoardPower != Vec3(0)) {
    // A board pushes instead of the run, at half strength once the racer is well over its cap.
    body.AddForce(speed < m.MaxSpeed * 1.5f ? m.AccelBoardPower : m.AccelBoardPower * 0.5f);
  } else if (speed < m.MaxSpeed) {
    body.AddForce(m.Accel);
  }
  if (m.ReboundingPower != Vec3(0)) {
    // A blow-up or a drop back onto the course replaces whatever motion the racer had.
    body.SetVelocity(Vec3(0));
    body.AddForce(m.ReboundingPower);
  }
  body.SetMass(m.Mass);
  // Requests are spent by this step, applied or not.
  m.Accel = m.ReboundingPower = m.AccelBoardPower = Vec3(0);
  // Written at each full step, so the model decides the heading and a turn given by a collision
  // does not last.
  body.SetRotation(m.Rotation);
}

void PlayerComponent::Update() {
  // The body is reported before the position, and either callback may be unset.
  if (DelegateUpdateRigidbody && _Rigidbody) DelegateUpdateRigidbody(*_Rigidbody);
  if (DelegateUpdateRaycastHits) DelegateUpdateRaycastHits(gameObject().transform().position());
}

void PlayerComponent::OnCollisionEnter(const engine::Collision& collision) {
  if (DelegateOnCollisionEnter) DelegateOnCollisionEnter(collision);
}

void PlayerComponent::OnTriggerEnter(engine::Collider& other) {
  if (DelegateOnTriggerEnter) DelegateOnTriggerEnter(other);
}

void PlayerComponent::Startup() {
  engine::SceneObject& object = gameObject();
  // The object is inactive and kinematic while it is moved, and becomes dynamic again before it is
  // shown.
  object.SetActive(false);
  SetIsKinematic(true);
  // Without a model the racer goes to the origin with yaw 0.
  const Vec3 position = Model ? Model->RestartPos : Vec3(0);
  const engine::Quat rotation = engine::Yaw(Model ? Model->RestartRot : 0);
  if (_Rigidbody) {
    _Rigidbody->SetPosition(position);
    _Rigidbody->SetRotation(rotation);
    _Rigidbody->SetVelocity(Vec3(0));
  } else {
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
  }
  SetIsKinematic(false);
  object.SetActive(true);
}

void PlayerComponent::SetTransformPos(const Vec3& position) {
  if (!_Rigidbody) {
    gameObject().transform().SetPosition(position);
    return;
  }
  _Rigidbody->SetPosition(position);
  _Rigidbody->SetVelocity(Vec3(0));
}

void PlayerComponent::SetTransformRot(const engine::Quat& rotation) {
  if (_Rigidbody) {
    _Rigidbody->SetRotation(rotation);
  } else {
    gameObject().transform().SetRotation(rotation);
  }
}

void PlayerComponent::SetTransformLocalPos(const Vec3& position) {
  engine::Transform& t = gameObject().transform();
  t.SetLocalPosition(position);
  // The transform works out the world position, which is what the body takes: under an unrotated,
  // unscaled parent at (10, 0, 0), local (1, 0, 0) becomes (11, 0, 0).
  SetTransformPos(t.position());
}

void PlayerComponent::SetTransformLocalRot(const engine::Quat& rotation) {
  engine::Transform& t = gameObject().transform();
  t.SetLocalRotation(rotation);
  SetTransformRot(t.rotation());
}

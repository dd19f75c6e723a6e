#pragma once
// One racer on screen: builds the racer template, the body model and the racer's own copy of the
// animation controller, finds the effects, rank labels, charge gauge, name plate and flags in the
// template, and offers one small operation for every change the racer model asks for. The race
// racers and the podium characters of the screens are all built this way. A child the template
// lacks is reported once (naming its path) and the operations that need it do nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class World;
class SceneObject;
class Collider;
class SphereCollider;
class Rigidbody;
struct Collision;
class Animator;
struct AnimatorController;
class ParticleSystem;
class MeshRenderer;
class SkinnedMeshRenderer;
class Slider;
class Image;
class Text;
}  // namespace engine

class IngameCharacterModel;
class PlayerComponent;
class NavMeshDirComponent;

class CharacterView {
 public:
  static constexpr const char* PLAYER_PATH = "Prefab/Player/Player";
  static constexpr const char* PLAYER_MODEL_PATH = "Prefab/Characters/body/Body001_Tights_Prefab";
  static constexpr const char* ANIMATOR_CONTROLLER_PATH = "Prefab/Player/AC_Character";
  static constexpr int FLAG_COUNT = 16;

  explicit CharacterView(engine::World& world);
  virtual ~CharacterView();
  CharacterView(const CharacterView&) = delete;
  CharacterView& operator=(const CharacterView&) = delete;

  // ---- Creation and deletion ----
  virtual void Create(IngameCharacterModel& model);
  // Destroys everything Create built; harmless without it.
  virtual void Delete();
  // Puts the racer on its start position, enables its collider, hides rank and goal effect.
  void Startup();

  // ---- One operation per change ----
  void SetActive(bool active);
  // Keeps the world placement.
  void SetParent(engine::SceneObject* parent);
  void ResetAnimatorTrigger(const std::string& trigger);
  void SetAnimatorTrigger(const std::string& trigger);
  void SetAnimatorSpeed(float speed);
  void SetAnimatorSpeed(const std::string& parameter, float value);
  void SetAnimatorSlidingType(const std::string& parameter, int value);
  void SetWaitType(int type);
  void SetDelegateOnCollisionEnter(std::function<void(const engine::Collision&)> callback);
  void SetDelegateOnTriggerEnter(std::function<void(engine::Collider&)> callback);
  void EnableSlidingEffect(bool enable);
  void SetModelPos(const engine::Vec3& position);  // world position of the body model
  void SetModelRot(const engine::Quat& rotation);  // local rotation of the body model
  void ChangeHead(int headId);
  void ChangeBodyMaterial(int bodyId);
  void SetShadowActive(bool active);
  engine::Rigidbody* GetRigidbody() const;
  // 0 = first ... 4 = fifth; any other rank shows the holder with no label.
  void DispOnGoalRank(int rank);
  void DispOffGoalRank();
  void DispOnGoalEffect();
  void DispOffGoalEffect();
  void DispOnVictoryEffect();
  void DispOffVictoryEffect();
  void SetCharageSliderValue(float value);
  void SetCharageImageColor(const engine::ColorRGBA& color);
  void SetIsKinematic(bool isKinematic);
  void SetActiveCollide(bool active);
  void SetTransformPos(const engine::Vec3& position);
  void SetTransformRot(float yawDegrees);
  void SetTransformLocalPos(const engine::Vec3& position);
  void SetTransformLocalRot(const engine::Quat& rotation);
  void SetActiveArrow(bool active);
  void SetLayer(int layer);  // the root only; children keep theirs
  void SetTriggerColliderRadius(float radius);
  void SetActiveNameText(bool active);
  void SetNameText(const std::string& text);
  // Shows flag image k (1..16) exactly when `flagId` is k.
  void SetActiveFlagID(int flagId);
  void SetDelegateNavMeshDir(std::function<void(const engine::Vec3&)> callback);
  void SetDelegateGetTargetPos(std::function<engine::Vec3()> callback);
  void ResetNavMeshPath();
  void SetPlayerModelPos(const engine::Vec3& position);
  void SetPlayerModelRot(const engine::Vec3& eulerDegrees);
  void SetPlayerModelScale(const engine::Vec3& scale);
  engine::Vec3 GetPahtPos(const engine::Vec3& position, float distance);
  void SetActiveNewCommer(bool active);
  // A podium racer in the front row: its name plate and newcomer badge hang under its feet, so
  // they never cover the heads of the row behind.
  void SetLabelsBelowFeet();

  // ---- Reading the built objects (controllers, screens and tests) ----
  engine::SceneObject* player() const;       // the racer's root, null when deleted
  engine::SceneObject* playerModel() const;  // the body model, null when deleted
  PlayerComponent* playerComponent() const { return _PlayerComponent; }
  engine::Animator* animator() const { return _Animator; }
  engine::SceneObject* maskNode() const;  // "MaskNode_Neck", or null
  bool shadowActive() const { return shadow; }
  engine::World& world() const { return world_; }

 protected:
  engine::World& world_;

  // Fields in the racer view's order.
  engine::ObjectHandle _player;
  engine::ObjectHandle _playerModel;
  std::shared_ptr<const engine::AnimatorController> _AnimatorController;
  PlayerComponent* _PlayerComponent = nullptr;
  engine::Animator* _Animator = nullptr;
  engine::ParticleSystem* _RunEffect = nullptr;
  engine::ParticleSystem* _SlidingEffect = nullptr;
  engine::ParticleSystem* _GoalEffect = nullptr;
  engine::ParticleSystem* _VictoryEffect = nullptr;
  std::vector<engine::MeshRenderer*> allMeshs;
  std::vector<engine::SkinnedMeshRenderer*> allSkinMeshs;
  engine::SceneObject* goalRankRoot = nullptr;
  engine::SceneObject* goalRank[5] = {};
  engine::SceneObject* arrowTop = nullptr;
  engine::Slider* chargeSlider = nullptr;
  engine::Image* chargeColorImage = nullptr;
  engine::Collider* collider = nullptr;
  engine::SphereCollider* sphereCollider = nullptr;
  engine::SceneObject* nameTextTop = nullptr;
  engine::Text* nameText = nullptr;
  engine::SceneObject* newCommerTop = nullptr;
  std::vector<engine::SceneObject*> flags;
  NavMeshDirComponent* navMeshDirComponent = nullptr;
  bool shadow = true;

 private:
  // The effects' objects, shown and hidden even where no particle system sits on them.
  engine::SceneObject* goalEffectObject_ = nullptr;
  engine::SceneObject* victoryEffectObject_ = nullptr;

  // A child of the racer by path; one error line naming the path when it is missing.
  engine::SceneObject* FindPart(engine::SceneObject& root, const std::string& path) const;
  void FindEffects(engine::SceneObject& root);
  void FindLabels(engine::SceneObject& root);
  void FindNamePlate(engine::SceneObject& root);
  void BindBody(IngameCharacterModel& model);
  void ForgetParts();
  // The pieces drawn by the renderer, animator, particles and UI (character_view_parts.cpp).
  void BindAnimator(engine::SceneObject& body);
  void FindGauge();
  void FindNameText();
  void CollectRenderers();
  void ApplyBodyMaterial(engine::SceneObject& bodyPart, const std::string& materialPath);
};

#pragma once
// "Animator": plays an animator controller on its object. Template settings:
//   { "type": "Animator", "controller": "Prefab/Player/AC_Character", "speed": 1 }
// The post-frame animation step (AnimationSystem) advances it: transitions are taken, clips are
// evaluated onto the named descendants (resolved once per controller, by handle afterwards),
// cross-fades blend, and clip events reach the AnimationEventReceiver components of this object.
//
// Without a controller (or with one that failed to load) it keeps its object in the default pose
// and ignores parameters. Parameter names the controller lacks are logged once per animator.
// Playback state and parameters are kept while the object is hidden.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class SceneObject;

class Animator : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Replaces the controller: parameters take its defaults, every layer enters its default state,
  // and the targets are resolved again at the next evaluation. Null leaves the default pose.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // A trigger stays set until a transition that tests it is taken, or until reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Overall playback speed, multiplying every state's own speed (1: as authored, 0: frozen).
  void SetSpeed(float speed) { speed_ = speed; }
  float speed() const { return speed_; }

  // Time in the current state divided by its clip's length: 0 at entry, 1 after one pass, 2.5
  // halfway through a looping clip's third pass. A state without a clip counts as one second
  // long. During a cross-fade the current state is still the one being left. 0 for a layer the
  // controller lacks.
  float GetCurrentStateNormalizedTime(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const;
  // Empty without a controller.
  std::string_view currentStateName(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Jumps to `state` at once (no cross-fade) at the given normalised time. An unknown state is
  // logged and ignored.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // One animation step of `dt` seconds of frame time: transitions, clip times, events, pose.
  void Advance(float dt);
  // Resolves the clips' target paths again (after the object's children were replaced).
  void Rebind() { bound_ = false; }

 private:
  struct LayerState {
    int state = 0;
    float time = 0;  // seconds in `state`, counting every pass
    int next = -1;   // destination of a cross-fade in progress, or -1
    float nextTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float weight = 1;
    bool entering = true;  // events at the state's very start still due
    bool nextEntering = false;
  };
  enum class SlotKind { Position, Rotation, Scale, Visibility };
  struct Slot {
    ObjectHandle target;
    SlotKind kind = SlotKind::Position;
    Vec4 rest{0};     // the value found when binding: the default pose
    Vec4 written{0};  // last value written, so an unchanged pose leaves the transform alone
  };

  int Parameter(std::string_view name, AnimatorParameterType type) const;
  void ResetLayers();
  void Bind();
  SceneObject* FindTarget(const std::string& path) const;
  // -1 when the clip names a child that is not there; the child's path is added to `missing`.
  int BindSlot(const std::string& path, SlotKind kind, std::vector<std::string>& missing);
  // One line for every child the clips name that is missing: the model below is not the one
  // the clips were made for.
  void ReportMissingTargets(const std::vector<std::string>& missing, const std::string& clip) const;
  static SlotKind KindOf(ClipProperty property);
  static Vec4 Blend(SlotKind kind, const Vec4& a, const Vec4& b, float f);
  void AdvanceLayer(int layer, float dt);
  bool ExitReached(const AnimatorTransition& t, const AnimatorState& state, float before,
                   float now) const;
  bool TryTransitions(int layer, float beforeNormalized);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void StartTransition(int layer, const AnimatorTransition& t);
  float StateSpeed(const AnimatorState& state) const;
  float StateLength(const AnimatorState& state) const;
  float Normalized(const AnimatorState& state, float time) const;
  // Events of `state` whose times lie in (from, to] of its playing time ([from, to] when
  // `inclusive`), once per pass of a looping clip.
  void FireEvents(const AnimatorState& state, float from, float to, bool inclusive);
  void SendEvent(const std::string& name);
  void SamplePose(int layer, int state, float time, std::vector<Vec4>& pose) const;
  void Evaluate();
  void WritePose();

  std::shared_ptr<const AnimatorController> controller_;
  uint32_t controllerVersion_ = 0;
  std::vector<float> values_;  // per controller parameter
  std::vector<LayerState> layers_;
  float speed_ = 1;

  bool bound_ = false;
  std::vector<Slot> slots_;
  // [layer][state][channel] -> slot index, or -1 for a target that is missing.
  std::vector<std::vector<std::vector<int>>> channelSlots_;
  std::vector<Vec4> pose_, layerPose_, fadePose_;
  mutable std::vector<std::string> warnedNames_;
};

}  // namespace engine

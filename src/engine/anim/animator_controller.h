#pragma once
// An animator controller: the parameters and the state machines (one per layer) that an Animator
// plays. Immutable once loaded and shared; each Animator keeps its own parameter values and
// playback state, so "a copy of the controller" is simply another Animator using it.
// The JSON format is described in docs/animation.md.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/resources.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;  // ints and bools held as floats (exact for the game's small values)
};

enum class ConditionOp { If, Equals, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into AnimatorController::parameters
  ConditionOp op = ConditionOp::If;
  float value = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 for a transition from any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;                // normalised time of the source state at which it may leave
  float duration = 0;                // cross-fade, seconds
  float offset = 0;                  // normalised time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: an empty state that holds the pose
  std::string clipPath;
  float speed = 1;
  int speedParameter = -1;  // float parameter multiplying the speed, or -1
  bool loop = false;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;  // 0..1; layer 0 always counts as 1
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // checked first, in order
  std::vector<AnimatorTransition> transitions;          // by source, in order

  int FindState(std::string_view name) const;  // -1 when absent
};

struct AnimatorController : Asset {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view name) const;  // -1 when absent

  static const std::vector<std::string>& Extensions();
  // Parses the JSON format and loads the states' clips through `world`'s caches (without a World
  // the states name their clips but hold none); null after one error line naming `path` (a clip
  // that fails leaves its state empty, logged with the clip's path).
  static std::shared_ptr<AnimatorController> FromBytes(std::string bytes, std::string_view path,
                                                       World* world = nullptr);
  // Cached by resource path in the World's assets; null when it does not load.
  static std::shared_ptr<const AnimatorController> Load(World& world, std::string_view path);

 private:
  std::unordered_map<std::string, int> parameterIndex_;
  friend class AnimatorControllerParser;
};

}  // namespace engine

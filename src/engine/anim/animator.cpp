/*
 * Plays a controller's layered states on a scene object. Advance drives a step: it binds clip
 * channels to objects if needed, moves each layer's clocks, fires the events they pass, tries
 * transitions, then mixes the sampled poses and writes them out. Parameter setters just store
 * numbers, which conditions and state speeds read during a step. Event receivers run in the middle
 * of a step and may replace the controller, so controllerVersion_ is compared after events and the
 * rest of the step is dropped when it changed. Clips and controllers are shared and read-only;
 * clocks, parameter values and slots belong to the animator.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world_services.h"

namespace engine {
namespace {

// Passes of a looping clip whose events one step may fire; a longer step (a tiny clip and a huge
// frame) fires these and skips the rest rather than stall the frame.
constexpr int kMaxEventPasses = 64;
// Bounds both the configured speed and the product made in StateSpeed, so a step moves a clock by
// at most 1000 times its dt.
constexpr float kMaxSpeed = 1000;

// Poses hold all kinds of value as Vec4, with quaternions as (x, y, z, w); Quat's constructor
// wants w first, so conversions go through this pair.
Vec4 QuatToVec4(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}
Quat Vec4ToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}

}  // namespace

void Animator::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("speed", speed_, Between(-kMaxSpeed, kMaxSpeed));
  std::string controller;
  // A controller that fails to load arrives as null, which leaves the animator without layers and
  // makes Advance return at once.
  if (read.Read("controller", controller))
    SetController(AnimatorController::Load(gameObject().world(), controller));
}

void Animator::OnEnable() {
  AnimationSystem::Of(gameObject().world()).Add(this);
}

void Animator::OnDisable() {
  // Find, unlike Of, does not create the system, so disabling an animator never brings one into
  // being.
  if (AnimationSystem* system = AnimationSystem::Find(gameObject().world())) system->Remove(this);
}

void Animator::OnDestroy() {
  // The system's list holds raw pointers, so the animator has to leave it before it goes away.
  OnDisable();
}

// The version rises even for null or for the same controller, so a step in progress notices any
// call. Binding waits for the next Advance. Objects keep the pose last written to them, and the
// next Bind takes that as their rest pose.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ++controllerVersion_;
  values_.clear();
  layers_.clear();
  bound_ = false;
  if (!controller_) return;
  // Keeps values_ parallel to the controller's parameters; conditions and speedParameter index
  // straight into it.
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
  ResetLayers();
}

void Animator::ResetLayers() {
  layers_.assign(controller_->layers.size(), LayerState{});
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].state = controller_->layers[i].defaultState;
    layers_[i].weight = controller_->layers[i].weight;
  }
}

// Turns a name into an index into values_, or -1. A Bool request also accepts a Trigger, so
// SetBool and GetBool work on triggers, but SetTrigger does not accept a Bool. Without a
// controller or a name it returns -1 silently.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  if (!controller_ || name.empty()) return -1;
  const int index = controller_->FindParameter(name);
  const bool matches =
      index >= 0 && (controller_->parameters[index].type == type ||
                     (type == AnimatorParameterType::Bool &&
                      controller_->parameters[index].type == AnimatorParameterType::Trigger));
  if (matches) return index;
  const std::string key = "parameter:" + std::string(name);
  // The key leaves out the type, so each name is reported once per animator, even if it is later
  // asked for as another type.
  if (std::find(warnedNames_.begin(), warnedNames_.end(), key) == warnedNames_.end()) {
    warnedNames_.push_back(key);
    Log::Error("Animator on \"" + gameObject().Path() + "\": controller \"" + controller_->path +
               "\" has no " + (index < 0 ? "" : "such ") + "parameter \"" + std::string(name) +
               "\"" + (index < 0 ? "" : " of that type"));
  }
  return -1;
}

// The value stays 1 across steps until ConsumeTriggers or a reset clears it, so a trigger can wait
// for a transition's exit time.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) {
    // Integers are stored as floats and are exact up to 16777216; 16777217 would read back as
    // 16777216.
    values_[i] = static_cast<float>(value);
  }
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) values_[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) values_[i] = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i] != 0;
}

// Never returns 0, because callers divide by it. A state without a clip lasts 1 s, so its
// normalised time equals its seconds.
float Animator::StateLength(const AnimatorState& state) const {
  if (!state.clip) return 1.0f;
  return std::max(state.clip->length, 1e-4f);
}

// Not wrapped: 5 s into a 2 s clip is 2.5, where the whole part counts finished passes.
float Animator::Normalized(const AnimatorState& state, float time) const {
  return time / StateLength(state);
}

// Multiplies state speed, animator speed and the optional parameter: 2 * 0.5 * 3 gives 3. The
// finite test must come before the clamp, which would let NaN through.
float Animator::StateSpeed(const AnimatorState& state) const {
  float s = state.speed * speed_;
  if (state.speedParameter >= 0) s *= values_[state.speedParameter];
  // A runaway parameter (NaN, a huge value) must not push the clock past what it can count.
  return std::isfinite(s) ? std::clamp(s, -kMaxSpeed, kMaxSpeed) : 0.0f;
}

// During a cross-fade this still describes the state being left, and the value may exceed 1.
float Animator::GetCurrentStateNormalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  const LayerState& ls = layers_[layer];
  return Normalized(controller_->layers[layer].states[ls.state], ls.time);
}

bool Animator::IsInState(std::string_view state, int layer) const {
  return layer >= 0 && layer < layerCount() && currentStateName(layer) == state;
}

// The view points into the controller's own data, so it must not outlive that controller.
std::string_view Animator::currentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return controller_->layers[layer].states[layers_[layer].state].name;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

// Cuts straight to the state and drops a running cross-fade; naming the current state restarts it.
// A normalizedTime of 0.5 in a 2 s clip starts at 1 s. Setting `entering` makes events lying
// exactly at the start time fire on the next step.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (layer < 0 || layer >= layerCount()) return;
  const AnimatorLayer& l = controller_->layers[layer];
  const int index = l.FindState(state);
  if (index < 0) {
    Log::Error("Animator on \"" + gameObject().Path() + "\": no state \"" + std::string(state) +
               "\" in \"" + controller_->path + "\"");
    return;
  }
  LayerState& ls = layers_[layer];
  ls.state = index;
  ls.time = normalizedTime * StateLength(l.states[index]);
  ls.entering = true;
  ls.next = -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layer == 0 ? 1.0f : layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is the base and keeps full weight, so calls for it are ignored, as are layers out of
  // range.
  if (layer > 0 && layer < layerCount()) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// --- stepping -------------------------------------------------------------------------------

void Animator::Advance(float dt) {
  if (!controller_) return;
  if (!bound_) Bind();
  // The version catches a swap that a pointer comparison would miss, such as the same controller
  // set again. The extra reference keeps the old states and clips alive while AdvanceLayer and
  // FireEvents still refer to them.
  const uint32_t version = controllerVersion_;
  auto keep = controller_;  // an event handler may replace the controller mid-step
  for (int l = 0; l < layerCount(); ++l) {
    AdvanceLayer(l, dt);
    // The slots still belong to the old controller here, so no pose is evaluated; the new one
    // binds and starts with the next step.
    if (version != controllerVersion_) return;
  }
  Evaluate();
  WritePose();
}

void Animator::AdvanceLayer(int layer, float dt) {
  const AnimatorLayer& l = controller_->layers[layer];
  LayerState& ls = layers_[layer];
  const AnimatorState& current = l.states[ls.state];
  const float before = ls.time;
  const uint32_t version = controllerVersion_;
  ls.time += dt * StateSpeed(current);
  // The flag is cleared before the events go out, so a receiver that calls Play can set it again
  // for the next step.
  FireEvents(current, before, ls.time, std::exchange(ls.entering, false));
  // SetController has rebuilt layers_, so `ls` no longer refers to a live layer and must not be
  // touched past this point.
  if (version != controllerVersion_) return;  // a receiver gave this animator another controller
  if (ls.next >= 0) {
    const AnimatorState& next = l.states[ls.next];
    const float nextBefore = ls.nextTime;
    ls.nextTime += dt * StateSpeed(next);
    FireEvents(next, nextBefore, ls.nextTime, std::exchange(ls.nextEntering, false));
    if (version != controllerVersion_) return;
    // The fade follows the animator's speed but not the states' own: at speed 2 a fade of 0.2 s
    // takes 0.1 s, at 0 it stands still. The absolute value lets it finish during reverse play
    // too.
    ls.fadeElapsed += dt * std::abs(speed_);
    if (ls.fadeElapsed >= ls.fadeDuration) {
      // The incoming state keeps its clock and is not marked as entering, since it already fired
      // its events during the fade.
      ls.state = ls.next;
      ls.time = ls.nextTime;
      ls.next = -1;
    }
    return;  // a cross-fade runs to its end before the next transition
  }
  TryTransitions(layer, Normalized(current, before));
}

bool Animator::ExitReached(const AnimatorTransition& t, const AnimatorState& state, float before,
                           float now) const {
  if (!t.hasExitTime) return true;
  // Compares the unwrapped time: an exitTime of 2.5 on a loop is reached halfway through the third
  // pass. Clocks run on past a clip's end, so a non-looping state gets beyond 1 as well.
  if (!state.loop || t.exitTime >= 1) return now >= t.exitTime;
  // Looping with an exit point inside the pass: reached in every pass once past it.
  // A step that jumps over the exit point and wraps past the pass end counts as well.
  return now - std::floor(now) >= t.exitTime ||
         std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
}

// Starts at most one transition: any-state ones are tried before those of the current state, each
// in list order, and the first match wins. `beforeNormalized` must be measured on the current
// state, as ExitReached compares it with `now`.
bool Animator::TryTransitions(int layer, float beforeNormalized) {
  const AnimatorLayer& l = controller_->layers[layer];
  LayerState& ls = layers_[layer];
  const AnimatorState& current = l.states[ls.state];
  const float now = Normalized(current, ls.time);
  for (const AnimatorTransition& t : l.anyStateTransitions) {
    if (!ConditionsHold(t)) continue;
    if (t.to == ls.state && !t.canTransitionToSelf) {
      // Left set, the trigger would fire this transition later, once some other state was playing.
      ConsumeTriggers(t);  // aimed at the state already playing: nothing to restart
      continue;
    }
    if (!ExitReached(t, current, beforeNormalized, now)) continue;
    StartTransition(layer, t);
    return true;
  }
  for (const AnimatorTransition& t : l.transitions) {
    if (t.from != ls.state || !ConditionsHold(t)) continue;
    // Triggers are not consumed when the exit time is still ahead, so the request stays pending
    // for later steps.
    if (!ExitReached(t, current, beforeNormalized, now)) continue;
    StartTransition(layer, t);
    return true;
  }
  return false;
}

// All conditions must hold, and an empty list holds, leaving the exit time alone to decide.
// Parameter indices are used unchecked, so they must be valid for values_.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[c.parameter];
    bool holds = false;
    switch (c.op) {
      case ConditionOp::If:
        holds = v != 0;
        break;
      case ConditionOp::Equals:
        holds = v == c.value;
        break;
      case ConditionOp::NotEqual:
        holds = v != c.value;
        break;
      case ConditionOp::Greater:
        holds = v > c.value;
        break;
      case ConditionOp::Less:
        holds = v < c.value;
        break;
      case ConditionOp::GreaterOrEqual:
        holds = v >= c.value;
        break;
      case ConditionOp::LessOrEqual:
        holds = v <= c.value;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Clears only the triggers this transition tests; other triggers and plain bools keep their
// values.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger) {
      values_[c.parameter] = 0;
    }
  }
}

void Animator::StartTransition(int layer, const AnimatorTransition& t) {
  ConsumeTriggers(t);
  LayerState& ls = layers_[layer];
  const AnimatorState& to = controller_->layers[layer].states[t.to];
  // The offset is a fraction of the target's length: 0.25 of a 2 s clip starts it at 0.5 s.
  const float start = t.offset * StateLength(to);
  // An instant change replaces the state before this step's pose is evaluated, so the new state
  // already shows in this frame. A fade starts at 0 elapsed and first shows the old pose.
  if (t.duration <= 0) {
    ls.state = t.to;
    ls.time = start;
    ls.entering = true;
    return;
  }
  ls.next = t.to;
  ls.nextTime = start;
  ls.nextEntering = true;
  ls.fadeElapsed = 0;
  ls.fadeDuration = t.duration;
}

// Fires events in the window after `from` up to and including `to`, so one lying on the border of
// two steps fires once; `inclusive` adds `from` itself for a state just entered. With a 2 s loop
// and an event at 0.5, a step from 1.9 to 2.6 covers passes 0 and 1 and fires at 2.5. Reverse play
// fires nothing.
void Animator::FireEvents(const AnimatorState& state, float from, float to, bool inclusive) {
  if (!state.clip || state.clip->events.empty() || !std::isfinite(to) || to < from ||
      (to == from && !inclusive)) {
    return;
  }
  const float length = StateLength(state);
  // Converting an infinite or NaN quotient to an integer is undefined, which is why `to` is tested
  // for being finite above.
  const auto passes = [&](float t) { return static_cast<int64_t>(std::floor(t / length)); };
  const int64_t first = state.loop ? std::max<int64_t>(passes(from), 0) : 0;
  const int64_t last = state.loop ? std::min(passes(to), first + kMaxEventPasses) : 0;
  for (int64_t pass = first; pass <= last; ++pass) {
    for (const ClipEvent& e : state.clip->events) {
      const float at = static_cast<float>(pass) * length + e.time;
      // A receiver that swaps the controller does not stop this loop; the reference held in
      // Advance keeps the clip alive until it ends.
      if ((at > from || (inclusive && at >= from)) && at <= to) SendEvent(e.name);
    }
  }
}

void Animator::SendEvent(const std::string& name) {
  SceneObject& object = gameObject();
  // By index: a receiver may add components while we walk them.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    // The receiver interface is not derived from Component, so this casts across the object's
    // bases and gives null for components that do not implement it.
    auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
    if (receiver && c->isActiveAndEnabled()) receiver->OnAnimationEvent(name);
  }
}

// --- pose -----------------------------------------------------------------------------------

void Animator::Bind() {
  // Covers the states of all layers up front, so transitions need no lookups. Channels that move
  // the same property of the same path share one slot, which is what lets layers and states blend.
  // Objects added later under a missing path are not picked up until a controller is set again.
  bound_ = true;
  slots_.clear();
  channelSlots_.assign(controller_->layers.size(), {});
  std::unordered_map<std::string, int> byTarget;  // "<kind>:<path>" -> slot
  std::vector<std::string> missing;
  std::string firstClip;  // of the first missing child
  for (size_t l = 0; l < controller_->layers.size(); ++l) {
    const AnimatorLayer& layer = controller_->layers[l];
    channelSlots_[l].resize(layer.states.size());
    for (size_t s = 0; s < layer.states.size(); ++s) {
      const AnimatorState& state = layer.states[s];
      if (!state.clip) continue;
      for (const ClipChannel& channel : state.clip->channels) {
        const SlotKind kind = KindOf(channel.property);
        const std::string key = std::to_string(static_cast<int>(kind)) + ":" + channel.path;
        auto it = byTarget.find(key);
        if (it == byTarget.end()) {
          // A missing target is remembered as -1, so its lookup and report are not repeated for
          // other clips.
          it = byTarget.emplace(key, BindSlot(channel.path, kind, missing)).first;
          if (missing.size() == 1 && firstClip.empty()) firstClip = state.clipPath;
        }
        // One entry per channel, even for -1, because SamplePose pairs channel i with entry i.
        channelSlots_[l][s].push_back(it->second);
      }
    }
  }
  ReportMissingTargets(missing, firstClip);
  pose_.resize(slots_.size());
  layerPose_.resize(slots_.size());
  fadePose_.resize(slots_.size());
}

void Animator::ReportMissingTargets(const std::vector<std::string>& missing,
                                    const std::string& clip) const {
  if (missing.empty()) return;
  // The key is made of the count and the first path, such as "targets:3:Hips", so binding again
  // with the same gaps stays quiet.
  const std::string key = "targets:" + std::to_string(missing.size()) + ":" + missing.front();
  if (std::find(warnedNames_.begin(), warnedNames_.end(), key) != warnedNames_.end()) return;
  warnedNames_.push_back(key);
  // The objects below name the model (its root is named after its file).
  std::string below;
  for (const auto& child : gameObject().children()) {
    below += (below.empty() ? "\"" : ", \"") + child->name() + "\"";
  }
  // Named by its files: the controller, and the clip (a model's file, "<model>#<clip>").
  const std::string controller = controller_ ? controller_->path : std::string();
  Log::Error("Animator on \"" + gameObject().Path() + "\" (controller \"" + controller +
             "\"): clip \"" + clip + "\" and others name " + std::to_string(missing.size()) +
             " children that are missing below it (first \"" + missing.front() +
             "\"); the model below (" + (below.empty() ? "none" : below) +
             ") has another skeleton");
}

// Both rotation properties share a kind because PoseAt delivers quaternions for either.
Animator::SlotKind Animator::KindOf(ClipProperty property) {
  switch (property) {
    case ClipProperty::Position:
      return SlotKind::Position;
    case ClipProperty::Rotation:
    case ClipProperty::EulerRotation:
      return SlotKind::Rotation;
    case ClipProperty::Scale:
      return SlotKind::Scale;
    case ClipProperty::Visibility:
      return SlotKind::Visibility;
  }
  return SlotKind::Position;
}

SceneObject* Animator::FindTarget(const std::string& path) const {
  SceneObject& self = gameObject();
  if (path.empty()) return &self;
  if (SceneObject* found = self.Find(path)) return found;
  // A model's clip names its nodes from the model's root; when a template wraps the model (the
  // animator on the wrapper, the model one level down), look below each direct child too.
  for (const auto& child : self.children()) {
    if (SceneObject* found = child->Find(path)) return found;
  }
  return nullptr;
}

int Animator::BindSlot(const std::string& path, SlotKind kind, std::vector<std::string>& missing) {
  SceneObject* target = FindTarget(path);
  if (!target) {
    // Several properties of one missing object add its path just once, so the count reported is of
    // objects.
    if (std::find(missing.begin(), missing.end(), path) == missing.end()) missing.push_back(path);
    return -1;
  }
  Slot slot;
  // A handle instead of a pointer, because the target may be destroyed while the slot lives on;
  // WritePose resolves it for each write.
  slot.target = target->handle();
  slot.kind = kind;
  const Transform& t = target->transform();
  switch (kind) {
    case SlotKind::Position:
      slot.rest = Vec4(t.localPosition(), 0);
      break;
    case SlotKind::Rotation:
      slot.rest = QuatToVec4(t.localRotation());
      break;
    case SlotKind::Scale:
      slot.rest = Vec4(t.localScale(), 0);
      break;
    case SlotKind::Visibility:
      slot.rest = Vec4(target->activeSelf() ? 1.0f : 0.0f, 0, 0, 0);
      break;
  }
  // The object already shows its rest pose, so WritePose leaves it alone until the pose differs.
  slot.written = slot.rest;
  slots_.push_back(slot);
  return static_cast<int>(slots_.size() - 1);
}

// Overwrites only the slots this state's clip drives; the others keep what the caller put in
// `pose`, which is the result of the layers below.
void Animator::SamplePose(int layer, int state, float time, std::vector<Vec4>& pose) const {
  const AnimatorState& s = controller_->layers[layer].states[state];
  if (!s.clip) return;
  const float length = StateLength(s);
  // A loop wraps: 5 s in a 2 s clip samples at 1 s, and -0.5 s becomes 1.5 s after the correction
  // below. Other states hold their first or last pose outside the clip.
  float at = s.loop ? std::fmod(time, length) : std::clamp(time, 0.0f, s.clip->length);
  if (at < 0) at += length;
  const std::vector<int>& slots = channelSlots_[layer][state];
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] < 0) continue;
    pose[slots[i]] = s.clip->channels[i].PoseAt(at);
  }
}

Vec4 Animator::Blend(SlotKind kind, const Vec4& a, const Vec4& b, float f) {
  // Returning the ends untouched avoids rounding, so a settled pose compares equal in WritePose
  // and causes no writes.
  if (f <= 0) return a;
  if (f >= 1) return b;
  switch (kind) {
    case SlotKind::Rotation:
      return QuatToVec4(glm::slerp(Vec4ToQuat(a), Vec4ToQuat(b), f));
    case SlotKind::Visibility:
      return f < 0.5f ? a : b;
    default:
      return a + (b - a) * f;
  }
}

// Starts from the rest pose, so a property the current states do not drive returns to rest. Layers
// then go on top in order: with x = 2 below, x = 4 in the layer and weight 0.5, the result is 3.
void Animator::Evaluate() {
  for (size_t i = 0; i < slots_.size(); ++i) pose_[i] = slots_[i].rest;
  for (int l = 0; l < layerCount(); ++l) {
    const LayerState& ls = layers_[l];
    const float weight = l == 0 ? 1.0f : ls.weight;
    if (weight <= 0) continue;
    if (weight >= 1 && ls.next < 0) {
      SamplePose(l, ls.state, ls.time, pose_);  // the common case: no copies
      continue;
    }
    // Starting from the pose below makes undriven slots blend with themselves and stay unchanged.
    layerPose_ = pose_;
    SamplePose(l, ls.state, ls.time, layerPose_);
    if (ls.next >= 0) {
      // Also starts from the pose below, not from layerPose_, so a property only the old state
      // drives fades back to the lower layers' value.
      fadePose_ = pose_;
      SamplePose(l, ls.next, ls.nextTime, fadePose_);
      const float f = ls.fadeDuration > 0 ? ls.fadeElapsed / ls.fadeDuration : 1.0f;
      for (size_t i = 0; i < slots_.size(); ++i) {
        layerPose_[i] = Blend(slots_[i].kind, layerPose_[i], fadePose_[i], f);
      }
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
      pose_[i] = Blend(slots_[i].kind, pose_[i], layerPose_[i], weight);
    }
  }
}

void Animator::WritePose() {
  World& world = gameObject().world();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    const Vec4& v = pose_[i];
    // Compares with the animator's own last write, not with the object's transform, so a change
    // made by other code stays while the animated value is constant.
    if (v == slot.written) continue;  // untouched transforms keep their version
    // A target that no longer resolves is skipped, and the other slots are still written.
    SceneObject* target = Resolve(world, slot.target);
    if (!target) continue;
    slot.written = v;
    Transform& t = target->transform();
    switch (slot.kind) {
      case SlotKind::Position:
        t.SetLocalPosition(Vec3(v));
        break;
      case SlotKind::Rotation:
        t.SetLocalRotation(Vec4ToQuat(v));
        break;
      case SlotKind::Scale:
        t.SetLocalScale(Vec3(v));
        break;
      case SlotKind::Visibility:
        // Activity is touched only when the flag really changes, as different values on the same
        // side of 0.5 mean the same state.
        if (target->activeSelf() != (v.x > 0.5f)) target->SetActive(v.x > 0.5f);
        break;
    }
  }
}

}  // namespace engine

/*
 * Turns the input queued by the host into one frame's pointer state and callbacks. BeginFrame
 * empties the queues in a fixed order: pointer events, then taps and texts, then signals. Each
 * pointer event updates the shared state before it goes out. EndFrame clears the edges and the
 * movement but keeps down_ and position_, since a held finger spans frames.
 */
#include "engine/input/pointer_input.h"

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace engine {

PointerInput* PointerInput::Find(const World& world) {
  return world.GetSubsystem<PointerInput>();
}

PointerInput& PointerInput::Of(World& world) {
  if (auto* input = world.GetSubsystem<PointerInput>()) return *input;
  return *world.AddSubsystem(std::make_unique<PointerInput>());
}

int PointerInput::AddListener(Listener listener) {
  listeners_.emplace(nextId_, std::move(listener));
  return nextId_++;
}

void PointerInput::RemoveListener(int id) {
  listeners_.erase(id);
}

void PointerInput::BeginFrame(World& world) {
  // Taken out first: an event queued by a handler during the loop waits for the next frame instead
  // of changing the vector being walked.
  auto events = std::move(pending_);
  pending_.clear();
  for (const PointerEvent& event : events) {
    if (event.phase == PointerPhase::Down) {
      pressedThisFrame_ = true;
    } else if (down_) {
      // Measured before position_ is overwritten. A press adds nothing, so the jump from the last
      // touch is not movement: down at (10, 10), move to (14, 10), up at (15, 12) gives (5, 2).
      delta_ += event.position - position_;
      if (event.phase == PointerPhase::Up) releasedThisFrame_ = true;
    }
    down_ = event.phase != PointerPhase::Up;
    position_ = event.position;
    if (router_ && router_->RoutePointer(event)) continue;
    // A listener may remove listeners (a gesture hides its panel): those removed hear no more.
    std::vector<int> ids;
    for (const auto& entry : listeners_) ids.push_back(entry.first);
    for (int id : ids) {
      auto it = listeners_.find(id);
      if (it == listeners_.end()) continue;
      // A copy, because a listener that removes itself would destroy the function while it runs.
      Listener listener = it->second;
      listener(event);
    }
  }
  auto taps = std::move(pendingTaps_);
  pendingTaps_.clear();
  for (const ScriptedUiEvent& scripted : taps) {
    // Deliver comes first in the test, so every entry is tried; only the first failure with a
    // script line is kept.
    if (Deliver(world, scripted) || scripted.scriptLine == 0 || !scriptFailure_.empty()) continue;
    scriptFailure_ = "input script line " + std::to_string(scripted.scriptLine) + ": nothing to " +
                     (scripted.text ? "type into" : "tap") + " at \"" + scripted.path + "\"";
    Log::Error(scriptFailure_);
  }
  // Taken only now, so a signal queued by a handler above still goes out this frame.
  auto signals = std::move(pendingSignals_);
  pendingSignals_.clear();
  for (const AppSignal signal : signals) {
    Trace::Event("signal", {{"signal", ToString(signal)}});
    if (signalListener_) signalListener_(signal);
  }
}

bool PointerInput::Deliver(World& world, const ScriptedUiEvent& scripted) {
  const std::string& path = scripted.path;
  if (router_) {
    return scripted.text ? router_->RouteText(path, *scripted.text) : router_->RouteTap(path);
  }
  if (scripted.text) {
    Log::Error("text: no UI to type into \"" + path + "\"");
    return false;
  }
  SceneObject* target = world.Find(path);
  if (!target || !target->activeInHierarchy()) {
    Log::Error("tap: no active UI object at \"" + path + "\"");
    return false;
  }
  Trace::Event("tap", {{"path", path}});
  for (const auto& component : target->components()) {
    if (component->isActiveAndEnabled()) component->OnPointerClick();
  }
  // Finding an active object is enough, even when no component was enabled to take the click.
  return true;
}

void PointerInput::EndFrame(World&) {
  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
  delta_ = Vec2(0);
}

const char* ToString(AppSignal signal) {
  switch (signal) {
    case AppSignal::Back:
      return "back";
    case AppSignal::FocusLost:
      return "focus_lost";
  }
  return "?";
}

const char* ToString(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down:
      return "down";
    case PointerPhase::Move:
      return "move";
    case PointerPhase::Up:
      return "up";
  }
  return "?";
}

}  // namespace engine

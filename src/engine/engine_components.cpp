// The engine's component types by the names templates use. Each subsystem adds its line here.
#include "engine/core/component_registry.h"
#include "engine/input/flick_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/transform_gesture.h"

namespace engine {

void RegisterEngineComponents() {
  ComponentRegistry::Register<PressGesture>("PressGesture");
  ComponentRegistry::Register<ReleaseGesture>("ReleaseGesture");
  ComponentRegistry::Register<TransformGesture>("TransformGesture");
  ComponentRegistry::Register<FlickGesture>("FlickGesture");
}

}  // namespace engine

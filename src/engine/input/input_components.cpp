/*
 * Binds the gesture component types to the strings the registry knows them by; changing a string
 * here breaks templates that still use the old one.
 */
#include "engine/input/input_components.h"

#include "engine/core/component_registry.h"
#include "engine/input/flick_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/transform_gesture.h"

namespace engine {

void RegisterInputComponents() {
  ComponentRegistry::Register<PressGesture>("PressGesture");
  ComponentRegistry::Register<ReleaseGesture>("ReleaseGesture");
  ComponentRegistry::Register<TransformGesture>("TransformGesture");
  ComponentRegistry::Register<FlickGesture>("FlickGesture");
}

}  // namespace engine

/*
 * Switches a component on or off and calls OnEnable or OnDisable only when its running state
 * changes.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  const bool wasRunning = isActiveAndEnabled();
  enabled_ = enabled;
  if (enabled && owner_) owner_->world().NoteStartable();
  const bool running = isActiveAndEnabled();
  // Before Awake no hook is due here; the object calls OnEnable when it wakes its components.
  if (!awoken_ || wasRunning == running) return;
  if (running) {
    OnEnable();
  } else {
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace engine

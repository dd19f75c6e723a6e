/*
 * Keeps a component's place in its World's list and turns changes of its enabled flag into
 * OnEnable and OnDisable.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() {
  if (listedAs_ && owner_) owner_->world().RemoveListed(*listedAs_, this);
}

void Component::ListInWorld(const std::type_info& kind) {
  if (listedAs_ || !owner_) return;
  owner_->world().AddListed(kind, this);
  listedAs_ = &kind;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  const bool wasRunning = isActiveAndEnabled();
  enabled_ = enabled;
  if (enabled && owner_) owner_->world().NoteStartable();
  const bool running = isActiveAndEnabled();
  // Hooks follow the combined state, not the flag: enabling a component on an inactive object
  // calls nothing, nor does any change before it is awoken.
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

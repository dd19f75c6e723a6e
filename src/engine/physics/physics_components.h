#pragma once
// Registers the physics subsystem's component types by the names templates use; the host calls it
// through RegisterEngineComponents().

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine

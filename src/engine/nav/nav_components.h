#pragma once
// Registers the nav subsystem's component types by the names templates use; the host calls it
// through RegisterEngineComponents().

namespace engine {

void RegisterNavComponents();

}  // namespace engine

#pragma once
// Registers the input subsystem's component types by the names templates use; the host calls it
// through RegisterEngineComponents().

namespace engine {

void RegisterInputComponents();

}  // namespace engine

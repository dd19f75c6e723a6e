#pragma once
// Registers the particle subsystem's component types by the names templates use.

namespace engine {

void RegisterFxComponents();

}  // namespace engine

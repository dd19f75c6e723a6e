#pragma once
// Registers the animation subsystem's component types by the names templates use.

namespace engine {

void RegisterAnimComponents();

}  // namespace engine

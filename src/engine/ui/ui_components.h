#pragma once

namespace engine {

// Registers the UI's component types by the names templates use.
void RegisterUiComponents();

}  // namespace engine

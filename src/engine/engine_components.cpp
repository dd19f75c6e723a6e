// The engine's component types by the names templates use. Each subsystem adds its line here.
#include "engine/core/component_registry.h"

namespace engine {

void RegisterEngineComponents() {}

}  // namespace engine

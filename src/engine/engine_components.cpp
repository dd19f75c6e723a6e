// The engine's component types by the names templates use. Each subsystem adds its line here.
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterEngineComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine

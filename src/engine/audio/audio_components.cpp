/*
 * Binds the name "AudioSource" to its component type in the component registry.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine

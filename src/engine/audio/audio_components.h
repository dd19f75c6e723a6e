#pragma once
// Registers the audio subsystem's component types by the names templates use; the host calls it
// through RegisterEngineComponents().

namespace engine {

void RegisterAudioComponents();

}  // namespace engine

#include "audio/sound_clips.h"

#include "engine/core/resources.h"

namespace sound_clips {

std::shared_ptr<const engine::AudioClip> LoadIfPresent(std::string_view path) {
  // A missing clip is logged by the loader (one line naming it); the sound is simply not played.
  return engine::Resources::Load<engine::AudioClip>(path);
}

}  // namespace sound_clips

#include "audio/sound_clips.h"

#include "engine/core/resources.h"

namespace sound_clips {

std::shared_ptr<const engine::AudioClip> LoadIfPresent(std::string_view path) {
  if (!engine::Resources::FindFile(path, engine::AudioClip::Extensions())) return nullptr;
  return engine::Resources::Load<engine::AudioClip>(path);
}

}  // namespace sound_clips

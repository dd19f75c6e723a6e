#pragma once
// Clip loading for the players: a clip that is not there is absent (the players fall back or stay
// silent) after one error line from the loader naming it.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace sound_clips {

std::shared_ptr<const engine::AudioClip> LoadIfPresent(std::string_view path);

}  // namespace sound_clips

#pragma once
// Clip loading for the players: a clip that is not there is simply absent (the players fall
// back or stay silent), so no error line is written for it.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace sound_clips {

std::shared_ptr<const engine::AudioClip> LoadIfPresent(std::string_view path);

}  // namespace sound_clips

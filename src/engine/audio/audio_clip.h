#pragma once
// A sound clip: the encoded bytes of a .wav or .ogg file under assets/ and what its header says
// (rate, channels, length). Devices decode it themselves when it first plays.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace engine {

struct AudioClip : Asset {
  std::string bytes;  // the file as stored
  int frequency = 0;  // samples per second
  int channels = 0;
  int64_t samples = 0;  // per channel

  // Seconds of sound.
  float length() const { return frequency > 0 ? static_cast<float>(samples) / frequency : 0.0f; }
  // The file's name without folders ("bgm001" for "Sound/BGM/bgm001").
  std::string name() const;

  static const std::vector<std::string>& Extensions();
  // Null (and an error line) for bytes that are neither PCM WAV nor Ogg Vorbis.
  static std::shared_ptr<AudioClip> FromBytes(std::string bytes, std::string_view path);
};

}  // namespace engine

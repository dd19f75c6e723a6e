#pragma once
// Where sound goes: the sound card (SDL2_mixer) or a silent recorder. A device plays voices: one
// clip playing once or looping, at a volume, until it ends or is stopped.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// 0 is no voice.
using VoiceId = uint64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts `clip` from its beginning at `volume` (0..1). A looping voice repeats until stopped
  // and never shares its channel with one-shots. 0 when it cannot play.
  virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Playing or paused; false once a one-shot has ended or the voice was stopped.
  virtual bool IsActive(VoiceId voice) const = 0;
  // Once per frame with the frame time: a device without its own clock moves its voices on.
  virtual void Advance(float seconds) {}
};

}  // namespace engine

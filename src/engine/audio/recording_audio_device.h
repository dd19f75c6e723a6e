#pragma once
// A silent device for headless runs and tests: keeps the voices it was asked to play, moves them
// on with the frame time (a one-shot ends after its clip's length) and notes the recent plays.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class RecordingAudioDevice : public AudioDevice {
 public:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    double position = 0.0;  // seconds into the clip
    bool audible() const { return !paused && volume > 0.0f; }
  };
  // Plays remembered: a headless session of hundreds of races starts a hundred voices a race, and
  // keeping them all would grow the game for as long as it runs.
  static constexpr size_t PLAYED_KEPT = 1024;
  struct Played {
    std::string clip;  // resource path
    bool loop;
    float volume;
  };

  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsActive(VoiceId voice) const override { return Find(voice) != nullptr; }
  void Advance(float seconds) override;

  // The voices still playing or paused, oldest first.
  const std::vector<Voice>& voices() const { return voices_; }
  const Voice* Find(VoiceId voice) const;
  // The last PLAYED_KEPT voices started, oldest first.
  const std::deque<Played>& played() const { return played_; }

 private:
  Voice* Find(VoiceId voice);
  std::vector<Voice> voices_;
  std::deque<Played> played_;
  VoiceId nextId_ = 0;
};

}  // namespace engine

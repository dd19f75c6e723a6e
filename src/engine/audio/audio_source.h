#pragma once
// A sound emitter on a scene object: one clip that plays once or loops, plus one-shots that
// overlap each other and the clip. Volume, mute, pause and stop act on all of them.
//
// Template settings: "clip" (resource path), "loop", "volume" (0..1), "mute", "playOnAwake"
// (plays whenever the source is enabled), "playOnStart" (plays once, before its first frame).
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops the one playing; one-shots go on.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  bool loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake = false;
  bool playOnStart = false;

  // The clip from its beginning, replacing it if it was playing. Nothing while disabled.
  void Play();
  // `clip` once, over whatever plays already, at volume() * volumeScale.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // The clip and every one-shot.
  void Stop();
  void Pause();
  void Resume();
  // The clip is playing: started, not paused, not ended or stopped.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // One-shots not yet ended.
  int playingOneShots() const;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  // The device, when voices started earlier still belong to it (else they are forgotten).
  AudioDevice* LiveDevice() const;
  AudioDevice& PlayingDevice();
  float VoiceVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void ApplyVolume();
  void Forget();

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool paused_ = false;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
  uint32_t generation_ = 0;  // of the audio system's device that holds the voices
};

}  // namespace engine

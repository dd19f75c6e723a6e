#pragma once
// The sound card through SDL2_mixer. Each looping voice gets a reserved mixer channel of its own
// (one per looping source, as a source stops its loop before starting the next); one-shots share
// the other channels and overlap. A long looping clip (music) is streamed instead, as the
// mixer's one music stream: decoding a track of minutes whole would take a good part of a second
// and tens of megabytes. Only one device may be open at a time (the mixer is process-wide).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioDevice : public AudioDevice {
 public:
  // The sound card, or the silent recording device (with one information line) when no sound
  // card can be opened.
  static std::unique_ptr<AudioDevice> Open();
  // The same without the line: `silentBecause` says why it is the silent device (empty for the
  // sound card). Callable from another thread while the main one does anything but sound, so the
  // slow probe of a machine's sound cards can run alongside the window's start-up.
  static std::unique_ptr<AudioDevice> OpenQuietly(std::string* silentBecause);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsActive(VoiceId voice) const override;

  // A looping clip at least this long streams.
  static constexpr float kStreamSeconds = 20.0f;

 private:
  struct Decoded {
    std::weak_ptr<const AudioClip> clip;  // the entry is stale once the clip is gone
    Mix_Chunk* chunk = nullptr;
  };

  SdlAudioDevice();
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  void DropStaleChunks();
  int ChannelOf(VoiceId voice) const;
  int FreeLoopChannel();
  int FreeOneShotChannel();
  void AddChannels(int count);
  VoiceId Stream(const std::shared_ptr<const AudioClip>& clip, float volume);
  void StopStream();
  // The voice is the music stream (every call on a voice asks this first).
  bool IsStream(VoiceId voice) const { return voice != 0 && voice == streamVoice_; }

  std::map<const AudioClip*, Decoded> chunks_;
  std::vector<VoiceId> channelVoice_;  // the voice each mixer channel was last given
  int reserved_ = 0;                   // channels [0, reserved_) are for loops
  VoiceId nextId_ = 0;
  // The music stream: it reads the clip's bytes as it plays, so it holds the clip.
  _Mix_Music* stream_ = nullptr;
  std::shared_ptr<const AudioClip> streamClip_;
  VoiceId streamVoice_ = 0;
};

}  // namespace engine

/*
 * Plays one main clip and any number of overlapping one-shots for a scene object through its
 * world's audio device. The voice ids it keeps mean something only to the device generation that
 * issued them. Methods that start sound therefore go through PlayingDevice, which drops outdated
 * ids, while the others use LiveDevice and leave the device alone when the generation differs.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/trace.h"

namespace engine {
void AudioSource::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  std::string clip;
  if (read.Read("clip", clip)) clip_ = Resources::Load<AudioClip>(clip);
  read.Read("volume", volume_, Between(0, 1));
  read.Read("loop", loop_);
  read.Read("mute", mute_);
  read.Read("playOnAwake", playOnAwake);
  read.Read("playOnStart", playOnStart);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// Left to OnEnable when both flags are set, because a second Play would restart the clip.
void AudioSource::Start() {
  if (playOnStart && !playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

AudioDevice* AudioSource::LiveDevice() const {
  AudioSystem* system = AudioSystem::Find(gameObject().world());
  return system && system->generation() == generation_ ? &system->device() : nullptr;
}

// Must be called before voice_ or oneShots_ is used to start sound. If the generation went from 1
// to 2, the old ids are forgotten without being stopped, as they could name other voices on the
// new device.
AudioDevice& AudioSource::PlayingDevice() {
  AudioSystem& system = AudioSystem::Of(gameObject().world());
  if (system.generation() != generation_) {
    Forget();
    generation_ = system.generation();
  }
  return system.device();
}

// Makes no device calls, so voices that are still live have to be stopped first.
void AudioSource::Forget() {
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
}

// Setting the same clip leaves it playing. A different one silences the main voice without
// starting the new clip, and one-shots play on.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  if (AudioDevice* device = LiveDevice(); device && voice_) device->Stop(voice_);
  voice_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  AudioDevice* device = LiveDevice();
  if (!device) return;
  if (voice_) device->SetVolume(voice_, VoiceVolume(1.0f));
  for (const OneShot& shot : oneShots_) device->SetVolume(shot.voice, VoiceVolume(shot.scale));
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  AudioDevice& device = PlayingDevice();
  if (voice_) device.Stop(voice_);
  // Cleared before Resume so that only the one-shots are resumed, not the voice just stopped.
  voice_ = 0;
  if (paused_) Resume();
  if (!clip_) return;
  voice_ = device.Play(clip_, loop_, VoiceVolume(1.0f));
  if (Trace::enabled()) {
    Trace::Event("audio_play",
                 {{"object", gameObject().Path()}, {"clip", clip_->path}, {"loop", loop_}});
  }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  AudioDevice& device = PlayingDevice();
  // Finished one-shots are pruned here, which keeps the list from growing with each call.
  std::erase_if(oneShots_, [&device](const OneShot& s) { return !device.IsActive(s.voice); });
  const float scale = std::max(volumeScale, 0.0f);
  if (VoiceId voice = device.Play(clip, false, VoiceVolume(scale))) {
    oneShots_.push_back({voice, scale});
    // A one-shot started while paused waits for Resume like the rest.
    if (paused_) device.Pause(voice);
  }
}

void AudioSource::Stop() {
  if (AudioDevice* device = LiveDevice()) {
    if (voice_) device->Stop(voice_);
    for (const OneShot& shot : oneShots_) device->Stop(shot.voice);
  }
  // Done even without a live device, since the ids are useless then too.
  Forget();
}

void AudioSource::Pause() {
  paused_ = true;
  AudioDevice* device = LiveDevice();
  if (!device) return;
  if (voice_) device->Pause(voice_);
  for (const OneShot& shot : oneShots_) device->Pause(shot.voice);
}

void AudioSource::Resume() {
  paused_ = false;
  AudioDevice* device = LiveDevice();
  if (!device) return;
  if (voice_) device->Resume(voice_);
  for (const OneShot& shot : oneShots_) device->Resume(shot.voice);
}

// One-shots do not count. The id outlives a clip that has ended, so the device is asked as well.
bool AudioSource::isPlaying() const {
  AudioDevice* device = LiveDevice();
  return device && voice_ && !paused_ && device->IsActive(voice_);
}

// Paused one-shots are included, because IsActive holds for them.
int AudioSource::playingOneShots() const {
  AudioDevice* device = LiveDevice();
  if (!device) return 0;
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(),
                    [device](const OneShot& s) { return device->IsActive(s.voice); }));
}

}  // namespace engine

/*
 * Imitates playback by adding frame time to each voice's position. Being in voices_ is what makes
 * a voice active: Stop and Advance erase it, and later calls with its id find nothing and do
 * nothing.
 */
#include "engine/audio/recording_audio_device.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

VoiceId RecordingAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                   float volume) {
  if (!clip) return 0;
  Voice voice;
  // Counting first makes the first id 1, as 0 means no voice.
  voice.id = ++nextId_;
  voice.clip = clip;
  voice.loop = loop;
  voice.volume = volume;
  voices_.push_back(voice);
  played_.push_back({clip->path, loop, volume});
  if (played_.size() > PLAYED_KEPT) played_.pop_front();
  return voice.id;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void RecordingAudioDevice::Pause(VoiceId voice) {
  if (Voice* v = Find(voice)) v->paused = true;
}

void RecordingAudioDevice::Resume(VoiceId voice) {
  if (Voice* v = Find(voice)) v->paused = false;
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void RecordingAudioDevice::Advance(float seconds) {
  for (Voice& v : voices_) {
    if (v.paused) continue;
    v.position += seconds;
    const double length = v.clip->length();
    if (v.loop && length > 0.0) {
      // Wrapping keeps the overshoot: a 2 s loop at 1.9 s moved by 0.3 s lands at 0.2 s. A zero
      // length is left out, as fmod by zero gives NaN.
      v.position = std::fmod(v.position, length);
    }
  }
  // A one-shot of zero length goes at the first Advance, even when paused.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->length(); });
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [voice](const Voice& v) { return v.id == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) {
  return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

}  // namespace engine

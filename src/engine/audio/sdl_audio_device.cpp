/*
 * Plays clips through SDL2_mixer and ties each voice id to what carries it: a mixer channel, noted
 * in channelVoice_, or the music stream. Play sends a loop of kStreamSeconds or more to Stream;
 * other clips are decoded by ChunkFor and put on a free channel, loops below reserved_ and
 * one-shots from there up. Later calls on a voice test for the stream first, then find its channel
 * through ChannelOf, so the id of an ended sound does nothing.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(SLIDERUN_QUIET_ALSA)
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/audio/recording_audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kLoopChannels = 2;      // music and the effects' loop; more are added on demand
constexpr int kOneShotChannels = 16;  // more are added when every one is busy

// The mixer counts volume in whole steps up to 128: 0.3 gives 38.4, rounded to 38. Values outside
// 0..1 are clamped.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

#if defined(SLIDERUN_QUIET_ALSA)
// ALSA prints every step of a failed card search to stderr; the game says once what it means.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietTheSoundLibrary() {
#if defined(SLIDERUN_QUIET_ALSA)
  snd_lib_error_set_handler(IgnoreAlsaMessage);
#endif
}

}  // namespace

std::unique_ptr<AudioDevice> SdlAudioDevice::Open() {
  std::string silentBecause;
  auto device = OpenQuietly(&silentBecause);
  if (!silentBecause.empty()) Log::Info("No sound card, the game runs silent: " + silentBecause);
  return device;
}

std::unique_ptr<AudioDevice> SdlAudioDevice::OpenQuietly(std::string* silentBecause) {
  silentBecause->clear();
  QuietTheSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *silentBecause = SDL_GetError();
    return std::make_unique<RecordingAudioDevice>();
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
    *silentBecause = Mix_GetError();
    Mix_Quit();
    // SDL counts the starts of a subsystem, so the successful one above needs its own quit before
    // the silent device takes over.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<RecordingAudioDevice>();
  }
  return std::unique_ptr<AudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::SdlAudioDevice() {
  AddChannels(kLoopChannels + kOneShotChannels);
  reserved_ = kLoopChannels;
  Mix_ReserveChannels(reserved_);
}

SdlAudioDevice::~SdlAudioDevice() {
  StopStream();
  // Every channel falls silent before its chunk is freed, and the mixer closes last.
  Mix_HaltChannel(-1);
  for (auto& [key, decoded] : chunks_) Mix_FreeChunk(decoded.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Mix_AllocateChannels takes the new total, not the increase. channelVoice_ grows with it, so its
// index is the channel number; 0 marks a channel not yet given a voice.
void SdlAudioDevice::AddChannels(int count) {
  const int total = static_cast<int>(channelVoice_.size()) + count;
  Mix_AllocateChannels(total);
  channelVoice_.resize(total, 0);
}

// The key is the clip's address, which a later clip may reuse, so a hit counts only while the weak
// pointer lives. Stale entries go before decoding; otherwise the assignment below could overwrite
// a chunk nobody had freed.
Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end() && !it->second.clip.expired()) return it->second.chunk;
  DropStaleChunks();
  SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Error("AudioClip: cannot decode \"" + clip->path + "\": " + Mix_GetError());
    return nullptr;
  }
  chunks_[clip.get()] = Decoded{clip, chunk};
  return chunk;
}

void SdlAudioDevice::DropStaleChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second.clip.expired()) {
      Mix_FreeChunk(it->second.chunk);  // halts any channel still playing it
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

// A sound that ends by itself leaves its id in channelVoice_, hence the Mix_Playing test; paused
// channels still count as playing. Voice 0 is turned away first because it would match an unused
// channel.
int SdlAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t ch = 0; ch < channelVoice_.size(); ++ch) {
    if (channelVoice_[ch] == voice)
      return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
  }
  return -1;
}

int SdlAudioDevice::FreeLoopChannel() {
  for (int ch = 0; ch < reserved_; ++ch) {
    if (!Mix_Playing(ch)) return ch;
  }
  // A further looping source: reserve the next channel, cutting a one-shot that may be on it.
  if (reserved_ + 1 >= static_cast<int>(channelVoice_.size())) AddChannels(kOneShotChannels);
  // With channels 0 and 1 busy, this hands out 2 and reserved_ becomes 3; it never shrinks. At 17
  // reserved of 18 the check above adds 16 first, so one-shots keep some channels.
  const int ch = reserved_++;
  Mix_ReserveChannels(reserved_);
  Mix_HaltChannel(ch);
  return ch;
}

int SdlAudioDevice::FreeOneShotChannel() {
  for (int ch = reserved_; ch < static_cast<int>(channelVoice_.size()); ++ch) {
    if (!Mix_Playing(ch)) return ch;
  }
  // Taken before growing: with 18 channels, the first new one is 18.
  const int ch = static_cast<int>(channelVoice_.size());
  AddChannels(kOneShotChannels);
  return ch;
}

VoiceId SdlAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop,
                             float volume) {
  if (!clip) return 0;
  if (loop && clip->length() >= kStreamSeconds) return Stream(clip, volume);
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  const int ch = loop ? FreeLoopChannel() : FreeOneShotChannel();
  // A channel keeps the volume of its previous voice, so it is set anew, before the sound starts.
  Mix_Volume(ch, MixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    Log::Error(std::string("AudioDevice: cannot play \"") + clip->path + "\": " + Mix_GetError());
    return 0;
  }
  channelVoice_[ch] = ++nextId_;
  return nextId_;
}

// Starting a stream ends the one before, whose id then goes inactive. A failure returns 0, which
// the other calls take as no voice.
VoiceId SdlAudioDevice::Stream(const std::shared_ptr<const AudioClip>& clip, float volume) {
  StopStream();
  SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
  stream_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!stream_) {
    Log::Error("AudioClip: cannot stream \"" + clip->path + "\": " + Mix_GetError());
    return 0;
  }
  Mix_VolumeMusic(MixVolume(volume));
  if (Mix_PlayMusic(stream_, -1) < 0) {
    Log::Error(std::string("AudioDevice: cannot play \"") + clip->path + "\": " + Mix_GetError());
    StopStream();
    return 0;
  }
  streamClip_ = clip;
  streamVoice_ = ++nextId_;
  return streamVoice_;
}

// The music is freed before the clip is let go, since it reads the clip's bytes. Harmless when
// nothing streams.
void SdlAudioDevice::StopStream() {
  if (stream_) {
    Mix_HaltMusic();
    Mix_FreeMusic(stream_);
  }
  stream_ = nullptr;
  streamClip_.reset();
  streamVoice_ = 0;
}

bool SdlAudioDevice::IsActive(VoiceId voice) const {
  if (IsStream(voice)) return Mix_PlayingMusic() != 0;
  return ChannelOf(voice) >= 0;
}

void SdlAudioDevice::Stop(VoiceId voice) {
  if (IsStream(voice)) return StopStream();
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channelVoice_[ch] = 0;
}

void SdlAudioDevice::Pause(VoiceId voice) {
  if (IsStream(voice)) return Mix_PauseMusic();
  if (const int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioDevice::Resume(VoiceId voice) {
  if (IsStream(voice)) return Mix_ResumeMusic();
  if (const int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (IsStream(voice)) {
    Mix_VolumeMusic(MixVolume(volume));
    return;
  }
  if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

}  // namespace engine

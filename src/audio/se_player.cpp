/*
 * Plays effects through two audio sources on one object, finding their clips by name in a map.
 * Clips must be loaded before playSE can use them, as it does not load any itself. The sources are
 * looked up on each call, so a missing object or source is skipped.
 */
#include "audio/se_player.h"

#include "audio/se_model.h"
#include "audio/sound_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "registry/model_manager.h"
#include "util/string_util.h"

void SePlayer::create() {
  engine::SceneObject* root = engine::Instantiate(world_, TEMPLATE_PATH);
  if (!root) return;
  root_ = root->handle();
  // The loop channel is the second source, so finding it proves that the first exists too.
  if (!loopChannel()) {
    engine::Log::Error(std::string("SePlayer: \"") + TEMPLATE_PATH +
                       "\" needs two AudioSource components");
  }
}

void SePlayer::delete_() {
  engine::Destroy(world_, root_);
  // The loaded clips stay in the map, so a player created again can use them at once.
  root_ = {};
}

void SePlayer::setActive(bool active) {
  if (engine::SceneObject* root = this->root()) root->SetActive(active);
}

void SePlayer::setParent(engine::SceneObject* parent) {
  if (engine::SceneObject* root = this->root()) root->SetParent(parent, true);
}

engine::SceneObject* SePlayer::root() const {
  engine::SceneObject* root = engine::Resolve(world_, root_);
  return root && !root->isDestroying() ? root : nullptr;
}

engine::AudioSource* SePlayer::Channel(size_t index) const {
  engine::SceneObject* root = this->root();
  if (!root) return nullptr;
  for (const auto& component : root->components()) {
    auto* source = dynamic_cast<engine::AudioSource*>(component.get());
    // The index drops only when a component is an audio source. For index 1 the first source
    // compares 1 and leaves 0, and the second compares 0 and is returned.
    if (source && index-- == 0) return source;
  }
  return nullptr;
}

void SePlayer::loadAudipClip(const std::string& name) {
  // A clip that failed to load is not in the map, so asking for it again tries the load again.
  if (hasClip(name)) return;
  if (auto clip = sound_clips::LoadIfPresent(StringUtil::Format("Sound/SE/{0}", name)))
    _audioClips[name] = clip;
}

void SePlayer::playSE(const std::string& name, bool loop) {
  // A name without a clip plays nothing, but the channels still take the volume and mute below.
  if (auto it = _audioClips.find(name); it != _audioClips.end()) {
    if (loop) {
      if (engine::AudioSource* channel = loopChannel()) {
        channel->SetClip(it->second);
        channel->SetLoop(true);
        channel->Play();
      }
    } else if (engine::AudioSource* channel = oneShotChannel()) {
      channel->PlayOneShot(it->second);
    }
  }
  const SeModel& model = ModelManager::SeModel();
  for (engine::AudioSource* channel : {oneShotChannel(), loopChannel()}) {
    if (!channel) continue;
    channel->SetVolume(model.Volume);
    channel->SetMute(model.Mute);
  }
}

void SePlayer::stopSE() {
  if (engine::AudioSource* channel = oneShotChannel()) channel->Stop();
}

void SePlayer::stopLoopSE() {
  if (engine::AudioSource* channel = loopChannel()) channel->Stop();
}

void SePlayer::setVolume(float volume) {
  // The model is written as well because playSE copies its volume to both channels; otherwise the
  // next effect would undo the change.
  ModelManager::SeModel().Volume = volume;
  for (engine::AudioSource* channel : {oneShotChannel(), loopChannel()}) {
    if (channel) channel->SetVolume(volume);
  }
}

void SePlayer::setMute(bool mute) {
  ModelManager::SeModel().Mute = mute;
  for (engine::AudioSource* channel : {oneShotChannel(), loopChannel()}) {
    if (channel) channel->SetMute(mute);
  }
}

void SePlayer::pauseSE() {
  for (engine::AudioSource* channel : {oneShotChannel(), loopChannel()}) {
    if (channel) channel->Pause();
  }
}

void SePlayer::resumeSE() {
  for (engine::AudioSource* channel : {oneShotChannel(), loopChannel()}) {
    if (channel) channel->Resume();
  }
}

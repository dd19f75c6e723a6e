/*
 * Drives one looping audio source on an object made from a template. The object is held by handle
 * and looked up again on each call, so create() must come first and calls made without a live
 * object do nothing. The clip on the source is the record of which track is on.
 */
#include "audio/bgm_player.h"

#include "audio/bgm_model.h"
#include "audio/sound_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "registry/model_manager.h"
#include "util/string_util.h"

void BgmPlayer::create() {
  if (engine::SceneObject* root = engine::Instantiate(world_, TEMPLATE_PATH))
    root_ = root->handle();
}

void BgmPlayer::delete_() {
  engine::Destroy(world_, root_);
  root_ = {};
}

void BgmPlayer::setActive(bool active) {
  if (engine::SceneObject* root = this->root()) root->SetActive(active);
}

void BgmPlayer::setParent(engine::SceneObject* parent) {
  if (engine::SceneObject* root = this->root()) root->SetParent(parent, true);
}

engine::SceneObject* BgmPlayer::root() const {
  engine::SceneObject* root = engine::Resolve(world_, root_);
  // An object already marked for destruction counts as gone, so nothing more is played through it.
  return root && !root->isDestroying() ? root : nullptr;
}

engine::AudioSource* BgmPlayer::source() const {
  engine::SceneObject* root = this->root();
  return root ? root->GetComponent<engine::AudioSource>() : nullptr;
}

void BgmPlayer::playBGM(const std::string& name) {
  engine::AudioSource* source = this->source();
  if (!source) return;
  // The clip's name decides: with "bgm002" on, asking for "bgm002" skips to the volume and mute
  // below, while "bgm003" loads and starts from the beginning.
  if (!source->clip() || source->clip()->name() != name) {
    auto clip = sound_clips::LoadIfPresent(StringUtil::Format("Sound/BGM/{0}", name));
    if (!clip) clip = sound_clips::LoadIfPresent("Sound/BGM/bgm001");
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
  }
  const BgmModel& model = ModelManager::BgmModel();
  source->SetVolume(model.Volume);
  source->SetMute(model.Mute);
}

void BgmPlayer::stopBGM() {
  if (engine::AudioSource* source = this->source()) {
    source->Stop();
    // With the clip left in place, playBGM would take the same name for a track already on and not
    // start it again.
    source->SetClip(nullptr);
  }
}

void BgmPlayer::setVolume(float volume) {
  // Reaches the source alone; the next playBGM sets the model's volume again.
  if (engine::AudioSource* source = this->source()) source->SetVolume(volume);
}

void BgmPlayer::setMute(bool mute) {
  if (engine::AudioSource* source = this->source()) source->SetMute(mute);
}

void BgmPlayer::pauseBGM() {
  if (engine::AudioSource* source = this->source()) source->Pause();
}

void BgmPlayer::resumeBGM() {
  if (engine::AudioSource* source = this->source()) source->Resume();
}

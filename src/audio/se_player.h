#pragma once
// The sound-effect player: the "Sound/SEPlayer" object with its two audio sources, the one-shot
// channel (the first) and the loop channel (the second), and the clips of the effect table.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
class SceneObject;
class World;
}  // namespace engine

class SePlayer {
 public:
  static constexpr const char* TEMPLATE_PATH = "Sound/SEPlayer";

  explicit SePlayer(engine::World& world) : world_(world) {}

  void create();
  void delete_();
  void setActive(bool active);
  void setParent(engine::SceneObject* parent);
  engine::SceneObject* root() const;

  // Loads "Sound/SE/{name}" once; a clip that is not there is not stored.
  void loadAudipClip(const std::string& name);
  bool hasClip(const std::string& name) const { return _audioClips.count(name) > 0; }
  // A loop replaces the loop playing (and starts from its beginning); a one-shot plays over
  // the one-shots already playing. Either way both channels take the model's volume and mute.
  void playSE(const std::string& name, bool loop);
  void stopSE();
  void stopLoopSE();
  void setVolume(float volume);
  void setMute(bool mute);
  void pauseSE();
  void resumeSE();

  engine::AudioSource* oneShotChannel() const { return Channel(0); }
  engine::AudioSource* loopChannel() const { return Channel(1); }

 private:
  engine::AudioSource* Channel(size_t index) const;

  engine::World& world_;
  engine::ObjectHandle root_;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> _audioClips;
};

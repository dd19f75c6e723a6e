#pragma once
// The music player: the "Sound/BGMPlayer" object and its audio source. Whether the music starts
// when the object is made is the template's setting; the game never starts it itself.
#include <string>

#include "engine/core/handle.h"

namespace engine {
class AudioSource;
class SceneObject;
class World;
}  // namespace engine

class BgmPlayer {
 public:
  static constexpr const char* TEMPLATE_PATH = "Sound/BGMPlayer";

  explicit BgmPlayer(engine::World& world) : world_(world) {}

  void create();
  void delete_();
  void setActive(bool active);
  void setParent(engine::SceneObject* parent);
  engine::SceneObject* root() const;
  engine::AudioSource* source() const;

  // Starts "Sound/BGM/{name}" (or "Sound/BGM/bgm001" when there is none) looping from its
  // beginning, unless that track is already on; then takes the model's volume and mute.
  void playBGM(const std::string& name);
  // Stops the music and takes its clip away.
  void stopBGM();
  void setVolume(float volume);
  void setMute(bool mute);
  void pauseBGM();
  void resumeBGM();

 private:
  engine::World& world_;
  engine::ObjectHandle root_;
};

#pragma once
// The music player: the "Sound/BGMPlayer" object and its audio source. The template starts the
// title's track as the object is made; from then on the race flow names each screen's track
// (app/screen_music.h).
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

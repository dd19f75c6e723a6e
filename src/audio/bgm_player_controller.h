#pragma once
// Creates the music player at start-up and binds BgmModel's callbacks to it.
#include <memory>

#include "audio/bgm_player.h"

namespace engine {
class World;
}

class BgmPlayerController {
 public:
  BgmPlayerController() = default;
  ~BgmPlayerController();
  BgmPlayerController(const BgmPlayerController&) = delete;
  BgmPlayerController& operator=(const BgmPlayerController&) = delete;

  // Start-up, before the sound-effect player: the player and the six callbacks.
  void createPlayer(engine::World& world);
  // Removes the player's object. The callbacks stay bound to the player, which without its
  // object does nothing.
  void deletePlayer();

  std::unique_ptr<BgmPlayer> bgmPlayer;
};

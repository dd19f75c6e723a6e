#pragma once
// Creates the sound-effect player once the effect table is loaded and binds SeModel's callbacks
// to it.
#include <memory>

#include "audio/se_player.h"

namespace engine {
class World;
}

class SePlayerController {
 public:
  SePlayerController() = default;
  ~SePlayerController();
  SePlayerController(const SePlayerController&) = delete;
  SePlayerController& operator=(const SePlayerController&) = delete;

  // Start-up, after the tables: the player, every clip of the table, the callbacks.
  void createPlayer(engine::World& world);
  // The player goes and SeModel's seven callbacks are cleared.
  void deletePlayer();

  std::unique_ptr<SePlayer> sePlayer;

 private:
  void ClearCallbacks();
};

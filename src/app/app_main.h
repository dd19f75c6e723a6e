#pragma once
// Start-up of the application: frame timing, the random seed, the models and tables, the sound
// players, the template cache and the first scene.
#include <cstdint>
#include <optional>

#include "engine/core/handle.h"

class BgmPlayerController;
class SePlayerController;
namespace engine {
class World;
}

class AppMain {
 public:
  // The start-up sequence; `seed` replaces the clock seed (headless runs).
  static void initialize(engine::World& world, std::optional<uint32_t> seed = std::nullopt);
  // The local clock reading taken as UTC, minus nine hours, in seconds since 1970.
  static int64_t GetUnixTime();
  static BgmPlayerController& getBgmPlayerController();
  static SePlayerController& getSePlayerController();
  // The persistent object that carries the GameSceneController component.
  static engine::ObjectHandle gameSceneController();
  // Forgets everything start-up made: ends the game context (util/game_context.h) while the World
  // still exists.
  static void reset();
};

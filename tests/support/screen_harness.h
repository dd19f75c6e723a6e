#pragma once
// The headless game in the test: the real start-up, scene loop, in-game controller, screens and
// views in one World, with a save folder on disk. Taps go through the pointer input by path, as
// an input script's `tap` lines do; the trace is captured.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "registry/ingame_model.h"
#include "screens/ingame_result_ui_model.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace screen_harness {

class Game {
 public:
  // Boots the game with `dataDir` as the persistent data folder (it is not emptied).
  Game(const std::filesystem::path& dataDir, uint32_t seed = 1);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::World& world() { return *world_; }
  const engine::TraceCapture& trace() const { return *trace_; }
  int64_t frame() const { return frame_; }

  void Frame();
  void Frames(int count);
  // Runs frames until `done` holds (checked before each frame); false after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  bool RunUntilState(IngameModel::State state, int maxFrames);
  bool RunUntilResult(IngameResultUIModel::State state, int maxFrames);
  // A tap on the UI element at this path, in the next frame.
  void Tap(const std::string& path);
  // A press and release at the centre of the screen (the goal screen's touch panel).
  void TouchScreen();
  // Whether the object at `path` exists and is active in the hierarchy.
  bool Visible(const std::string& path) const;

  // The characters the menu screens stand in front of the camera (the title's, the matching
  // screen's, the evaluation's), in the order they were made.
  std::vector<engine::SceneObject*> CameraCharacters() const;
  // How many of them are shown with the new-challenger badge.
  int NewcomerBadges() const;

  static IngameModel::State State();

 private:
  std::filesystem::path dataDir_;
  std::string previousRoot_;
  std::unique_ptr<engine::TraceCapture> trace_;
  std::unique_ptr<engine::World> world_;
  int64_t frame_ = 0;
};

// The trace events of `type` from the last entry into the phase `state` to the next phase
// change, in the order the game raised them.
std::vector<nlohmann::ordered_json> EventsIn(const engine::TraceCapture& trace,
                                             const std::string& state, const std::string& type);
// The "id" of each "se" event in the phase: the sound effects the player heard there.
std::vector<int> SoundsIn(const engine::TraceCapture& trace, const std::string& state);

// Writes a version-5 save into `dataDir` with these fields over the defaults.
void WriteSave(const std::filesystem::path& dataDir, const nlohmann::ordered_json& fields);

// The save file written in `dataDir`, or "" when there is none.
std::string ReadSave(const std::filesystem::path& dataDir);

// A fresh folder under the system temp folder, named after the running test.
std::filesystem::path TestDataDir();

}  // namespace screen_harness

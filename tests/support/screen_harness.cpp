/*
 * Boots the game without a window and advances it in fixed time steps, so a test can queue input,
 * run frames and then inspect the world, the models or the captured trace. The resource root, the
 * platform and the model registry are shared by the whole process: a Game takes them over when
 * made and resets them when destroyed, so two must not live at once. The save helpers bypass the
 * game and work directly on the file in its data folder.
 */
#include "support/screen_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/app_main.h"
#include "app/boot_scene.h"
#include "app/game_scene_model.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_system.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "support/build_paths.h"

namespace screen_harness {

// The old resource root is saved before it is replaced. The trace starts before the world exists,
// so it can catch events from the very start, and the boot object comes last, once the assets,
// platform and screen size are in place.
Game::Game(const std::filesystem::path& dataDir, uint32_t seed)
    : dataDir_(dataDir), previousRoot_(engine::Resources::Root()) {
  engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  engine::Platform::Install(engine::Platform::Recording(dataDir.string()));
  trace_ = std::make_unique<engine::TraceCapture>();
  world_ = std::make_unique<engine::World>();
  engine::UiSystem::Of(*world_).SetScreenSize(640, 1136);
  PlaceBootObject(*world_, seed, false);
}

Game::~Game() {
  // The scene ends first, so every view lets go of its model while both still exist.
  if (ModelManager::initialized()) {
    if (GameSceneBase* scene = ModelManager::GameSceneModel().currentScene()) scene->end();
  }
  AppMain::reset();
  // The world goes before the trace, so the capture is still there while the world is torn down.
  world_.reset();
  trace_.reset();
  engine::Platform::Install(engine::Platform::Recording(""));
  // Nothing the game loaded outlives the test.
  engine::Resources::SetRoot(previousRoot_);
}

void Game::Frame() {
  // The fixed step ties game time to the frame count, not to the speed of the machine.
  world_->RunFrame(engine::Time::kHeadlessDeltaTime);
  ++frame_;
}

void Game::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// The last check after the loop lets a condition met by the final frame count. With maxFrames at 0
// the condition is only tested and no frame runs.
bool Game::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool Game::RunUntilState(IngameModel::State state, int maxFrames) {
  return RunUntil([state] { return State() == state; }, maxFrames);
}

bool Game::RunUntilResult(IngameResultUIModel::State state, int maxFrames) {
  return RunUntil([state] { return ModelManager::IngameResultUIModel().GetState() == state; },
                  maxFrames);
}

void Game::Tap(const std::string& path) {
  engine::PointerInput::Of(*world_).QueueTap(path);
  Frame();
}

void Game::TouchScreen() {
  engine::PointerInput& input = engine::PointerInput::Of(*world_);
  // Both events are queued before one frame, at the middle of the 640 x 1136 screen set in the
  // constructor.
  input.Queue({engine::PointerPhase::Down, {320, 568}});
  input.Queue({engine::PointerPhase::Up, {320, 568}});
  Frame();
}

// An object already marked for destruction counts as gone, even if it is still found by path.
bool Game::Visible(const std::string& path) const {
  const engine::SceneObject* object = world_->Find(path);
  return object && object->activeInHierarchy() && !object->isDestroying();
}

// Looks only at direct children of the camera named "Player". Inactive ones are included, so
// callers that mean shown characters must filter them, as NewcomerBadges does.
std::vector<engine::SceneObject*> Game::CameraCharacters() const {
  std::vector<engine::SceneObject*> found;
  engine::SceneObject* camera = world_->Find("Main Camera");
  if (!camera) return found;
  for (const auto& child : camera->children())
    if (child && child->name() == "Player" && !child->isDestroying()) found.push_back(child.get());
  return found;
}

int Game::NewcomerBadges() const {
  int badges = 0;
  for (engine::SceneObject* character : CameraCharacters()) {
    engine::SceneObject* badge = character->Find("NewChallenger_UIPrefab");
    badges += character->activeSelf() && badge && badge->activeSelf();
  }
  return badges;
}

IngameModel::State Game::State() {
  return ModelManager::IngameModel().IngameState();
}

std::vector<nlohmann::ordered_json> EventsIn(const engine::TraceCapture& trace,
                                             const std::string& state, const std::string& type) {
  const std::vector<nlohmann::ordered_json>& events = trace.events();
  // Starting at the end means a phase that was never entered yields nothing. Later entries
  // overwrite earlier ones: for state A, se 1, state B, state A, se 2, asking for A returns only
  // se 2.
  size_t from = events.size();
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i]["type"] == "state" && events[i]["state"] == state) from = i;
  std::vector<nlohmann::ordered_json> found;
  for (size_t i = from + 1; i < events.size() && events[i]["type"] != "state"; ++i)
    if (events[i]["type"] == type) found.push_back(events[i]);
  return found;
}

std::vector<int> SoundsIn(const engine::TraceCapture& trace, const std::string& state) {
  std::vector<int> ids;
  for (const auto& event : EventsIn(trace, state, "se")) ids.push_back(event["id"].get<int>());
  return ids;
}

void WriteSave(const std::filesystem::path& dataDir, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json save = {{"version", 5}};
  // Given fields replace defaults with the same top-level key, the version included.
  save.update(fields);
  std::filesystem::create_directories(dataDir / "DataBase");
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(dataDir / "DataBase" / "save.json") << save.dump(4);
}

std::string ReadSave(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / "DataBase" / "save.json");
  if (!in) return "";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path TestDataDir() {
  // Must be called from inside a running test, as there is no test info otherwise. The process id
  // keeps parallel runs apart.
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (std::string("sliderun_screens_") + std::to_string(::getpid()) +
                                     "_" + info->test_suite_name() + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace screen_harness

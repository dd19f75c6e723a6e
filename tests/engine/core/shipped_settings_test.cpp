// Every shipped template builds without one settings line: the ranges the components declare
// beside their fields admit everything the game's content writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/app_components.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "util/game_context.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedTemplates, BuildWithoutASettingsLine) {
  const std::string previous = engine::Resources::Root();
  engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  const fs::path prefabs = fs::path(SLIDERUN_ASSETS_DIR) / "Prefab";
  int built = 0;
  for (const auto& entry : fs::recursive_directory_iterator(prefabs)) {
    if (entry.path().extension() != ".json") continue;
    const nlohmann::json root = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
    if (!root.is_object() || !(root.contains("components") || root.contains("children"))) continue;
    std::string path = fs::relative(entry.path(), SLIDERUN_ASSETS_DIR).replace_extension().string();
    SCOPED_TRACE(path);
    engine::World world;
    ModelManager::initialize(&world);
    engine::LogCapture log;
    EXPECT_TRUE(world.Instantiate(path));
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.message;
    }
    ++built;
    GameContext::Reset();
  }
  EXPECT_GT(built, 20);
  engine::Resources::SetRoot(previous);
}

}  // namespace

// Every animator controller the game ships ("AC_*" under assets/) loads without a complaint, with
// a clip for each state that names one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "support/build_paths.h"

namespace {

using engine::AnimatorController;
using engine::LogCapture;
using engine::LogLevel;

// Gives resource paths as Load expects them: relative to the assets root, with forward slashes and
// no extension. A file "Anim/AC_X.json" under the root becomes "Anim/AC_X".
std::vector<std::string> ShippedControllers() {
  std::vector<std::string> paths;
  const std::filesystem::path root = SLIDERUN_ASSETS_DIR;
  std::error_code ec;
  // The error-code forms end the walk instead of throwing, so a root that cannot be opened gives
  // an empty list.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto& file = it->path();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (file.extension() == ".json" && file.filename().string().rfind("AC_", 0) == 0) {
      paths.push_back(std::filesystem::relative(file, root).replace_extension().generic_string());
    }
  }
  // Directory order is unspecified; sorting keeps the test's order the same everywhere.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(ShippedAnimationTest, EveryControllerAndItsClipsLoadCleanly) {
  // The resource root is shared by the whole process, so it is put back afterwards for other
  // tests.
  const std::string previous = engine::Resources::Root();
  engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  for (const std::string& path : ShippedControllers()) {
    LogCapture log;
    engine::World world;
    auto controller = AnimatorController::Load(world, path);
    ASSERT_TRUE(controller) << path;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << path;
    for (const engine::AnimatorLayer& layer : controller->layers) {
      for (const engine::AnimatorState& state : layer.states) {
        // A state may have no clip at all; only a named one must have loaded.
        if (!state.clipPath.empty()) {
          EXPECT_TRUE(state.clip) << path << ": " << state.name;
        }
      }
    }
  }
  engine::Resources::SetRoot(previous);
}

}  // namespace

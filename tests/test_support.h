#pragma once
// Shared pieces of the test suite: a resource root on the fixtures, and fresh engine state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "support/build_paths.h"

namespace test {

// Points resources at tests/fixtures for the life of the object.
class FixtureResources {
 public:
  FixtureResources() : previous_(engine::Resources::Root()) {
    engine::Resources::SetRoot(SLIDERUN_FIXTURES_DIR);
  }
  ~FixtureResources() { engine::Resources::SetRoot(previous_); }

 private:
  std::string previous_;
};

// A folder of the test's own in the temporary folder (named after the process and the test),
// with a resource tree at `dir()/<tree>` that resources point at for the life of the object.
class TempResources {
 public:
  TempResources(const std::string& prefix, const std::string& tree)
      : previous_(engine::Resources::Root()),
        dir_(std::filesystem::temp_directory_path() /
             (prefix + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        root_(dir_ / tree) {
    std::filesystem::create_directories(root_);
    engine::Resources::SetRoot(root_.string());
  }
  ~TempResources() {
    engine::Resources::SetRoot(previous_);
    std::filesystem::remove_all(dir_);
  }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::string previous_;
  std::filesystem::path dir_, root_;
};

// Runs `frames` headless frames of the world.
template <class WorldT>
void RunFrames(WorldT& world, int frames) {
  for (int i = 0; i < frames; ++i) world.RunFrame(engine::Time::kHeadlessDeltaTime);
}

}  // namespace test

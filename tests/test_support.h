#pragma once
// Shared pieces of the test suite: a resource root on the fixtures, and fresh engine state.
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

// Runs `frames` headless frames of the world.
template <class WorldT>
void RunFrames(WorldT& world, int frames) {
  for (int i = 0; i < frames; ++i) world.RunFrame(engine::Time::kHeadlessDeltaTime);
}

}  // namespace test

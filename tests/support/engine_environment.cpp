// The test program plays the host's part: the engine's component types are registered once, before
// any test, as the host does before the first scene. Loaded assets belong to each test's World,
// so every test starts with empty caches as a new run would.
#include <gtest/gtest.h>

#include "engine/host/engine_components.h"

namespace {

class EngineComponents : public ::testing::Environment {
 public:
  void SetUp() override { engine::RegisterEngineComponents(); }
};

const ::testing::Environment* const kEngineComponents =
    ::testing::AddGlobalTestEnvironment(new EngineComponents);

}  // namespace

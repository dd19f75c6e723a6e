// The test program plays the host's part: the engine's component types are registered once, before
// any test, as the host does before the first scene; and every test starts with empty asset caches
// (animation clips and controllers, sprites, models, materials, textures), as a new run would, so a
// test of a first load (and its one error line) does not depend on which tests ran before it.
#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/host/engine_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/sprite.h"

namespace {

class EngineComponents : public ::testing::Environment {
 public:
  void SetUp() override { engine::RegisterEngineComponents(); }
};

class FreshAssetCaches : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    engine::ClearAnimationCache();
    engine::SpriteCache::Clear();
    // Models, materials and textures together: a model's materials are registered as it loads,
    // so the two caches empty at once.
    engine::ClearRenderCaches();
  }
};

const ::testing::Environment* const kEngineComponents =
    ::testing::AddGlobalTestEnvironment(new EngineComponents);

const bool kFreshAssetCaches = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshAssetCaches);
  return true;
}();

}  // namespace

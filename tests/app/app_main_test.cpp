#include "app/app_main.h"

#include <gtest/gtest.h>

#include "app/app_components.h"
#include "app/game_scene_model.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {

class AppMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Platform::Install(engine::Platform::Recording(""));
    GameContext::clock().Reset();
  }
  void TearDown() override { AppMain::reset(); }
};

TEST_F(AppMainTest, StartUpPreparesEverythingBeforeTheFirstFrame) {
  engine::World world;
  engine::LogCapture log;
  RegisterGameComponents();
  world.CreateObject("Boot")->AddComponent<BootApp>(7);

  // Start-up ran in the boot component's Awake: frame object, first scene, preloaded templates.
  engine::SceneObject* frame = world.Resolve(AppMain::gameSceneController());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->name(), "GameSceneController");
  EXPECT_TRUE(frame->dontDestroyOnLoad);
  EXPECT_EQ(ModelManager::GameSceneModel().currentScene(), nullptr);
  EXPECT_NE(ModelManager::GameSceneModel().nextScene(), nullptr);
  EXPECT_EQ(ResourceManager::preLoadResourceManager()->size(), 5u);
  EXPECT_EQ(engine::Platform::Get().device.targetFrameRate, 30);
  EXPECT_EQ(engine::Platform::Get().device.vSyncCount, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(ModelManager::IngameModel().IngameState(), IngameModel::State::None);

  // Frame 1: the boot object goes, the game scene starts and enters the title.
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_EQ(world.Find("Boot"), nullptr);
  EXPECT_NE(ModelManager::GameSceneModel().currentScene(), nullptr);
  EXPECT_EQ(ModelManager::IngameModel().IngameState(), IngameModel::State::Title);
}

// Start-up runs as the boot component is added, so its seed must come with it: the same seed
// draws the same numbers, another seed others (a seed set after Awake left the clock's).
TEST_F(AppMainTest, StartUpSeedsTheGameWithTheBootSeed) {
  RegisterGameComponents();
  auto drawAfterStartUp = [](uint32_t seed) {
    engine::World world;
    world.CreateObject("Boot")->AddComponent<BootApp>(seed);
    const uint32_t draw = GameContext::random().NextUInt();
    AppMain::reset();
    return draw;
  };
  EXPECT_EQ(drawAfterStartUp(3), drawAfterStartUp(3));
  EXPECT_NE(drawAfterStartUp(3), drawAfterStartUp(4));
}

TEST(AppMain, UnixTimeIsTheLocalClockReadAsNineHoursAheadOfUtc) {
  // With TZ at UTC+9 the local reading taken as UTC, minus nine hours, is the true epoch time.
  const char* previous = std::getenv("TZ");
  const std::string saved = previous ? previous : "";
  setenv("TZ", "JST-9", 1);
  tzset();
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const int64_t got = AppMain::GetUnixTime();
  if (previous) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_LE(std::abs(got - now), 2);
}

}  // namespace

// The shipped courses drawn offscreen during a race, through the race harness (the game's own
// course, effect and racer controllers), a few seconds after the start: an overview from high
// behind the player (docs/screenshots/course_StageNNN.png), and the race as the player sees it,
// through the game's own camera on a 720 x 1280 phone screen (race_StageNNN.png). With
// SLIDERUN_SCREENSHOT_DIR set it writes one picture of each per course; without it, or without a
// GL context, it skips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"
#include "engine/render/render_system.h"
#include "presentation/link_postion.h"
#include "support/gl_test_context.h"
#include "support/race_harness.h"
#include "support/shipped_catalogue.h"

namespace {

using engine::Vec3;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

void Add(engine::World& world, const nlohmann::json& node) {
  engine::Template tmpl;
  tmpl.root = node;
  tmpl.path = "course look";
  engine::Instantiate(world, &tmpl);
}

TEST(CourseLookTest, GalleryOfRacesOnEveryCourse) {
  const char* dir = std::getenv("SLIDERUN_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set SLIDERUN_SCREENSHOT_DIR";
  test::GlTestContext context(kWidth, kHeight);
  if (!context.ok()) GTEST_SKIP() << "no offscreen GL context";
  struct Shot {
    int stage;
    float seconds;  // into the race
  };
  const Shot shots[] = {{1, 3.5f}, {2, 5}, {3, 6.5f}, {4, 4}, {5, 3},
                        {6, 3.5f}, {7, 5}, {8, 7},    {9, 4}, {10, 5}};
  for (const Shot& shot : shots) {
    race_harness::RaceHarness race({3, 4, shot.stage});
    race_harness::ScriptedFinger finger(36, 12);
    race.SetupRace();
    while (!race.started()) race.Frame(&finger);
    for (int i = 0; i < static_cast<int>(shot.seconds * 30); ++i) race.Frame(&finger);
    // Behind and above the player, looking down the course (-X).
    const Vec3 p = race.rig(race.player()).root->transform().position();
    Add(race.world(),
        {{"name", "Look Camera"},
         {"transform", {{"position", {p.x + 9, p.y + 5.5, p.z * 0.5}}, {"rotation", {18, -90, 0}}}},
         {"components",
          {{{"type", "Camera"},
            {"fov", 50},
            {"far", 400},
            {"skyTop", {0.3, 0.62, 1.0}},
            {"skyBottom", {0.86, 0.95, 1.0}}}}}});
    engine::Instantiate(race.world(), "Prefab/Scene/DirectionalLight");
    auto renderer = std::make_unique<engine::RenderSystem>();
    ASSERT_TRUE(renderer->Init(kWidth, kHeight));
    renderer->SetAutoRenderScale(false);
    race.Frame(&finger);
    renderer->Render(race.world());
    char name[64];
    std::snprintf(name, sizeof name, "/course_Stage%03d.png", shot.stage);
    EXPECT_TRUE(test::Capture(*renderer).WritePng(std::string(dir) + name));
  }
}

TEST(CourseLookTest, GalleryOfRacesThroughTheGameCamera) {
  const char* dir = std::getenv("SLIDERUN_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set SLIDERUN_SCREENSHOT_DIR";
  constexpr int kPhoneWidth = 720, kPhoneHeight = 1280;
  test::GlTestContext context(kPhoneWidth, kPhoneHeight);
  if (!context.ok()) GTEST_SKIP() << "no offscreen GL context";
  for (const int stage : test::ShippedIds("StageList")) {
    race_harness::RaceHarness race({3, 4, stage});
    race_harness::ScriptedFinger finger(36, 12);
    // The game's camera, following the player as the race's views link it.
    engine::SceneObject* camera = engine::Instantiate(race.world(), "Prefab/Scene/MainCamera");
    ASSERT_NE(camera, nullptr);
    camera->GetComponent<LinkPostion>()->SetTarget(race.rig(race.player()).root);
    engine::Instantiate(race.world(), "Prefab/Scene/DirectionalLight");
    race.SetupRace();
    while (!race.started()) race.Frame(&finger);
    for (int i = 0; i < 5 * 30; ++i) race.Frame(&finger);
    auto renderer = std::make_unique<engine::RenderSystem>();
    ASSERT_TRUE(renderer->Init(kPhoneWidth, kPhoneHeight));
    renderer->SetAutoRenderScale(false);
    race.Frame(&finger);
    renderer->Render(race.world());
    char name[64];
    std::snprintf(name, sizeof name, "/race_Stage%03d.png", stage);
    EXPECT_TRUE(test::Capture(*renderer).WritePng(std::string(dir) + name));
  }
}

}  // namespace

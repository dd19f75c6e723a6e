// The title in a real window on a virtual X display: a real click on the Start button, found
// from the button's laid-out rect, opens the matching screen.
// Needs the windowed and offscreen host; without it the file holds no test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_main.h"
#include "app/boot_scene.h"
#include "app/game_components.h"
#include "app/game_scene_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/host/windowed_host.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
// GCC 12 warns falsely (-Wrestrict) inside std::string once the display's set-up is inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
#include "engine/host/xvfb_display.h"
#include "support/build_paths.h"

namespace {

constexpr const char* kStart = "Title_UIPrefab/Canvas/Title/Button_Start";

void BootGame(engine::World& world) {
  PlaceBootObject(world, 3, true);
}

TEST(TitleWindow, AClickOnStartFoundByItsRectOpensTheMatchingScreen) {
  if (!test::OnPath("Xvfb") || !test::OnPath("xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/packages.txt lists both)";
  auto display = std::make_unique<test::XvfbDisplay>();
  ASSERT_TRUE(display->ok()) << "Xvfb did not start";
  std::ostringstream name;
  name << "sliderun_title_window_" << getpid();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name.str();
  std::filesystem::create_directories(dir);

  engine::HostOptions options;
  options.dataDir = (dir / "data").string();
  options.frames = 900;  // a cap; the click ends the session long before
  options.framesGiven = true;
  engine::WindowedHost host(options);
  std::string error;
  ASSERT_EQ(host.OpenWindow(&error), engine::GlWindow::Failure::None) << error;
  ASSERT_TRUE(host.Prepare(SLIDERUN_ASSETS_DIR, &error)) << error;
  const std::string found = test::Capture("xdotool search --sync --name '^SlideRun$' | head -1");
  const std::string window = found.substr(0, found.find('\n'));
  ASSERT_FALSE(window.empty());

  bool clicked = false;
  engine::Vec2 clickAt{0};
  host.SetFrameObserver([&](int64_t frame) {
    engine::World& world = host.world();
    if (ModelManager::initialized() &&
        ModelManager::IngameModel().IngameState() == IngameModel::State::Loading)
      return true;
    engine::SceneObject* start = engine::Find(world, kStart);
    auto* rect = start ? start->GetComponent<engine::RectTransform>() : nullptr;
    if (clicked || frame < 5 || !rect || !rect->hasLayout()) return false;
    // The button's centre in window pixels: the game counts from the bottom-left, X from the top.
    const engine::Rect r = rect->ScreenRect();
    const engine::Vec2 screen = engine::UiSystem::Of(world).screenSize();
    clickAt = {r.x + r.width / 2, screen.y - (r.y + r.height / 2)};
    std::ostringstream click;
    click << "xdotool mousemove --window " << window << ' ' << static_cast<int>(clickAt.x) << ' '
          << static_cast<int>(clickAt.y) << " click 1";
    std::system(click.str().c_str());
    clicked = true;
    return false;
  });
  const engine::RunSummary summary = host.Run(BootGame);
  EXPECT_TRUE(clicked);
  EXPECT_LT(summary.frames, 900) << "the click never opened the matching screen";
  EXPECT_EQ(ModelManager::IngameModel().IngameState(), IngameModel::State::Loading);
  EXPECT_GT(clickAt.y, 0);
  if (GameSceneBase* scene = ModelManager::GameSceneModel().currentScene()) scene->end();
  AppMain::reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

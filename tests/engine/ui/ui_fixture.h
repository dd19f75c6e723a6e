#pragma once
// A world with the UI at a chosen screen size, and UI trees built from JSON templates the way
// the game's screens build theirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"
#include "support/build_paths.h"

namespace test {

// The World is made and stepped in support/ui_fixture.cpp, so the tests need not see world.h.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture();
  ~UiFixture() override;
  void SetUp() override;
  void TearDown() override;

  // Instantiates a template written as JSON text.
  engine::SceneObject* Build(const std::string& json) {
    auto tmpl = engine::Template::FromBytes(json, "Test/Inline");
    EXPECT_TRUE(tmpl) << json;
    return tmpl ? engine::Instantiate(*world, tmpl.get()) : nullptr;
  }

  // One headless frame, these pointer events queued first.
  void Frame(std::vector<engine::PointerEvent> events = {});

  engine::RectTransform* Rt(const std::string& path) {
    engine::SceneObject* o = engine::Find(*world, path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
  }

  // The centre of an element on the screen after layout.
  engine::Vec2 Centre(const std::string& path) {
    ui->Layout();
    auto* rt = Rt(path);
    return rt ? rt->ScreenRect().center() : engine::Vec2(0);
  }

  static engine::PointerEvent Down(engine::Vec2 p) { return {engine::PointerPhase::Down, p}; }
  static engine::PointerEvent Move(engine::Vec2 p) { return {engine::PointerPhase::Move, p}; }
  static engine::PointerEvent Up(engine::Vec2 p) { return {engine::PointerPhase::Up, p}; }

  std::unique_ptr<engine::World> world;
  engine::UiSystem* ui = nullptr;

 private:
  std::string previousRoot_;
};

}  // namespace test

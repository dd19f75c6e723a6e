#pragma once
// Tiny scenes for render tests: a world with a camera and a light, objects added from template
// JSON, drawn by a RenderSystem into an offscreen context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world_services.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "support/gl_test_context.h"

namespace test {

// Its World is made in support/render_scene.cpp, so the tests need not see world.h.
class RenderScene : public ::testing::Test {
 protected:
  RenderScene();
  ~RenderScene() override;

  static constexpr int kWidth = 96;
  static constexpr int kHeight = 128;

  // Without a GL context the test is skipped and Init is not reached; with one, a failed Init
  // fails the test.
  void SetUp() override {
    context_ = std::make_unique<GlTestContext>(kWidth, kHeight, esOnly_);
    if (!context_->ok()) GTEST_SKIP() << context_->why();
    ASSERT_TRUE(renderer_.Init(kWidth, kHeight));
    // A scale that followed frame times would make the compared pixels depend on the machine's
    // speed.
    renderer_.SetAutoRenderScale(false);
  }

  engine::SceneObject* Add(const nlohmann::json& node) {
    engine::Template tmpl;
    tmpl.root = node;
    tmpl.path = "test scene";
    return engine::Instantiate(world_, &tmpl);
  }
  // A camera at `position` turned by Euler degrees, looking along its +Z.
  engine::SceneObject* AddCamera(const engine::Vec3& p, const engine::Vec3& euler) {
    return Add(
        {{"name", "Main Camera"},
         {"transform", {{"position", {p.x, p.y, p.z}}, {"rotation", {euler.x, euler.y, euler.z}}}},
         {"components",
          {{{"type", "Camera"},
            {"fov", 40},
            {"skyTop", {0.3, 0.6, 1}},
            {"skyBottom", {0.8, 0.9, 1}}}}}});
  }
  engine::SceneObject* AddLight(const engine::Vec3& euler, bool shadows = true) {
    return Add({{"name", "Light"},
                {"transform", {{"rotation", {euler.x, euler.y, euler.z}}}},
                {"components", {{{"type", "Light"}, {"shadows", shadows}}}}});
  }
  // A primitive with a plain colour material.
  engine::MeshRenderer* AddShape(const std::string& primitive, const engine::Vec3& p,
                                 const engine::Vec3& size, const engine::ColorRGBA& color,
                                 bool transparent = false) {
    engine::SceneObject* o = Add({{"name", primitive},
                                  {"transform", {{"position", {p.x, p.y, p.z}}}},
                                  {"components",
                                   {{{"type", "MeshRenderer"},
                                     {"primitive", primitive},
                                     {"size", {size.x, size.y, size.z}}}}}});
    auto* r = o->GetComponent<engine::MeshRenderer>();
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->transparent = transparent;
    r->SetMaterials({m});
    return r;
  }

  Image Draw() {
    renderer_.Render(world_);
    Image image = Capture(renderer_);
    // The draw counter keeps several frames of one test from overwriting each other: the first
    // ends in _0.png.
    if (const char* dir = std::getenv("SLIDERUN_RENDER_DUMP")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      image.WritePng(std::string(dir) + "/" + info->test_suite_name() + "_" + info->name() + "_" +
                     std::to_string(draws_++) + ".png");
    }
    return image;
  }

  bool esOnly_ = false;  // set before SetUp to draw through OpenGL ES 3.0
  std::unique_ptr<GlTestContext> context_;
  engine::RenderSystem renderer_;
  std::unique_ptr<engine::World> ownedWorld_;
  engine::World& world_;
  int draws_ = 0;
};

}  // namespace test

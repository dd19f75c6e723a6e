// Cameras, lights and renderers as template data, headless.
#include "engine/render/render_components.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;

engine::SceneObject* Build(engine::World& world, const nlohmann::json& root) {
  engine::Template tmpl;
  tmpl.root = root;
  tmpl.path = "test";
  return world.Instantiate(&tmpl);
}

TEST(RenderComponents, RegisteredByNameAndConfiguredFromTemplates) {
  for (const char* name : {"Camera", "Light", "MeshRenderer", "SkinnedMeshRenderer"}) {
    EXPECT_TRUE(engine::ComponentRegistry::Has(name)) << name;
  }
  engine::World world;
  auto* o = Build(
      world, {{"name", "Thing"},
              {"components",
               {{{"type", "Camera"},
                 {"fov", 55},
                 {"near", 0.5},
                 {"far", 90},
                 {"clearColor", {0.1, 0.2, 0.3, 1}},
                 {"skyTop", {0, 0, 1}}},
                {{"type", "Light"}, {"color", {1, 0, 0}}, {"intensity", 2}, {"shadows", false}},
                {{"type", "MeshRenderer"},
                 {"primitive", "sphere"},
                 {"radius", 2},
                 {"castShadows", false},
                 {"receiveShadows", false}}}}});
  auto* camera = o->GetComponent<engine::Camera>();
  ASSERT_TRUE(camera);
  EXPECT_FLOAT_EQ(camera->fov, 55);
  EXPECT_FLOAT_EQ(camera->nearClip, 0.5f);
  EXPECT_FLOAT_EQ(camera->farClip, 90);
  EXPECT_EQ(camera->skyTop, Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(camera->clearColor.b, 0.3f);
  auto* light = o->GetComponent<engine::Light>();
  ASSERT_TRUE(light);
  EXPECT_EQ(light->color, Vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(light->intensity, 2);
  EXPECT_FALSE(light->shadows);
  auto* renderer = o->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->mesh());
  EXPECT_NEAR(renderer->mesh()->boundsMax.y, 2, 1e-4f);
  EXPECT_FALSE(renderer->castShadows());
  EXPECT_FALSE(renderer->receiveShadows());
}

TEST(RenderComponents, BadRendererSettingsAreLoggedAndDrawNothingOrMagenta) {
  test::FixtureResources resources;
  struct Case {
    nlohmann::json settings;
    bool hasMesh;
    const char* logged;
  };
  const Case cases[] = {
      {{{"primitive", "teapot"}}, false, "primitive"},
      {{{"mesh", "Model/Test/NoSuchModel#Body"}}, false, "Model/Test/NoSuchModel"},
      {{{"mesh", "Model/Test/Walker#NoSuchMesh"}}, false, "Model/Test/Walker#NoSuchMesh"},
      {{{"mesh", "Model/Test/Walker"}}, false, "Model/Test/Walker"},
      {{{"primitive", "box"}, {"materials", {"Material/Test/NoSuchMaterial"}}},
       true,
       "Material/Test/NoSuchMaterial"},
      // A field of the wrong type: its default stands and the other fields are read.
      {{{"primitive", "box"}, {"castShadows", "yes"}}, true, "castShadows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.dump());
    engine::World world;
    engine::LogCapture log;
    nlohmann::json component = c.settings;
    component["type"] = "MeshRenderer";
    auto* o = Build(world, {{"name", "Thing"}, {"components", {component}}});
    auto* r = o->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(static_cast<bool>(r->mesh()), c.hasMesh);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    if (c.settings.contains("materials")) {
      EXPECT_TRUE(r->MaterialFor(0).fallback);
    }
    if (c.settings.contains("castShadows")) {
      EXPECT_TRUE(r->castShadows()) << "the default stands";
    }
  }
}

TEST(RenderComponents, MaterialListCoversEverySubMesh) {
  engine::World world;
  auto* o = world.CreateObject("Thing");
  auto* r = o->AddComponent<engine::MeshRenderer>();
  EXPECT_FALSE(r->MaterialFor(0).fallback);  // no list: plain white
  auto red = std::make_shared<engine::Material>();
  auto blue = std::make_shared<engine::Material>();
  r->SetMaterial(1, blue);  // grows the list, the gap is white
  EXPECT_EQ(r->materials().size(), 2u);
  EXPECT_EQ(&r->MaterialFor(1), blue.get());
  r->SetMaterials(std::vector<std::shared_ptr<engine::Material>>{red});
  EXPECT_EQ(&r->MaterialFor(0), red.get());
  EXPECT_EQ(&r->MaterialFor(3), red.get());  // past the end: the last one
  r->SetMaterial(0, std::shared_ptr<engine::Material>());
  EXPECT_TRUE(r->MaterialFor(0).fallback);
}

TEST(RenderComponents, MainCameraIsTheFirstActiveOneOfItsWorld) {
  engine::World world, other;
  auto* otherCam = other.CreateObject("Other")->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(world), nullptr);
  auto* first = world.CreateObject("First")->AddComponent<engine::Camera>();
  auto* second = world.CreateObject("Second")->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(world), first);
  EXPECT_EQ(engine::Camera::Main(other), otherCam);
  first->gameObject().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(world), second);
  second->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(world), nullptr);
  world.DestroyImmediate(&first->gameObject());
  first = nullptr;
  second->SetEnabled(true);
  EXPECT_EQ(engine::Camera::Main(world), second);
}

// The game's axes: a camera looking along +Z has +X on the right of the screen and +Y up; a
// point on its view plane maps back to the pixel it came from.
TEST(RenderComponents, CameraScreenAxesAndPlanePoints) {
  engine::World world;
  auto* o = world.CreateObject("Main Camera");
  auto* camera = o->AddComponent<engine::Camera>();
  const Vec2 screen(640, 1136);
  const Vec3 centre = camera->WorldToScreenPoint(Vec3(0, 0, 10), screen);
  const Vec3 right = camera->WorldToScreenPoint(Vec3(1, 0, 10), screen);
  const Vec3 up = camera->WorldToScreenPoint(Vec3(0, 1, 10), screen);
  EXPECT_NEAR(centre.x, 320, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(right.x, centre.x);
  EXPECT_GT(up.y, centre.y);
  // The same holds for a turned camera (yaw -90: looking along -X, the courses' forward).
  o->transform().SetLocalPosition(Vec3(3, 2, 1));
  o->transform().SetLocalRotation(engine::EulerDegrees(10, -90, 0));
  for (const Vec2 pixel : {Vec2(0, 0), Vec2(640, 1136), Vec2(100, 900)}) {
    const Vec3 world6 = camera->ScreenToWorldPoint(pixel, 6, screen);
    const Vec3 back = camera->WorldToScreenPoint(world6, screen);
    EXPECT_NEAR(back.x, pixel.x, 0.01f);
    EXPECT_NEAR(back.y, pixel.y, 0.01f);
    EXPECT_NEAR(back.z, 6, 1e-3f);
  }
  const Vec3 ahead = camera->ScreenToWorldPoint(Vec2(320, 568), 6, screen);
  EXPECT_LT(ahead.x, 3 - 5.5f);  // six units along -X (a little less for the pitch)
}

// Horizontal limits: a narrow screen widens the vertical angle until the horizontal one reaches
// its minimum, a wide one narrows it to the maximum; the view plane follows the same angle.
TEST(RenderComponents, HorizontalLimitsChooseTheVerticalAngleByAspect) {
  engine::World world;
  auto* camera = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  camera->fov = 60;
  const auto horizontal = [&](float aspect) {
    return glm::degrees(
        2 * std::atan(std::tan(glm::radians(camera->VerticalFov(aspect)) / 2) * aspect));
  };
  EXPECT_FLOAT_EQ(camera->VerticalFov(0.5f), 60);  // no limits: the template's angle
  camera->minHorizontalFov = 40;
  camera->maxHorizontalFov = 90;
  struct Case {
    float aspect;
    float vertical;    // expected, degrees (0: only the horizontal is checked)
    float horizontal;  // expected, degrees (0: only the vertical is checked)
  };
  for (const Case& c :
       {Case{0.8f, 60, 0}, Case{9.0f / 16, 0, 40}, Case{16.0f / 9, 0, 90}, Case{1.0f, 60, 0}}) {
    if (c.vertical > 0) {
      EXPECT_NEAR(camera->VerticalFov(c.aspect), c.vertical, 1e-3f) << c.aspect;
    }
    if (c.horizontal > 0) {
      EXPECT_NEAR(horizontal(c.aspect), c.horizontal, 1e-3f) << c.aspect;
    }
  }
  // A point on the screen's top edge at 10 m maps back there with the widened angle.
  const Vec2 tall(400, 1000);
  const Vec3 top = camera->ScreenToWorldPoint(Vec2(200, 1000), 10, tall);
  EXPECT_NEAR(camera->WorldToScreenPoint(top, tall).y, 1000, 0.05f);
  EXPECT_GT(camera->VerticalFov(0.4f), 60);
}

}  // namespace

// Template settings in every module read through one policy: a value of the wrong type or
// outside the field's range is one line naming the template, the component and the field (and
// what it takes), the field keeps its default, and the component and template are built.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;

using Settings = test::UiFixture;

// One row of the table below. The first four members build a template and the error line expected
// from it; hasDefault then inspects the finished object.
struct Field {
  const char* type;        // the component
  const char* key;         // one of its fields
  const char* outOfRange;  // JSON past the range declared beside the field
  const char* takes;       // what the line says the field takes
  std::function<bool(SceneObject&)> hasDefault;
};

// The object must carry a C. The reference points at the object's own component, so it must not be
// used after the object is destroyed.
template <class C>
C& Get(SceneObject& o) {
  C* c = o.GetComponent<C>();
  EXPECT_TRUE(c);
  return *c;
}

// Each row is also fed a string, null, an object and true, so a field that accepts one of those
// does not fit this table. The defaults are repeated here as literals: changing one in a component
// means changing its row.
const Field kFields[] = {
    {"Camera", "fov", "500", "a number from 1 to 179",
     [](SceneObject& o) { return Get<engine::Camera>(o).fov == 40; }},
    {"Light", "shadowStrength", "1.5", "a number from 0 to 1",
     [](SceneObject& o) { return Get<engine::Light>(o).shadowStrength == 0.65f; }},
    {"Rigidbody", "mass", "0", "a number of at least 0.0001",
     [](SceneObject& o) { return Get<engine::Rigidbody>(o).mass() == 1; }},
    {"CapsuleCollider", "direction", "3", R"(0, 1, 2, "X", "Y" or "Z")",
     [](SceneObject& o) { return Get<engine::CapsuleCollider>(o).direction() == 1; }},
    {"RectTransform", "sizeDelta", "[1e30, 20]", "two numbers from -1000000 to 1000000 each",
     [](SceneObject& o) {
       // Only the first number of the pair is out of range, yet the whole pair stays at its
       // default; the valid 20 is not kept.
       return Get<engine::RectTransform>(o).sizeDelta() == engine::Vec2(100, 100);
     }},
    {"Text", "fontSize", "1e9", "a number from 1 to 512",
     [](SceneObject& o) { return Get<engine::Text>(o).fontSize() == 32; }},
    {"Canvas", "renderMode", R"("sideways")", R"("overlay", "camera" or "world")",
     [](SceneObject& o) {
       return Get<engine::Canvas>(o).renderMode() == engine::RenderMode::Overlay;
     }},
    {"InputField", "characterLimit", "-1", "a whole number of at least 0",
     [](SceneObject& o) { return Get<engine::InputField>(o).characterLimit() == 0; }},
    {"Image", "pixelsPerUnit", "0", "a number from 0.01 to 1000000",
     [](SceneObject& o) { return Get<engine::Image>(o).pixelsPerUnit() == 1; }},
    {"Button", "onClick", R"([{"action": "Explode"}])",
     R"(a list of {"action": "SetActive" or "ToggleActive", "target", "value"})",
     [](SceneObject& o) {
       // An unknown action must add no listener, so the default to look for is an empty list.
       return Get<engine::Button>(o).onClick().persistentListenerCount() == 0;
     }},
};

// Pastes value in as raw JSON, so a string needs its own quotes. For Camera and fov, "500" gives a
// component entry of {"type": "Camera", "fov": 500}, while an empty value leaves the key out
// altogether.
std::string Template(const Field& field, const std::string& value) {
  const std::string entry = std::string(R"({"type": ")") + field.type + "\"" +
                            (value.empty() ? "" : std::string(", \"") + field.key + "\": " + value);
  return R"({"name": "Widget", "components": [)" + entry + "}]}";
}

TEST_F(Settings, AWrongValueIsOneLineNamingTemplateAndFieldAndTheDefaultStands) {
  for (const Field& field : kFields) {
    // Four values of the wrong type, then the row's own value, which is usually the right type but
    // not allowed.
    for (const std::string& bad :
         {std::string(R"("wide")"), std::string("null"), std::string(R"({"value": 3})"),
          std::string("true"), std::string(field.outOfRange)}) {
      const std::string json = Template(field, bad);
      SCOPED_TRACE(json);
      // A new capture for each value, opened before the build, keeps the count below to this one
      // template.
      LogCapture log;
      SceneObject* o = Build(json);
      ASSERT_TRUE(o);
      EXPECT_TRUE(field.hasDefault(*o));
      // Stops the test here on a mismatch, because the next line reads the first entry.
      ASSERT_EQ(log.Count(LogLevel::Error), 1);
      const std::string line = log.Lines()[0].message;
      // For the first row this gives: Template "Test/Inline": components.Camera: fov: expected a
      // number from 1 to 179, not. How the line describes the bad value after that is left
      // unchecked.
      const std::string says = std::string(R"(Template "Test/Inline": components.)") + field.type +
                               ": " + field.key + ": expected " + field.takes + ", not ";
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(line.rfind(says, 0), 0u) << line;
      // The fixture's world serves the whole loop, so each widget is removed before the next is
      // built.
      engine::DestroyImmediate(*world, o);
    }
  }
}

TEST_F(Settings, AMissingFieldKeepsItsDefaultQuietly) {
  for (const Field& field : kFields) {
    SCOPED_TRACE(field.type);
    LogCapture log;
    // The empty value omits the key. That differs from an explicit null, which the test above
    // expects to be reported.
    SceneObject* o = Build(Template(field, ""));
    ASSERT_TRUE(o);
    EXPECT_TRUE(field.hasDefault(*o));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    engine::DestroyImmediate(*world, o);
  }
}

// The other fields of the component and the rest of the object are read past a wrong one.
TEST_F(Settings, TheFieldsAroundAWrongOneAreRead) {
  LogCapture log;
  SceneObject* o = Build(R"({"name": "Eye", "layer": 40, "transform": {"position": [1, 2]},
    "components": [{"type": "Camera", "fov": "wide", "near": 0.5, "far": 90}]})");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->name(), "Eye");
  // Layer 40 is past the limit of 31, so the object falls back to layer 0 and is not clamped to
  // 31.
  EXPECT_EQ(o->layer(), 0);
  // Two numbers are not padded to three: the position stays at zero and does not become (1, 2, 0).
  EXPECT_EQ(o->transform().localPosition(), engine::Vec3(0));
  // The clip distances follow the bad fov in the same component and must still be read.
  EXPECT_FLOAT_EQ(Get<engine::Camera>(*o).nearClip, 0.5f);
  EXPECT_FLOAT_EQ(Get<engine::Camera>(*o).farClip, 90);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, R"(Template "Test/Inline": layer: expected a whole number from 0 to 31)"));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, R"(Template "Test/Inline": transform.position: expected three numbers)"));
  // One line each for layer, position and fov; the fov line is checked only through this count.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace

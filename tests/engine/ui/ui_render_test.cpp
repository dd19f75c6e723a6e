// The UI drawn by the real renderer into an offscreen context: a sample panel with a window,
// texts in two scripts, buttons, a switch, a gauge and the sixteen flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"
#include "support/build_paths.h"
#include "support/gl_test_context.h"

namespace {

using engine::Vec2;

// Returns one node of a template as JSON text. rect holds bare RectTransform fields and must not
// be empty, because a comma already stands before it. more holds whole component objects and
// children whole nodes, each joined by commas with none in front. Nothing is escaped, so names and
// texts must already be valid inside a JSON string.
std::string Node(const std::string& name, const std::string& rect, const std::string& more,
                 const std::string& children = "") {
  std::string out = R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )";
  out += rect + "}";
  if (!more.empty()) out += "," + more;
  out += "]";
  if (!children.empty()) out += R"(, "children": [)" + children + "]";
  return out + "}";
}

// Gives a component object without a node around it, meant for Node's more argument, where further
// components can follow after a comma. border is the text of a JSON array.
std::string Sliced(const std::string& sprite, const std::string& border) {
  return R"({"type": "Image", "sprite": ")" + sprite + R"(", "imageType": "sliced", "border": )" +
         border + R"(, "pixelsPerUnit": 2})";
}

// The label fills its parent: anchors from 0 to 1 with a zero sizeDelta take the parent's own
// size. outline is pasted straight after the colour, so it has to bring its own leading comma. A
// line break in text must arrive as a backslash and an n, which the JSON parser then turns into
// the break.
std::string Label(const std::string& text, int size, const std::string& color = "[1, 1, 1, 1]",
                  const std::string& outline = "") {
  return Node("Text", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
              R"({"type": "Text", "text": ")" + text + R"(", "fontSize": )" + std::to_string(size) +
                  R"(, "alignment": "middleCenter", "color": )" + color + outline + "}");
}

// color completes the sprite's name, so "Yellow" draws UI/Common/Button_Yellow, and at is a JSON
// array. The Image and the Button sit on the same node, with the label as its child.
std::string PillButton(const std::string& name, const std::string& color, const std::string& text,
                       const std::string& at) {
  return Node(name, R"("sizeDelta": [240, 84], "anchoredPosition": )" + at,
              Sliced("UI/Common/Button_" + color, "[56, 44, 56, 44]") + R"(, {"type": "Button"})",
              Label(text, 34, "[1, 1, 1, 1]",
                    R"(, "outlineColor": [0.62, 0.38, 0.0, 1], "outlineWidth": 3)"));
}

// Puts the whole screen together as one JSON string, innermost lists first. The test finds
// elements by path, so renaming Window, Button_Start, Flags, a Flag_ node or Hello here breaks its
// lookups.
std::string SamplePanel() {
  std::string flags;
  for (int n = 1; n <= 16; ++n) {
    // Room for three digits and the terminating zero: 1 becomes "001" and 16 becomes "016", as
    // both the node names and the sprite names need.
    char id[4];
    std::snprintf(id, sizeof id, "%03d", n);
    if (n > 1) flags += ",";
    flags += Node(std::string("Flag_") + id, R"("sizeDelta": [88, 58])",
                  R"({"type": "Image", "sprite": "UI/Flags/Flag_)" + std::string(id) + R"("})");
  }
  std::string icons;
  // The four icons use the even sprite numbers: n from 1 to 4 gives Icon_Mask_002, 004, 006 and
  // 008. A multiplied number above 9 would no longer fit the two zeros written before it.
  for (int n = 1; n <= 4; ++n) {
    if (n > 1) icons += ",";
    icons += Node("Mask" + std::to_string(n), R"("sizeDelta": [88, 88])",
                  R"({"type": "Image", "sprite": "UI/Icon/Mask/Icon_Mask_00)" +
                      std::to_string(n * 2) + R"("})");
  }
  // Most children are anchored to the middle of the window's top edge, so a more negative y lies
  // further down. The gauge's fill ends at anchor 0.65, which is 286 of its 440 units. The flag
  // grid fits exactly in height: four rows of 58 with three gaps of 8 make 256, and four columns
  // of 88 with gaps of 20 take 412 of the 460 across.
  const std::string window = Node(
      "Window", R"("sizeDelta": [580, 900], "anchoredPosition": [0, -105])",
      Sliced("UI/Common/Window", "[64, 64, 64, 64]"),
      Node("Header", R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [360, 84])",
           Sliced("UI/Common/Window_Header", "[60, 40, 60, 40]"),
           Label("Options", 40, "[1, 1, 1, 1]",
                 R"(, "outlineColor": [0.55, 0.16, 0.3, 1], "outlineWidth": 2)")) +
          "," +
          Node(
              "Name",
              R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [460, 72], "anchoredPosition": [0, -110])",
              Sliced("UI/Common/InputBase", "[40, 40, 40, 40]") +
                  R"(, {"type": "InputField", "text": "ミカ Mika", "characterLimit": 10})",
              Label("ミカ Mika", 34, "[0.17, 0.18, 0.26, 1]")) +
          "," +
          Node(
              "Hello",
              R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [500, 90], "anchoredPosition": [0, -200])",
              "",
              Label("すべりこみで一位をねらえ！\\nSlide in first!", 28, "[0.17, 0.18, 0.26, 1]")) +
          "," +
          Node(
              "Switch",
              R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [80, 42], "anchoredPosition": [150, -290])",
              R"({"type": "Image", "sprite": "UI/Common/Switch_On"})") +
          "," +
          Node(
              "SwitchLabel",
              R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [300, 42], "anchoredPosition": [-80, -290])",
              "", Label("Sound effects", 30, "[0.17, 0.18, 0.26, 1]")) +
          "," +
          Node(
              "Gauge",
              R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [440, 26], "anchoredPosition": [0, -350])",
              Sliced("UI/Common/Slider_Back", "[24, 24, 24, 24]"),
              Node("Fill", R"("anchorMin": [0, 0], "anchorMax": [0.65, 1], "sizeDelta": [0, 0])",
                   Sliced("UI/Common/Slider_Fill", "[24, 24, 24, 24]"))) +
          "," +
          Node(
              "Icons",
              R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [460, 100], "anchoredPosition": [0, -445])",
              R"({"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "middleCenter"})",
              icons) +
          "," +
          Node(
              "Flags",
              R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [460, 256], "anchoredPosition": [0, -640])",
              R"({"type": "GridLayoutGroup", "cellSize": [88, 58], "spacing": [20, 8], "constraint": "fixedColumnCount", "constraintCount": 4, "childAlignment": "middleCenter"})",
              flags) +
          "," + PillButton("Button_Start", "Yellow", "START", "[0, -395]") + "," +
          Node(
              "Badge",
              R"("anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [64, 64], "anchoredPosition": [-30, -30])",
              R"({"type": "Image", "sprite": "UI/Badge/Badge_New"})"));
  const std::string logo = Node(
      "Logo",
      R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [260, 144], "anchoredPosition": [0, -92])",
      R"({"type": "Image", "sprite": "UI/Title/TitleLogo_002", "preserveAspect": true})");
  // Dim has a colour but no sprite and stretches over the whole canvas. It is the plain backdrop
  // that costs a draw call of its own in the test's last check.
  return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         Node("Dim", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
              R"({"type": "Image", "color": [0.35, 0.62, 0.95, 1]})") +
         "," + logo + "," + window + "]}";
}

// Holds a GL context, a world and the renderer inside it. They are built in that order and the
// world goes first on the way down, since the renderer needs a context for as long as it lives.
class UiRender : public ::testing::Test {
 protected:
  // The context, the renderer and the UI all get this one size. The test uses layout coordinates
  // as pixel positions, which works only while the three agree.
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 1136;

  void SetUp() override {
    // The resource root is shared by the whole process, so the old one is kept and put back in
    // TearDown for the tests that follow.
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
    context_ = std::make_unique<test::GlTestContext>(kWidth, kHeight);
    // Without a usable context the test is skipped, not failed. GoogleTest still calls TearDown
    // then, with world_ empty, and resetting an empty pointer does nothing.
    if (!context_->ok()) GTEST_SKIP() << context_->why();
    world_ = std::make_unique<engine::World>();
    // The world takes ownership of the renderer, so renderer_ is only a borrowed pointer and
    // dangles once world_ is reset.
    renderer_ = world_->AddSubsystem(std::make_unique<engine::RenderSystem>());
    ASSERT_TRUE(renderer_->Init(kWidth, kHeight));
    // The checks read fixed pixel positions, so the renderer must not pick a scale of its own.
    renderer_->SetAutoRenderScale(false);
    engine::UiSystem::Of(*world_).SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    // Goes before the context, which lives until the fixture itself is destroyed, so the
    // renderer's cleanup still has a context to work with.
    world_.reset();
    engine::Resources::SetRoot(previousRoot_);
  }

  std::unique_ptr<test::GlTestContext> context_;
  std::unique_ptr<engine::World> world_;
  engine::RenderSystem* renderer_ = nullptr;
  std::string previousRoot_;
};

// Draws one frame of the panel, then compares colours in the captured picture with the places the
// layout reports. A wrong position, a missing sprite or missing text each shows up as a wrong
// colour.
TEST_F(UiRender, SamplePanelDrawsArtTextAndFlagsWhereTheLayoutPutsThem) {
  auto tmpl = engine::Template::FromBytes(SamplePanel(), "Test/SamplePanel");
  ASSERT_TRUE(tmpl);
  world_->Instantiate(tmpl.get());
  world_->RunFrame(engine::Time::kHeadlessDeltaTime);
  const test::Image image = test::Capture(*renderer_);
  // With this variable set to a folder, the picture is also written there for a look by eye. The
  // folder must exist already as far as this code goes, and the checks do not depend on it.
  if (const char* dir = std::getenv("SLIDERUN_RENDER_DUMP")) {
    image.WritePng(std::string(dir) + "/ui_sample_panel.png");
  }
  // Reads the pixel at an element's centre plus an offset. Screen y grows upwards while image rows
  // count from the top, so y = 0 reads row 1135. The path must name an existing element, as the
  // result of Find is used unchecked.
  auto at = [&](const std::string& path, Vec2 offset = Vec2(0)) {
    const Vec2 c =
        world_->Find(path)->GetComponent<engine::RectTransform>()->ScreenRect().center() + offset;
    return image.At(static_cast<int>(c.x), kHeight - 1 - static_cast<int>(c.y));
  };
  // The yellow button's face, left of its label.
  const engine::Vec4 button = at("Canvas/Window/Button_Start", {-90, 8});
  // Yellow means strong red and green with little blue. The wide limits leave room for the shading
  // of the art.
  EXPECT_GT(button.r, 0.9f);
  EXPECT_GT(button.g, 0.6f);
  EXPECT_LT(button.b, 0.5f);
  // Japan's red disc and Finland's blue cross.
  const engine::Vec4 japan = at("Canvas/Window/Flags/Flag_001");
  EXPECT_GT(japan.r, 0.7f);
  EXPECT_LT(japan.g, 0.3f);
  // The flag is 88 wide, so 14 left of its centre is 30 from its left edge, where the upright bar
  // of the cross stands.
  const engine::Vec4 finland = at("Canvas/Window/Flags/Flag_016", {-14, 0});
  EXPECT_LT(finland.r, 0.2f);
  EXPECT_GT(finland.b, 0.35f);
  // The window's paper is light, and the text over it has dark strokes somewhere in its box.
  EXPECT_GT(at("Canvas/Window", {0, 60}).r, 0.9f);
  const engine::Rect hello =
      world_->Find("Canvas/Window/Hello")->GetComponent<engine::RectTransform>()->ScreenRect();
  // Every second pixel is sampled both ways, about 250 by 45 points in the 500 by 90 box. The text
  // colour lies well under the 0.4 limit and the light paper over it, so only strokes count.
  // Asking for more than 200 needs under two percent of the samples, yet an empty box fails.
  int dark = 0;
  for (int y = static_cast<int>(hello.y); y < hello.y + hello.height; y += 2) {
    for (int x = static_cast<int>(hello.x); x < hello.x + hello.width; x += 2) {
      dark += image.Luma(x, kHeight - 1 - y) < 0.4f;
    }
  }
  EXPECT_GT(dark, 200);
  // Window, buttons, switch, gauge, flags and texts all come from the interface's atlas: one
  // draw, after the plain backdrop's own.
  EXPECT_EQ(renderer_->stats().uiDrawCalls, 2);
}

}  // namespace

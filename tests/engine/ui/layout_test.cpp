/*
 * Checks where UI elements land in screen pixels once a canvas tree built from JSON has been laid
 * out. A test builds its tree through the fixture, runs the layout pass and then reads the
 * resulting rectangles, whose y grows upward from the bottom of the screen. The first half repeats
 * one screen over several window shapes. The second covers pivots and scale, which canvases get
 * laid out again, list and grid groups, and canvases tied to a camera.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

// A screen like the title's: a full-screen background, a Start button anchored to the bottom
// centre, a badge pinned to the top-right corner, and a 640 x 1136 content box in the middle.
const char* kScreen = R"({
  "name": "Screen",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Bg", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"name": "Start", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
      "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 100],
      "sizeDelta": [300, 100]}, {"type": "Button"}]},
    {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
      "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10],
      "sizeDelta": [80, 80]}]},
    {"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [640, 1136]}]}
  ]})";

// The scale is the smaller of width / 640 and height / 1136, so the tighter side decides: 720 x
// 1600 gives min(1.125, 1.41) = 1.125.
struct ScreenShape {
  const char* name;
  Vec2 pixels;
  float scale;  // pixels per reference unit
};

class LayoutShapes : public test::UiFixture, public ::testing::WithParamInterface<ScreenShape> {};

// The slack of a hundredth of a pixel matters because the content box touches the screen's edges
// exactly on its tighter side, where float rounding could push it just outside.
bool Inside(const Rect& inner, const Rect& outer) {
  const float e = 0.01f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

TEST_P(LayoutShapes, AnchorsFollowTheScreenAndTheReferenceScreenAlwaysFits) {
  const ScreenShape shape = GetParam();
  ui->SetScreenSize(static_cast<int>(shape.pixels.x), static_cast<int>(shape.pixels.y));
  Build(kScreen);
  ui->Layout();
  const Rect screen{0, 0, shape.pixels.x, shape.pixels.y};
  const float s = shape.scale;

  // Anchors at opposite corners with a zero sizeDelta stretch the element to its parent, so the
  // scale plays no part in its size.
  const Rect bg = Rt("Screen/Bg")->ScreenRect();
  EXPECT_NEAR(bg.width, screen.width, 0.01f);
  EXPECT_NEAR(bg.height, screen.height, 0.01f);

  // Offsets and sizes are in reference units and grow with the scale: in the 720 x 1600 window the
  // button's bottom edge sits at 100 * 1.125 = 112.5 pixels.
  const Rect start = Rt("Screen/Start")->ScreenRect();
  EXPECT_NEAR(start.center().x, screen.width / 2, 0.01f);
  EXPECT_NEAR(start.y, 100 * s, 0.01f);
  EXPECT_NEAR(start.width, 300 * s, 0.01f);

  // With its pivot at the top-right corner, the badge's negative offset pulls that corner 10 units
  // inward from the screen's.
  const Rect badge = Rt("Screen/Badge")->ScreenRect();
  EXPECT_NEAR(badge.x + badge.width, screen.width - 10 * s, 0.01f);
  EXPECT_NEAR(badge.y + badge.height, screen.height - 10 * s, 0.01f);

  // Everything designed for 640 x 1136 stays on screen, centred.
  const Rect content = Rt("Screen/Content")->ScreenRect();
  EXPECT_TRUE(Inside(content, screen));
  EXPECT_NEAR(content.center().x, screen.width / 2, 0.01f);
  EXPECT_NEAR(content.center().y, screen.height / 2, 0.01f);
  EXPECT_TRUE(Inside(start, screen));
  EXPECT_TRUE(Inside(badge, screen));
}

// The shapes cover an exact match, a window bound by its width and one bound by its height. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutShapes,
                         ::testing::Values(ScreenShape{"Phone", {640, 1136}, 1.0f},
                                           ScreenShape{"TallWindow", {720, 1600}, 720 / 640.f},
                                           ScreenShape{"Square", {1000, 1000}, 1000 / 1136.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class Layout : public test::UiFixture {};

TEST_F(Layout, PivotScaleAndTransformOffsetApplyAboutThePivot) {
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}]}]})");
  engine::SceneObject* label = engine::Find(*world, "C/Label");
  label->transform().SetLocalScale({0.5f, 0.5f, 1});
  label->transform().SetLocalPosition({10, 20, 0});
  ui->Layout();
  const Rect r = Rt("C/Label")->ScreenRect();
  // The label's own scale halves 200 x 100 to 100 x 50 around the centred pivot. The local
  // position is added unhalved, moving the centre from (320, 568) to (330, 588).
  EXPECT_NEAR(r.width, 100, 0.01f);
  EXPECT_NEAR(r.height, 50, 0.01f);
  EXPECT_NEAR(r.center().x, 320 + 10, 0.01f);
  EXPECT_NEAR(r.center().y, 568 + 20, 0.01f);
}

TEST_F(Layout, OnlyChangedCanvasesAreLaidOutAgain) {
  Build(R"({"name": "A", "components": [{"type": "Canvas"}], "children": [{"name": "X"}]})");
  Build(R"({"name": "B", "components": [{"type": "Canvas"}], "children": [{"name": "Y"}]})");
  ui->Layout();
  // The count takes in the canvas objects as well as their children: A, X, B and Y.
  EXPECT_EQ(ui->lastLayoutCount(), 4u);
  ui->Layout();
  EXPECT_EQ(ui->lastLayoutCount(), 0u);
  engine::Find(*world, "B/Y")->SetActive(false);
  ui->Layout();
  EXPECT_EQ(ui->lastLayoutCount(), 1u);  // B alone, and without its hidden child
  // A new screen size touches both canvases, so A, X and B are counted; Y is still hidden.
  ui->SetScreenSize(720, 1280);
  ui->Layout();
  EXPECT_EQ(ui->lastLayoutCount(), 3u);
}

TEST_F(Layout, VerticalListWithSizeFitterStacksActiveChildrenFromTheTop) {
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "sizeDelta": [0, 0]},
      {"type": "VerticalLayoutGroup", "padding": [0, 0, 10, 10], "spacing": 5,
       "childAlignment": "upperCenter"},
      {"type": "ContentSizeFitter", "verticalFit": "preferred"}],
     "children": [
      {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}]},
      {"name": "B", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}]},
      {"name": "C", "components": [{"type": "RectTransform", "sizeDelta": [200, 30]}]}]}]})");
  ui->Layout();
  const Rect list = Rt("C/List")->ScreenRect();
  // The hidden B adds neither its height nor a second gap, leaving 105 in total.
  EXPECT_NEAR(list.height, 10 + 50 + 5 + 30 + 10, 0.01f);
  // The pivot is on the top edge, so the fitted height extends downward and the top stays at the
  // screen's.
  EXPECT_NEAR(list.y + list.height, 1136, 0.01f);
  const Rect a = Rt("C/List/A")->ScreenRect(), c = Rt("C/List/C")->ScreenRect();
  // From the top down: A spans 1126 to 1076, then a gap of 5 puts C's top at 1071.
  EXPECT_NEAR(a.y + a.height, 1136 - 10, 0.01f);
  EXPECT_NEAR(c.y + c.height, a.y - 5, 0.01f);
  EXPECT_NEAR(a.center().x, 320, 0.01f);
  EXPECT_NEAR(c.width, 200, 0.01f);
}

TEST_F(Layout, GridFillsRowsOfCellsThatFitTheWidth) {
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Grid", "components": [
      {"type": "RectTransform", "sizeDelta": [340, 400]},
      {"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [20, 10]}],
     "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"}]}]})");
  // The JSON gives the cells no RectTransform, so they get one here, before the layout that places
  // them.
  for (const char* n : {"0", "1", "2", "3"}) {
    engine::Find(*world, std::string("C/Grid/") + n)->AddComponent<engine::RectTransform>();
  }
  ui->Layout();
  const Rect grid = Rt("C/Grid")->ScreenRect();
  const Rect c0 = Rt("C/Grid/0")->ScreenRect(), c2 = Rt("C/Grid/2")->ScreenRect(),
             c3 = Rt("C/Grid/3")->ScreenRect();
  // 340 wide holds three 100-wide cells with 20 between: the fourth starts the second row.
  EXPECT_NEAR(c0.x, grid.x, 0.01f);
  EXPECT_NEAR(c0.y + c0.height, grid.y + grid.height, 0.01f);
  // Two cells and two gaps to the right: 2 * (100 + 20) = 240. The third cell ends exactly at 340,
  // so a row must accept an exact fit.
  EXPECT_NEAR(c2.x, grid.x + 240, 0.01f);
  EXPECT_NEAR(c3.x, grid.x, 0.01f);
  EXPECT_NEAR(c3.y + c3.height, c0.y - 10, 0.01f);
}

TEST_F(Layout, CameraCanvasWithoutCameraDrawsAsOverlay) {
  engine::SceneObject* root = Build(R"({"name": "C", "components": [
    {"type": "Canvas", "renderMode": "camera", "planeDistance": 6}]})");
  auto* canvas = root->GetComponent<engine::Canvas>();
  // Until a camera is set, the configured distance of 6 is ignored and 0 stands for an overlay.
  EXPECT_EQ(canvas->effectivePlaneDistance(), 0);
  engine::SceneObject* cam = engine::CreateObject(*world, "Main Camera");
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(0.5f);
  EXPECT_FLOAT_EQ(canvas->effectivePlaneDistance(), 0.5f);
  // The draw layer must carry the effective distance, now that a camera is set.
  const auto layers = ui->BuildDrawLayers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_FLOAT_EQ(layers[0].planeDistance, 0.5f);
}

}  // namespace

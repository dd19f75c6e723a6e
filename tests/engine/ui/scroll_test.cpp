/*
 * Checks a scrolling list of buttons through simulated drags, taps and idle frames. SetUp builds
 * the list with the movement type that Movement() returns, so a derived fixture can run the same
 * scene under another rule. Positions are compared on screen with y pointing up: dragging up moves
 * the content's top above the viewport's top and reveals later rows. Motion after a release
 * advances only as further frames are run, so tests that wait for rest call Frame in a loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Vec2;

// A 400-unit-tall viewport over a column of 20 buttons, 100 units each (2000 in all).
class ScrollList : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Movement() is virtual and is called here rather than in a constructor, where an override in
    // a derived fixture would not be reached.
    Build(std::string(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
        {"type": "ScrollRect", "movementType": ")") +
          Movement() + R"("}],
       "children": [{"name": "Viewport", "children": [
         {"name": "Content", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "sizeDelta": [0, 0]},
           {"type": "VerticalLayoutGroup"}, {"type": "ContentSizeFitter", "verticalFit": "preferred"}]}]}]}]})");
    content = engine::Find(*world, "C/List/Viewport/Content");
    for (int i = 0; i < 20; ++i) {
      engine::SceneObject* b = engine::CreateObject(*world, "Item" + std::to_string(i), content);
      b->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 100});
      // All rows share one counter, so a test sees that some row was clicked but not which one.
      b->AddComponent<engine::Button>()->onClick().AddListener([this] { ++clicks; });
    }
    scroll = engine::Find(*world, "C/List")->GetComponent<engine::ScrollRect>();
    Frame();
  }
  virtual const char* Movement() const { return "clamped"; }
  float ContentTop() {
    // Layout is run first so that the rectangle reflects any scrolling or resizing since the last
    // one.
    ui->Layout();
    const engine::Rect r = Rt("C/List/Viewport/Content")->ScreenRect();
    return r.y + r.height;
  }
  float ViewTop() {
    const engine::Rect r = Rt("C/List")->ScreenRect();
    return r.y + r.height;
  }
  // Moves the pointer in equal steps, one per frame, ending exactly on the target before the
  // release. With 4 steps and a distance of 200, the moves land at 50, 100, 150 and 200. Fewer
  // steps over the same distance make a faster drag.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    Frame({Down(from)});
    for (int i = 1; i <= steps; ++i) Frame({Move(from + (to - from) * (float(i) / steps))});
    Frame({Up(to)});
  }
  engine::SceneObject* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  int clicks = 0;
};

TEST_F(ScrollList, DraggingOnAButtonScrollsInsteadOfClicking) {
  const Vec2 p = Centre("C/List");
  Drag(p, p + Vec2(0, 150));
  EXPECT_EQ(clicks, 0);
  // The finger travels 150 units, and the bound of 100 leaves slack for travel that does not
  // scroll.
  EXPECT_GT(ContentTop(), ViewTop() + 100);
  Frame({Down(p), Up(p)});  // a plain tap still clicks
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollList, ClampedListNeverLeavesItsEnds) {
  const Vec2 p = Centre("C/List");
  Drag(p, p - Vec2(0, 300));  // pulling down at the top
  EXPECT_NEAR(ContentTop(), ViewTop(), 0.01f);
  // The content is 2000 tall in a 400 viewport, so it can scroll 1600 at most. Five drags of 500
  // ask for 2500, well past the end.
  for (int i = 0; i < 5; ++i) Drag(p, p + Vec2(0, 500), 2);  // flinging far up
  // Idle frames let any remaining motion finish before the resting position is read.
  for (int i = 0; i < 60; ++i) Frame();
  const engine::Rect c = Rt("C/List/Viewport/Content")->ScreenRect();
  const engine::Rect v = Rt("C/List")->ScreenRect();
  EXPECT_NEAR(c.y, v.y, 0.01f);  // the last item rests at the bottom edge
  EXPECT_EQ(scroll->Overshoot(), Vec2(0));
}

TEST_F(ScrollList, ItemsScrolledOutOfTheViewportCannotBePressed) {
  const engine::Rect v = Rt("C/List")->ScreenRect();
  // Item 5 lies below the viewport before any scroll.
  const Vec2 below = Centre("C/List/Viewport/Content/Item5");
  ASSERT_LT(below.y, v.y);
  EXPECT_EQ(ui->HitTest(below), nullptr);
}

TEST_F(ScrollList, AScriptedTapScrollsItsButtonIntoViewFirst) {
  engine::SceneObject* item = engine::Find(*world, "C/List/Viewport/Content/Item17");
  int item17 = 0;
  item->GetComponent<engine::Button>()->onClick().AddListener([&] { ++item17; });
  // Row 17 spans 1700 to 1800 units down the content, far outside the view, so the tap has to
  // scroll and click within the one frame that follows.
  engine::PointerInput::Of(*world).QueueTap("C/List/Viewport/Content/Item17");
  Frame();
  EXPECT_EQ(item17, 1);
  EXPECT_EQ(clicks, 1);  // that one button only
  const engine::Rect v = Rt("C/List")->ScreenRect();
  EXPECT_TRUE(v.Contains(Centre("C/List/Viewport/Content/Item17")));
  EXPECT_EQ(scroll->Overshoot(), Vec2(0));
}

// Runs the same scene with elastic ends, where content may be pulled past its limit and is brought
// back after release.
class ElasticList : public ScrollList {
  const char* Movement() const override { return "elastic"; }
};

TEST_F(ElasticList, OvershootSpringsBackAndAFlingCoasts) {
  const Vec2 p = Centre("C/List");
  Frame({Down(p)});
  // A short first move starts the drag before the long pull that is measured.
  Frame({Move(p - Vec2(0, 40))});
  Frame({Move(p - Vec2(0, 200))});
  EXPECT_LT(ContentTop(), ViewTop() - 20);  // pulled past the top, at half the finger's travel
  Frame({Up(p - Vec2(0, 200))});
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(ContentTop(), ViewTop(), 0.5f);

  Drag(p, p + Vec2(0, 240), 3);
  const float released = ContentTop();
  Frame();
  Frame();
  EXPECT_GT(ContentTop(), released);  // coasting on after the finger lifted
  for (int i = 0; i < 120; ++i) Frame();
  // The comparison is exact, so the velocity must reach zero and not merely become very small.
  EXPECT_EQ(scroll->velocity(), Vec2(0));
}

}  // namespace

/*
 * Drives pointer input frame by frame through a small UI scene and checks who receives each press:
 * a button, something covering it, or the full-screen gesture behind. The fixture counts button
 * clicks and gesture presses separately, so a test can tell a press that was consumed without a
 * click from one that fell through. Events passed to a single Frame call are handled in order
 * within that frame, while a drag or hold is spread over several calls. Scripted taps are queued
 * by object path and carried out by the next Frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/input/press_gesture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Vec2;

// The race's touch panel (a full-screen press gesture) under a canvas with a button, and a
// popup that covers the button when shown.
class PointerEvents : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::SceneObject* panel = engine::CreateObject(*world, "TouchPanel");
    // The handler counts only presses that reach the gesture, so a zero here proves the UI
    // consumed the press, even where no click followed.
    panel->AddComponent<engine::PressGesture>()->Pressed.Subscribe(
        [this](const Vec2&) { ++gesturePresses; });
    Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Countdown", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
        {"type": "Image"}]},
      {"name": "Button_Start", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 100]},
        {"type": "Image"}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "raycastTarget": true}]}]},
      {"name": "Popup", "active": false, "components": [{"type": "Image", "raycastTarget": true}]}
    ]})");
    button = engine::Find(*world, "Canvas/Button_Start")->GetComponent<engine::Button>();
    // This listener stays attached for the whole test. Listeners added later run as well as this
    // one, not instead of it.
    button->onClick().AddListener([this] { ++clicks; });
    start = Centre("Canvas/Button_Start");
  }

  engine::Button* button = nullptr;
  Vec2 start{0};
  int clicks = 0;
  int gesturePresses = 0;
};

TEST_F(PointerEvents, PressOnAButtonIsConsumedAndNeverReachesTheTouchPanel) {
  Frame({Down(start)});
  EXPECT_TRUE(button->isPressed());
  Frame({Up(start)});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gesturePresses, 0);
}

TEST_F(PointerEvents, PressOnTheLabelInsideTheButtonClicksTheButton) {
  // The label is a raycast target of its own, so the hit lands on the child and has to be passed
  // up to the button that contains it. Down and up share one frame, which must still count as a
  // full click.
  Frame({Down(start + Vec2(5, 0)), Up(start + Vec2(5, 0))});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, PlainImagesLetPressesThroughToTheGestures) {
  // The Countdown image does not ask to be a raycast target, so it is drawn over the panel without
  // blocking it.
  const Vec2 middle = Centre("Canvas/Countdown");
  Frame({Down(middle), Up(middle)});
  EXPECT_EQ(gesturePresses, 1);
  Frame({Down({10, 1100}), Up({10, 1100})});  // nothing there at all
  EXPECT_EQ(gesturePresses, 2);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, ClickNeedsTheReleaseOverTheButton) {
  // The button is 100 units tall, so its edge is 50 from the centre and a point 300 above is well
  // clear of it.
  const Vec2 away = start + Vec2(0, 300);
  struct Case {
    const char* name;
    std::vector<Vec2> moves;
    Vec2 release;
    int clicks;
  } cases[] = {
      {"released off the button", {away}, away, 0},
      {"dragged off and back", {away, start}, start, 1},
      {"wobbling inside", {start + Vec2(20, 5), start - Vec2(20, 5)}, start, 1},
  };
  // Clicks restart at zero for each case, but gesturePresses is left to add up, so the single
  // check after the loop covers all three cases. Each event gets its own frame, so the pressed
  // state has to survive between frames. What decides the click is where the release happens, not
  // whether the pointer strayed in between.
  for (const Case& c : cases) {
    clicks = 0;
    Frame({Down(start)});
    for (const Vec2& m : c.moves) Frame({Move(m)});
    Frame({Up(c.release)});
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_FALSE(button->isPressed()) << c.name;
  }
  EXPECT_EQ(gesturePresses, 0);
}

TEST_F(PointerEvents, DisabledButtonBlocksButDoesNotClick) {
  button->SetInteractable(false);
  // A disabled button still takes the hit. If it were skipped in hit testing, the press would
  // reach the panel and gesturePresses would be 1.
  Frame({Down(start), Up(start)});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(gesturePresses, 0);
}

TEST_F(PointerEvents, AModalDimmerTakesPressesMeantForWhatIsBehindIt) {
  // The popup comes after the button among the canvas's children, so once active it lies on top
  // and takes the hit. It has no button, so the press ends there.
  engine::Find(*world, "Canvas/Popup")->SetActive(true);
  Frame({Down(start), Up(start)});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(gesturePresses, 0);
}

TEST_F(PointerEvents, ScriptedTapsGoThroughTheSamePath) {
  // Both captures are created before the first tap because the later checks look back over
  // everything recorded since.
  engine::TraceCapture trace;
  engine::LogCapture log;
  auto& input = engine::PointerInput::Of(*world);
  input.QueueTap("Canvas/Button_Start");
  Frame();
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(trace.OfType("tap").size(), 1u);

  button->SetInteractable(false);
  input.QueueTap("Canvas/Button_Start");
  Frame();
  EXPECT_EQ(clicks, 1);

  // Enabled again so that the popup is the only thing left that can stop the next tap.
  button->SetInteractable(true);
  engine::Find(*world, "Canvas/Popup")->SetActive(true);
  input.QueueTap("Canvas/Button_Start");
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is covered by \"Canvas/Popup\""));

  // Only the root is switched off. The button's own flag is untouched, yet an inactive ancestor is
  // enough for the tap to find no target.
  engine::Find(*world, "Canvas")->SetActive(false);
  input.QueueTap("Canvas/Button_Start");
  Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no active UI object"));
  EXPECT_EQ(gesturePresses, 0);
}

TEST_F(PointerEvents, ASecondTapInTheFrameThatRemovedTheScreenFindsNothing) {
  // Start deletes its screen (destroyed at the end of the frame), as the title's Start does.
  button->onClick().AddListener(
      [this] { engine::Destroy(*world, engine::Find(*world, "Canvas")); });
  engine::LogCapture log;
  // The queued tap must run after the frame's real events. The first press then clicks and removes
  // the canvas, the second falls through, and the tap logs its error. Were the tap to run first,
  // it would do the clicking, and both presses would fall through, making gesturePresses 2.
  engine::PointerInput::Of(*world).QueueTap("Canvas/Button_Start");
  Frame({Down(start), Up(start), Down(start), Up(start)});  // a double tap within one frame
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gesturePresses, 1);  // the second press fell through to the touch panel
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no active UI object"));  // and the tap
  EXPECT_EQ(engine::Find(*world, "Canvas"), nullptr);
}

TEST_F(PointerEvents, ReplacingCodeListenersKeepsTheTemplatesListeners) {
  Build(R"({"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Open", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
      {"type": "Button", "onClick": [{"action": "ToggleActive", "target": "../Panel"}]}]},
    {"name": "Panel", "active": false}]})");
  auto* open = engine::Find(*world, "Menu/Open")->GetComponent<engine::Button>();
  int first = 0, second = 0;
  open->onClick().AddListener([&] { ++first; });
  // Replacing drops the listener that counts first but leaves the template's ToggleActive action,
  // which codeListenerCount does not include. One click therefore raises second to 1 and also
  // opens the panel.
  open->onClick().ReplaceListeners([&] { ++second; });
  EXPECT_EQ(open->onClick().codeListenerCount(), 1u);
  const Vec2 p = Centre("Menu/Open");
  Frame({Down(p), Up(p)});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(engine::Find(*world, "Menu/Panel")->activeSelf());
  // Only code listeners are removed, so the next click still toggles the panel, this time from
  // active back to inactive.
  open->onClick().RemoveAllListeners();
  Frame({Down(p), Up(p)});
  EXPECT_FALSE(engine::Find(*world, "Menu/Panel")->activeSelf());
  EXPECT_EQ(second, 1);
}

TEST_F(PointerEvents, HigherSortingOrderAndNearerCameraLayersAreHitFirst) {
  Build(R"({"name": "Back", "components": [{"type": "Canvas", "renderMode": "camera",
    "planeDistance": 6}], "children": [{"name": "B", "components": [
    {"type": "RectTransform", "sizeDelta": [300, 100], "anchoredPosition": [0, -300]},
    {"type": "Button"}]}]})");
  engine::SceneObject* cam = engine::CreateObject(*world, "Main Camera");
  engine::Find(*world, "Back")->GetComponent<engine::Canvas>()->SetWorldCamera(cam);
  // The overlay's Start button lies over the camera layer's button at the same place.
  engine::SceneObject* hit = ui->HitTest(start);
  ASSERT_TRUE(hit);
  // The label covers part of the button and may be the topmost hit, so a hit on it is taken as a
  // hit on its parent.
  EXPECT_EQ(hit->name() == "Label" ? hit->parent() : hit,
            engine::Find(*world, "Canvas/Button_Start"));
  engine::Find(*world, "Canvas")->SetActive(false);
  EXPECT_EQ(ui->HitTest(start), engine::Find(*world, "Back/B"));
}

}  // namespace

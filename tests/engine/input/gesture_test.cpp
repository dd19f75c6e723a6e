#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/flick_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/transform_gesture.h"
#include "test_support.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

std::string Text(const char* name, const Vec2& p) {
  return std::string(name) + "(" + std::to_string(static_cast<int>(p.x)) + "," +
         std::to_string(static_cast<int>(p.y)) + ")";
}

// A panel with the four recognisers; every event goes into the journal.
class GestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = world.CreateObject("Panel");
    auto* press = panel->AddComponent<engine::PressGesture>();
    auto* release = panel->AddComponent<engine::ReleaseGesture>();
    transform = panel->AddComponent<engine::TransformGesture>();
    auto* flick = panel->AddComponent<engine::FlickGesture>();
    press->Pressed.Subscribe([this](const Vec2& p) { journal.push_back(Text("press", p)); });
    release->Released.Subscribe([this](const Vec2& p) { journal.push_back(Text("release", p)); });
    transform->TransformStarted.Subscribe(
        [this](const Vec2& p) { journal.push_back(Text("started", p)); });
    transform->Transformed.Subscribe(
        [this](const Vec2& p) { journal.push_back(Text("changed", p)); });
    transform->TransformCompleted.Subscribe(
        [this](const Vec2& p) { journal.push_back(Text("completed", p)); });
    flick->Flicked.Subscribe([this](const Vec2&, const Vec2& v) {
      journal.push_back(Text("flick", v));
      ++flicks;
    });
  }

  // Queues the events and runs one frame.
  void Frame(std::vector<PointerEvent> events = {}) {
    for (const PointerEvent& e : events) engine::PointerInput::Of(world).Queue(e);
    world.RunFrame(engine::Time::kHeadlessDeltaTime);
  }

  engine::World world;
  engine::SceneObject* panel = nullptr;
  engine::TransformGesture* transform = nullptr;
  std::vector<std::string> journal;
  int flicks = 0;
};

PointerEvent Down(float x, float y) {
  return {PointerPhase::Down, {x, y}};
}
PointerEvent Move(float x, float y) {
  return {PointerPhase::Move, {x, y}};
}
PointerEvent Up(float x, float y) {
  return {PointerPhase::Up, {x, y}};
}

TEST_F(GestureTest, TapWithinTheSlopIsPressAndReleaseOnly) {
  Frame({Down(100, 200)});
  Frame({Move(103, 203)});  // 4.2 px: still a resting finger
  Frame({Up(103, 203)});
  EXPECT_EQ(journal, (std::vector<std::string>{"press(100,200)", "release(103,203)"}));
}

TEST_F(GestureTest, DragStartsPastTheSlopChangesOnMovesAndCompletesOnLift) {
  Frame({Down(100, 200)});
  Frame({Move(100, 206)});
  EXPECT_TRUE(transform->isTransforming());
  Frame({Move(100, 206)});  // no new position: no change
  Frame({Move(100, 220)});
  Frame();
  Frame({Up(100, 220)});
  EXPECT_FALSE(transform->isTransforming());
  // At the lift the recognisers report in their order on the object: release, then transform.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"press(100,200)", "started(100,206)", "changed(100,220)",
                                      "release(100,220)", "completed(100,220)"}));
}

// One finger down at (300, 100), then `step` pixels up per frame for `frames` frames, lifting in
// the frame of the last move; `holdFrames` of rest before the lift when given.
struct SwipeCase {
  const char* name;
  float step;
  int frames;
  int holdFrames;
  bool flick;
  Vec2 vector;
};

TEST_F(GestureTest, FlickNeedsDistanceAndSpeedOverTheLastMoment) {
  const SwipeCase cases[] = {
      // 900 px/s: the swipe is the last 0.15 s, five frames of movement.
      {"fast swipe", 30, 8, 0, true, {0, 150}},
      // 300 px/s over the window: a slow drag.
      {"slow drag", 10, 20, 0, false, {}},
      // Younger than the window: measured from the press, 60 px in 2/30 s.
      {"short quick swipe", 30, 2, 0, true, {0, 60}},
      {"too short to flick", 10, 2, 0, false, {}},
      // Fast, but the finger rested before lifting.
      {"fast then rest", 30, 8, 6, false, {}},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    flicks = 0;
    Frame({Down(300, 100)});
    float y = 100;
    for (int i = 1; i <= c.frames; ++i) {
      y += c.step;
      const bool last = i == c.frames && c.holdFrames == 0;
      if (last) {
        Frame({Move(300, y), Up(300, y)});
      } else {
        Frame({Move(300, y)});
      }
    }
    for (int i = 1; i <= c.holdFrames; ++i) {
      if (i == c.holdFrames) {
        Frame({Up(300, y)});
      } else {
        Frame();
      }
    }
    EXPECT_EQ(flicks, c.flick ? 1 : 0);
    if (c.flick) {
      EXPECT_EQ(journal.back(), Text("flick", c.vector));
    }
  }
}

TEST_F(GestureTest, SwipeWithinOneFrameIsAFlick) {
  Frame({Down(300, 100), Move(300, 140), Up(300, 140)});
  EXPECT_EQ(flicks, 1);
  EXPECT_EQ(journal.back(), "flick(0,40)");
}

TEST_F(GestureTest, HiddenPanelHearsNothingAndIgnoresAFingerDownBeforeItShows) {
  panel->SetActive(false);
  Frame({Down(100, 100)});
  panel->SetActive(true);
  Frame({Move(100, 200)});
  Frame({Up(100, 200)});
  EXPECT_TRUE(journal.empty());
  // Hidden mid-drag: the drag is dropped, no completion arrives later.
  Frame({Down(100, 100)});
  Frame({Move(100, 150)});
  panel->SetActive(false);
  panel->SetActive(true);
  Frame({Up(100, 150)});
  EXPECT_EQ(journal, (std::vector<std::string>{"press(100,100)", "started(100,150)"}));
}

// Records the pointer's per-frame state as seen during Update.
class PointerProbe : public engine::Component {
 public:
  struct Seen {
    bool pressed, held, released;
    Vec2 delta;
  };
  std::vector<Seen> seen;
  void Update() override {
    const auto& input = engine::PointerInput::Of(gameObject().world());
    seen.push_back({input.pressedThisFrame(), input.isDown(), input.releasedThisFrame(),
                    input.deltaThisFrame()});
  }
};

TEST_F(GestureTest, PointerStateHoldsEdgesAndMovementForOneFrame) {
  auto* probe = world.CreateObject("Probe")->AddComponent<PointerProbe>();
  Frame({Down(10, 10), Move(14, 13)});
  Frame();
  Frame({Move(20, 13), Up(25, 13)});
  Frame();
  Frame({Down(50, 50), Up(50, 50)});
  ASSERT_EQ(probe->seen.size(), 5u);
  const auto& s = probe->seen;
  EXPECT_TRUE(s[0].pressed && s[0].held && !s[0].released);
  EXPECT_EQ(s[0].delta, Vec2(4, 3));
  EXPECT_TRUE(!s[1].pressed && s[1].held && !s[1].released);
  EXPECT_EQ(s[1].delta, Vec2(0));
  EXPECT_TRUE(!s[2].pressed && !s[2].held && s[2].released);
  EXPECT_EQ(s[2].delta, Vec2(11, 0));
  EXPECT_TRUE(!s[3].pressed && !s[3].held && !s[3].released);
  EXPECT_TRUE(s[4].pressed && !s[4].held && s[4].released);
}

}  // namespace

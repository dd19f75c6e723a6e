#include "presentation/touch_panel_component.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/game_components.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "presentation/game_touch_controller.h"
#include "race/ingame_game_touch_model.h"
#include "race/ingame_touch_model.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "util/game_context.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;
using engine::Vec3;

// Stands in for the racer's frame step: reads the touch model during Update.
class RacerStepProbe : public engine::Component {
 public:
  // Each list gets one entry per frame, so an index is the number of frames since the list was
  // last empty.
  std::vector<bool> flicks;
  std::vector<Vec3> powers;
  std::vector<bool> touching;
  // Reads in the middle of the frame, because a flick is already cleared by the time RunFrame
  // returns and a test could not see it from outside.
  void Update() override {
    const IngameTouchModel& touch = ModelManager::IngameTouchModel();
    flicks.push_back(touch.IsFlick);
    powers.push_back(touch.GetStickPower());
    touching.push_back(touch.IsTouch);
  }
};

// The shipped touch panel in a world, as the game scene holds it.
class TouchPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelManager::reset();
    GameContext::clock().Reset();
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
    RegisterGameComponents();
    world = std::make_unique<engine::World>();
    panel = world->Instantiate("Prefab/UI/UITouchController");
    probe = world->CreateObject("Racer")->AddComponent<RacerStepProbe>();
  }
  void TearDown() override {
    world.reset();
    engine::Resources::SetRoot(previousRoot_);
    ModelManager::reset();
  }
  void Frame(std::vector<PointerEvent> events = {}) {
    for (const PointerEvent& e : events) engine::PointerInput::Of(*world).Queue(e);
    world->RunFrame(engine::Time::kHeadlessDeltaTime);
  }
  IngameTouchModel& touch() { return ModelManager::IngameTouchModel(); }

  std::unique_ptr<engine::World> world;
  engine::SceneObject* panel = nullptr;
  RacerStepProbe* probe = nullptr;

 private:
  std::string previousRoot_;
};

PointerEvent At(PointerPhase phase, float x, float y) {
  return {phase, {x, y}};
}

// The stick offset is divided by the radius, so x and z get a small tolerance, while y must be
// exactly 0.
void ExpectPower(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_EQ(actual.y, 0);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

// The radius is 50 px. Dragging 30 px up gives 30 / 50 = 0.6 along negative x, and 100 px to the
// right is cut to 50 and gives 1 along z. Screen up is thus world -x, and screen right is world
// +z.
TEST_F(TouchPanelTest, StickFollowsTheFingerWithinItsRadius) {
  ASSERT_NE(panel, nullptr);
  struct Case {
    const char* name;
    Vec2 dragTo;  // from the press point (320, 400); no move when zero
    Vec3 power;
  } cases[] = {
      {"press and release without moving", {0, 0}, {0, 0, 0}},
      {"30 px up", {0, 30}, {-0.6f, 0, 0}},
      {"100 px right, clamped to the radius", {100, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one panel and one probe, so the records are cleared to make the first entry
    // this case's press.
    probe->powers.clear();
    probe->touching.clear();
    const Vec2 end = Vec2(320, 400) + c.dragTo;
    Frame({At(PointerPhase::Down, 320, 400)});
    if (c.dragTo != Vec2(0)) {
      // The drag comes in two steps, so the result must depend on the distance from the press and
      // not on the last move alone.
      Frame({At(PointerPhase::Move, 320 + c.dragTo.x / 2, 400 + c.dragTo.y / 2)});
      Frame({At(PointerPhase::Move, end.x, end.y)});
    }
    Frame({At(PointerPhase::Up, end.x, end.y)});
    Frame();
    // The second case leaves -0.6 in the model, so a zero at the third press shows that pressing
    // resets the stick.
    ExpectPower(probe->powers.front(), {0, 0, 0});  // the press frame
    // The release frame and after keep the release offset.
    for (size_t i = probe->powers.size() - 2; i < probe->powers.size(); ++i) {
      ExpectPower(probe->powers[i], c.power);
    }
    EXPECT_TRUE(probe->touching.front());
    EXPECT_FALSE(probe->touching.back());
    EXPECT_EQ(touch().CircleCenterPos, Vec2(320, 400));
  }
}

TEST_F(TouchPanelTest, GraphicsStayHiddenAndFollowTheStick) {
  engine::SceneObject* circle = panel->Find("Circle");
  engine::SceneObject* stick = panel->Find("Stick");
  ASSERT_TRUE(circle && stick);
  EXPECT_FALSE(circle->activeSelf());
  EXPECT_FALSE(stick->activeSelf());
  Frame({At(PointerPhase::Down, 100, 100)});
  Frame({At(PointerPhase::Move, 100, 300)});
  EXPECT_FALSE(circle->activeSelf());
  EXPECT_FALSE(stick->activeSelf());
  EXPECT_EQ(circle->transform().position(), Vec3(100, 100, 0));
  // The finger is 200 px above the press, but the stick stops at the radius: 100 + 50 = 150. The
  // circle stays at the press point.
  EXPECT_EQ(stick->transform().position(), Vec3(100, 150, 0));
  EXPECT_EQ(touch().StickPos, Vec2(100, 150));
}

TEST_F(TouchPanelTest, FlickIsSeenByTheRacerStepInExactlyOneFrame) {
  Frame({At(PointerPhase::Down, 300, 100)});
  Frame({At(PointerPhase::Move, 300, 160)});
  // The last move and the release share a frame, so the flick must be recognised in that third
  // frame and appear at index 2 only.
  Frame({At(PointerPhase::Move, 300, 220), At(PointerPhase::Up, 300, 220)});
  Frame();
  Frame();
  EXPECT_EQ(probe->flicks, (std::vector<bool>{false, false, true, false, false}));
  // The vector runs from press to release, 220 - 100 = 120, and stays after the flick. The flag
  // and the direction are cleared.
  EXPECT_EQ(touch().FlickVector, Vec2(0, 120));
  EXPECT_FALSE(touch().IsFlick);
  EXPECT_EQ(touch().FlickDir, FlickDirection::None);
}

TEST_F(TouchPanelTest, HiddenPanelLeavesTheModelAlone) {
  GameTouchController controller;
  controller.createView(*world);
  ASSERT_EQ(controller.view().uiTouchController(), panel);

  Frame({At(PointerPhase::Down, 300, 100)});
  ModelManager::IngameGameTouchModel().SetActive(false);
  EXPECT_FALSE(panel->activeSelf());
  // The hidden panel takes no events, so the touch stays open and the stick remains at the press
  // point.
  Frame({At(PointerPhase::Move, 300, 200), At(PointerPhase::Up, 300, 200)});
  EXPECT_TRUE(touch().IsTouch) << "the release never arrived";
  EXPECT_EQ(touch().StickPos, Vec2(300, 100));

  ModelManager::IngameGameTouchModel().SetActive(true);
  // The earlier touch was never released, yet a new press after showing the panel must start a
  // fresh one.
  Frame({At(PointerPhase::Down, 50, 50)});
  EXPECT_EQ(touch().CircleCenterPos, Vec2(50, 50));

  // Deleting the view only drops its hold on the panel. The object lives on in the scene, and
  // later requests no longer reach it.
  controller.deleteView();
  ModelManager::IngameGameTouchModel().SetActive(false);
  EXPECT_TRUE(panel->activeSelf()) << "a forgotten panel is not hidden";
}

// A flick that arrives in the frame the panel is hidden must not wait for the next race.
TEST_F(TouchPanelTest, HidingThePanelClearsThatFramesFlick) {
  // Hides the panel from another object's Update, in the very frame of the flick. A panel that
  // cleared the flag only in a later step of its own would be inactive by then and leave it set.
  class HideOnFlick : public engine::Component {
   public:
    engine::SceneObject* panel = nullptr;
    void Update() override {
      if (ModelManager::IngameTouchModel().IsFlick) panel->SetActive(false);
    }
  };
  world->CreateObject("Goal")->AddComponent<HideOnFlick>()->panel = panel;
  // A whole swipe in one frame: press, 100 px up, release.
  Frame({At(PointerPhase::Down, 300, 100), At(PointerPhase::Move, 300, 200),
         At(PointerPhase::Up, 300, 200)});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(touch().IsFlick);
}

// No template is instantiated here, so the view finds no panel. Hiding, moving and deleting twice
// must all pass quietly.
TEST(GameTouchView, WithoutAPanelEveryOperationIsHarmless) {
  ModelManager::reset();
  engine::World world;
  GameTouchController controller;
  controller.createView(world);
  EXPECT_EQ(controller.view().uiTouchController(), nullptr);
  ModelManager::IngameGameTouchModel().SetActive(false);
  controller.view().setParent(world.CreateObject("Canvas"));
  controller.deleteView();
  controller.deleteView();
  ModelManager::reset();
}

TEST(GameTouchView, SetParentKeepsTheWorldPlacement) {
  engine::World world;
  // The view finds the panel by this name, so a bare object is enough and no asset is needed.
  engine::SceneObject* panel = world.CreateObject(GameTouchView::kTouchPanelName);
  panel->transform().SetPosition({10, 20, 0});
  engine::SceneObject* parent = world.CreateObject("Canvas");
  parent->transform().SetPosition({5, 5, 0});
  GameTouchView view;
  view.create(world);
  view.setParent(parent);
  EXPECT_EQ(panel->parent(), parent);
  // The panel keeps (10, 20) in the world although its parent stands at (5, 5), so its local
  // position has to become (5, 15).
  EXPECT_EQ(panel->transform().position(), Vec3(10, 20, 0));
  view.setParent(nullptr);
  EXPECT_EQ(panel->parent(), parent) << "no parent given: nothing changes";
}

}  // namespace

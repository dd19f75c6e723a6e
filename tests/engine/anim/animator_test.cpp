/*
 * Advances animators by chosen time steps and checks the states, poses and events that come out,
 * then checks the controller and clip assets behind them and animation inside whole world frames.
 * A fixture builds a small rig; a test gives it a controller from a fixture asset or inline JSON,
 * sets parameters or calls Play, then steps and reads transforms back. Conditions are judged
 * during a step, so a parameter set earlier shows its effect only afterwards. Time adds up from
 * one check to the next, so expected numbers depend on the steps before them. LogCapture counts
 * the complaints that bad names and assets must cause.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "test_support.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Records the animation events that reach its object.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
 public:
  void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }
  // Kept in order of arrival, so a test can compare the whole sequence as well as count one name.
  // Nothing empties it between steps; tests that count afresh clear it themselves.
  std::vector<std::string> events;
};

// An object "Rig" with children "Arm" (at y = 1), "Arm/Flag" and "Leg", animated by a controller.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = world.CreateObject("Rig");
    arm = world.CreateObject("Arm", rig);
    // The home height is 1 rather than 0 so that a blend towards the home pose can be told from a
    // blend towards zero.
    arm->transform().SetLocalPosition(Vec3(0, 1, 0));
    flag = world.CreateObject("Flag", arm);
    leg = world.CreateObject("Leg", rig);
    // The log sits on the same object as the animator, since that is where events are expected to
    // arrive.
    events = rig->AddComponent<EventLog>();
    animator = rig->AddComponent<Animator>();
  }

  // A failed ASSERT leaves only this helper, not the test that called it: the failure is recorded
  // and the test body goes on with the controller it had.
  void Use(const char* controllerPath) {
    auto controller = AnimatorController::Load(world, controllerPath);
    ASSERT_TRUE(controller) << controllerPath;
    animator->SetController(controller);
  }
  // The path is only a label for inline text. The world is passed along because the states name
  // clips that have to be loaded. Calling this in mid-test replaces the controller in use.
  void UseJson(const std::string& json) {
    auto controller = AnimatorController::FromBytes(json, "Test/Inline", &world);
    ASSERT_TRUE(controller);
    animator->SetController(controller);
  }
  // One animation step, as the post-frame step would take it.
  void Step(float dt) { animator->Advance(dt); }
  // Local to the rig, so the numbers compare directly with the clip's keys and with the home
  // position (0, 1, 0).
  Vec3 ArmPos() const { return arm->transform().localPosition(); }

  // Declared before the world, so it is constructed first and destroyed last: the fixture assets
  // stay in place for as long as the world lives.
  test::FixtureResources root;
  engine::World world;
  SceneObject *rig, *arm, *flag, *leg;
  EventLog* events;
  Animator* animator;
};

TEST_F(AnimatorTest, TriggersFromAnyStateAndFromNamedStates) {
  Use("Anim/AC_Character");
  ASSERT_TRUE(animator->IsInState("Idle"));

  // "Back" only leads out of MoveX: in Idle it waits, unconsumed.
  animator->SetTrigger("Back");
  Step(0.1f);
  EXPECT_TRUE(animator->IsInState("Idle"));

  // "Go" works from any state: from Idle ...
  animator->ResetTrigger("Back");
  // "Back" had to be cleared first, because a waiting trigger stays set and would lead straight
  // out of MoveX again once that state is reached.
  animator->SetTrigger("Go");
  Step(0.1f);
  EXPECT_TRUE(animator->IsInState("MoveX"));
  animator->SetTrigger("Back");
  Step(0.1f);
  EXPECT_TRUE(animator->IsInState("Idle"));

  // ... and from Raise, which has no transition of its own on "Go".
  animator->SetTrigger("Raise");
  Step(0.1f);
  ASSERT_TRUE(animator->IsInState("Raise"));
  animator->SetTrigger("Go");
  Step(0.1f);
  EXPECT_TRUE(animator->IsInState("MoveX"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItTakes) {
  Use("Anim/AC_Character");
  animator->SetTrigger("Go");
  Step(0.1f);
  ASSERT_TRUE(animator->IsInState("MoveX"));
  // Aimed at the state already playing: neither restarts it nor lingers for later.
  const float before = animator->GetCurrentStateNormalizedTime();
  // A restart would throw the time back, and the check below needs it to have grown past the value
  // read before this step.
  animator->SetTrigger("Go");
  Step(0.1f);
  EXPECT_GT(animator->GetCurrentStateNormalizedTime(), before);
  animator->SetTrigger("Back");
  Step(0.1f);
  ASSERT_TRUE(animator->IsInState("Idle"));
  // One more step with no trigger set: if "Go" or "Back" had outlived its transition, this is
  // where it would act.
  Step(0.1f);
  EXPECT_TRUE(animator->IsInState("Idle")) << "a used trigger fired a second time";
}

TEST_F(AnimatorTest, ExitTimeLeavesAfterOnePass) {
  Use("Anim/AC_Character");
  animator->SetTrigger("Raise");
  // The step that takes the transition does not count towards the new state's time. The nine steps
  // below therefore give 0.9, not 0.95.
  Step(0.05f);
  ASSERT_TRUE(animator->IsInState("Raise"));
  for (int i = 0; i < 9; ++i) Step(0.1f);  // 0.9 s into the one-second clip
  EXPECT_TRUE(animator->IsInState("Raise"));
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.9f, 1e-4f);
  // Brings the time from 0.9 to 1.0, the end of the pass, and the change to Done shows within this
  // same step.
  Step(0.1f);
  EXPECT_TRUE(animator->IsInState("Done"));
}

TEST_F(AnimatorTest, ALoopingStateLeavesAtItsExitPointOfAPass) {
  // With exitTime 0.5 on a looping clip the exit points are 0.5, 1.5, 2.5 and so on, and the
  // condition must hold when one is passed. The zero duration matters to the checks: during a fade
  // the state being left would still count as current.
  UseJson(R"({
    "parameters": {"integers": {"Ready": 0}},
    "states": [{"name": "Loop", "clip": "Anim/MoveX"}, {"name": "After"}],
    "transitions": [{"from": "Loop", "to": "After", "exitTime": 0.5, "duration": 0,
                     "when": [{"int": "Ready", "op": "==", "value": 1}]}]})");
  for (int i = 0; i < 11; ++i) Step(0.1f);  // 1.1 passes: past the first exit point, not ready
  ASSERT_TRUE(animator->IsInState("Loop"));
  animator->SetInteger("Ready", 1);
  for (int i = 0; i < 3; ++i) Step(0.1f);  // 1.4: ready, but before this pass's exit point
  EXPECT_TRUE(animator->IsInState("Loop"));
  // 1.4 + 0.15 = 1.55 passes the second exit point at 1.5, now with Ready equal to 1.
  Step(0.15f);
  EXPECT_TRUE(animator->IsInState("After"));
}

TEST_F(AnimatorTest, IntegerAndFloatConditions) {
  Use("Anim/AC_Character");
  // Type 7 ends in Kind2 just as 2 does, so the condition behind Kind2 has to cover more than the
  // one value.
  struct Case {
    int type;
    const char* state;
  } cases[] = {{0, "Raise"}, {1, "Kind1"}, {2, "Kind2"}, {7, "Kind2"}};
  for (const Case& c : cases) {
    // Puts each case back at the same starting state; otherwise it would begin wherever the
    // previous one ended.
    animator->Play("Idle");
    animator->SetInteger("Type", c.type);
    animator->SetTrigger("Raise");
    Step(0.01f);
    EXPECT_TRUE(animator->IsInState(c.state)) << "Type " << c.type;
    EXPECT_EQ(animator->GetInteger("Type"), c.type);
  }

  UseJson(R"({
    "parameters": {"floats": {"Speed": 0}},
    "states": [{"name": "Stand"}, {"name": "Walk"}, {"name": "Run"}],
    "transitions": [
      {"from": "Stand", "to": "Walk", "when": [{"float": "Speed", "op": ">", "value": 0.1}], "duration": 0},
      {"from": "Walk", "to": "Run", "when": [{"float": "Speed", "op": ">=", "value": 3}], "duration": 0},
      {"from": "Run", "to": "Walk", "when": [{"float": "Speed", "op": "<", "value": 3}], "duration": 0}
    ]})");
  // The order matters, as each speed starts from the state the last one left and crosses at most
  // one transition. 0.1 stays in Stand because ">" is strict, and that needs the bound held as a
  // float: 0.1f widened to double is slightly more than 0.1. 3.0 enters Run through ">=", and 2.9
  // falls back through "<".
  const std::pair<float, const char*> speeds[] = {
      {0.1f, "Stand"}, {0.5f, "Walk"}, {3.0f, "Run"}, {2.9f, "Walk"}, {5.0f, "Run"}};
  for (const auto& [speed, state] : speeds) {
    animator->SetFloat("Speed", speed);
    Step(0.01f);
    EXPECT_TRUE(animator->IsInState(state)) << "Speed " << speed;
  }
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 5.0f);
}

TEST_F(AnimatorTest, NormalisedTimeCountsPassesAndFollowsEverySpeed) {
  Use("Anim/AC_Character");
  animator->Play("MoveX");
  // Six quarter-second steps make 1.5 s of a one-second clip, so 1.5 passes: the whole part counts
  // finished passes and the fraction is the place in the current one.
  for (int i = 0; i < 6; ++i) Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 1.5f, 1e-5f);
  // Halfway through the second pass, the arm is halfway along again.
  EXPECT_NEAR(ArmPos().x, 5.0f, 1e-4f);

  animator->SetFloat("SpeedScale", 2);  // the state's speed parameter
  // 0.25 s at speed 2 adds 0.5 of a pass: 1.5 becomes 2.0.
  Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 2.0f, 1e-5f);
  animator->SetSpeed(0.5f);  // the animator's overall speed multiplies it
  // Both speeds apply: 0.25 × 2 × 0.5 adds 0.25, giving 2.25. At overall speed 0 the next step
  // adds nothing.
  Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 2.25f, 1e-5f);
  animator->SetSpeed(0);
  Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 2.25f, 1e-5f);
  EXPECT_EQ(animator->GetCurrentStateNormalizedTime(3), 0.0f) << "a layer the controller lacks";

  // A clip that does not loop counts on past 1 and holds its last frame.
  animator->SetSpeed(1);
  UseJson(R"({"states": [{"name": "Once", "clip": "Anim/RaiseOnce"}]})");
  // Two seconds of a one-second clip: the count reaches 2.0 while the arm stays at the last key's
  // height of 10.
  for (int i = 0; i < 8; ++i) Step(0.25f);
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 2.0f, 1e-5f);
  EXPECT_NEAR(ArmPos().y, 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAcrossWrapsAndLongSteps) {
  Use("Anim/AC_Character");
  // Each case covers the same 2.5 s and must give the same counts. The last one ends its steps
  // exactly on event times, where an event could be sent by both the step that ends there and the
  // one that starts there, or by neither.
  struct Case {
    const char* name;
    std::vector<float> steps;
  } cases[] = {
      {"quarter steps", std::vector<float>(10, 0.25f)},  // 2.5 s
      {"one long step", {2.5f}},
      {"steps ending on the events", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    events->events.clear();
    // Play must restart MoveX even though it is already playing. Going on from 2.5 to 5.0 would
    // meet the halves only at 3.5 and 4.5, two instead of three.
    animator->Play("MoveX");
    for (float dt : c.steps) Step(dt);
    // Passes start at 0, 1 and 2; halves at 0.5, 1.5 and 2.5.
    EXPECT_EQ(events->Count("Begin"), 3) << c.name;
    EXPECT_EQ(events->Count("Half"), 3) << c.name;
  }
  // A frozen animator sends nothing more.
  events->events.clear();
  animator->SetSpeed(0);
  for (int i = 0; i < 5; ++i) Step(0.25f);
  EXPECT_TRUE(events->events.empty());
}

TEST_F(AnimatorTest, EventsOnlyReachEnabledReceiversOfTheAnimatedObject) {
  Use("Anim/AC_Character");
  auto* onChild = arm->AddComponent<EventLog>();
  // A second receiver on the same object, so the enabled one must still be served while this one
  // is passed over.
  auto* disabled = rig->AddComponent<EventLog>();
  disabled->SetEnabled(false);
  animator->Play("MoveX");
  // 0.6 s covers the event at the start and the one at 0.5 but ends before the second pass.
  // Comparing the whole list also checks the order and rules out repeats.
  Step(0.6f);
  EXPECT_EQ(events->events, (std::vector<std::string>{"Begin", "Half"}));
  EXPECT_TRUE(onChild->events.empty());
  EXPECT_TRUE(disabled->events.empty());
}

TEST_F(AnimatorTest, CrossFadeBlendsTowardsTheNextStateAndHomeForWhatItLeavesAlone) {
  UseJson(R"({
    "parameters": {"triggers": ["Next"]},
    "states": [{"name": "A", "clip": "Anim/PoseA"}, {"name": "B", "clip": "Anim/PoseB"}],
    "transitions": [{"from": "A", "to": "B", "when": [{"trigger": "Next"}], "duration": 0.4}]})");
  Step(0.1f);
  ASSERT_NEAR(ArmPos().y, 5.0f, 1e-5f);  // A lifts the arm; B does not animate its position
  animator->SetTrigger("Next");
  Step(0.1f);  // the transition starts here
  ASSERT_TRUE(animator->IsInTransition());

  // The step that started the transition adds nothing to the fade, so the weights are 0.1 / 0.4 =
  // 0.25 and (0.1 + 0.2) / 0.4 = 0.75.
  struct Case {
    float dt, weight;
  } cases[] = {{0.1f, 0.25f}, {0.2f, 0.75f}};
  for (const Case& c : cases) {
    Step(c.dt);
    EXPECT_TRUE(animator->IsInState("A")) << "the state being left stays current";
    // B has no position channel, so the arm fades from A's 5 to its home height of 1, not to 0: 4
    // at weight 0.25 and 2 at 0.75.
    EXPECT_NEAR(ArmPos().y, 5.0f + (1.0f - 5.0f) * c.weight, 1e-4f) << c.weight;
    const float yaw = arm->transform().localEulerAngles().y;
    EXPECT_NEAR(yaw, 90.0f * c.weight, 0.05f) << c.weight;
    EXPECT_NEAR(leg->transform().localScale().x, 1.0f + c.weight, 1e-4f) << c.weight;
  }
  // Completes the 0.4 s. Only now does B become the current state, and the arm is fully home.
  Step(0.1f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_TRUE(animator->IsInState("B"));
  EXPECT_NEAR(ArmPos().y, 1.0f, 1e-5f);
  EXPECT_NEAR(leg->transform().localScale().x, 2.0f, 1e-5f);
}

// A course's coins play one clip in step; an animator out of step still gets its own pose.
TEST_F(AnimatorTest, AnimatorsSharingAClipEachPoseAtTheirOwnTime) {
  UseJson(R"({"states": [{"name": "Move", "clip": "Anim/MoveX"}]})");
  SceneObject* other = world.CreateObject("Rig2");
  SceneObject* otherArm = world.CreateObject("Arm", other);
  Animator* otherAnimator = other->AddComponent<Animator>();
  // Both animators hold the very same controller and so the same clip. Playing time and bindings
  // therefore have to belong to each animator.
  otherAnimator->SetController(animator->controller());
  // The rows alternate on purpose. By the third row both animators stand at 0.5 s; the fourth
  // moves the other one on to 0.6 s. The last row advances by nothing, and must still give this
  // animator's x of 5.0 rather than the 6.0 just worked out for the other.
  struct Case {
    Animator* who;
    float dt;
    float x;  // of that animator's arm: 10 units a second
  } cases[] = {{animator, 0.25f, 2.5f},
               {otherAnimator, 0.5f, 5.0f},
               {animator, 0.25f, 5.0f},
               {otherAnimator, 0.1f, 6.0f},
               {animator, 0.0f, 5.0f}};
  for (const Case& c : cases) {
    c.who->Advance(c.dt);
    SceneObject* moved = c.who == animator ? arm : otherArm;
    EXPECT_NEAR(moved->transform().localPosition().x, c.x, 1e-4f) << c.x;
  }
  // Reads both arms once more at the end, so that posing one rig cannot have moved the other
  // unnoticed.
  EXPECT_NEAR(ArmPos().x, 5.0f, 1e-4f);
  EXPECT_NEAR(otherArm->transform().localPosition().x, 6.0f, 1e-4f);
}

TEST_F(AnimatorTest, AMissingChildIsLoggedOnceAndTheOtherChannelsPlay) {
  UseJson(R"({"states": [{"name": "Haunt", "clip": "Anim/Ghost"}]})");
  // Capturing starts after the controller is set, so the one expected error has to come from the
  // steps, when the channels are matched to children.
  LogCapture log;
  for (int i = 0; i < 10; ++i) Step(0.1f);
  animator->Rebind();  // binding again does not repeat the complaint
  Step(0.1f);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nobody/Here"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Anim/Ghost"));
  // The clip's channel for an existing child still applies, although another channel found no
  // target.
  EXPECT_NEAR(arm->transform().localScale().x, 3.0f, 1e-5f);
}

TEST_F(AnimatorTest, VisibilityChannelsShowAndHideChildren) {
  Use("Anim/AC_Character");
  animator->Play("Raise");
  Step(0.25f);
  EXPECT_TRUE(flag->activeSelf());
  // 0.25 + 0.5 = 0.75 s into Raise, by which time the clip has hidden the flag.
  Step(0.5f);
  EXPECT_FALSE(flag->activeSelf());
  // Playing the state again must start it over: simply going on would reach 0.85 s with the flag
  // still hidden.
  animator->Play("Raise");
  Step(0.1f);
  EXPECT_TRUE(flag->activeSelf());
}

TEST_F(AnimatorTest, AStillPoseLeavesTransformsUntouched) {
  // Physics moves static colliders whose transform changed: a held pose must not look like
  // motion every frame.
  Use("Anim/AC_Character");
  animator->Play("Done");
  Step(0.1f);
  // Read after the first step, since that one may still have to write the pose. From here on,
  // writing even an equal value in a way that raises the version would fail the test.
  const uint64_t version = arm->transform().version();
  for (int i = 0; i < 5; ++i) Step(0.1f);
  EXPECT_EQ(arm->transform().version(), version);
}

TEST_F(AnimatorTest, UpperLayersOverrideByWeight) {
  UseJson(R"({
    "layers": [
      {"name": "Base", "states": [{"name": "Lift", "clip": "Anim/PoseA"}]},
      {"name": "Top", "weight": 0.5, "states": [{"name": "Turn", "clip": "Anim/PoseB"}]}
    ]})");
  Step(0.1f);
  // An upper layer differs from a cross-fade here: PoseB has no position channel, yet the arm is
  // not drawn towards home. Blending home at weight 0.5 would give 3 instead of 5.
  EXPECT_NEAR(ArmPos().y, 5.0f, 1e-5f) << "what the top layer leaves alone";
  // Half weight turns the arm half of PoseB's 90 degrees. Layer 1 below is "Top", as layers are
  // numbered from 0 in the order they are listed.
  EXPECT_NEAR(arm->transform().localEulerAngles().y, 45.0f, 0.05f);
  animator->SetLayerWeight(1, 1);
  Step(0.1f);
  EXPECT_NEAR(arm->transform().localEulerAngles().y, 90.0f, 0.05f);
  EXPECT_TRUE(animator->IsInState("Turn", 1));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
  Use("Anim/AC_Character");
  LogCapture log;
  animator->SetTrigger("Jump");
  animator->SetTrigger("Jump");
  animator->SetInteger("SpeedScale", 3);  // a float, not an integer
  animator->Play("Nowhere");
  Step(0.1f);
  // One error for "Jump" despite two calls, one for setting a float as an integer, and one for the
  // unknown state.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedScale"), 1.0f);
}

TEST_F(AnimatorTest, RunawaySpeedsNeitherHangNorBreakThePose) {
  Use("Anim/AC_Character");
  animator->Play("MoveX");
  // At 1e30 a single step spans about 1e29 passes, so going through passes or their events one by
  // one would not finish. Nothing is reset between speeds: an infinite or NaN time left by one
  // case would still show in the next.
  const float speeds[] = {1e30f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), -1e30f};
  for (float speed : speeds) {
    animator->SetFloat("SpeedScale", speed);
    for (int i = 0; i < 3; ++i) Step(0.1f);
    EXPECT_TRUE(std::isfinite(animator->GetCurrentStateNormalizedTime())) << speed;
    EXPECT_TRUE(std::isfinite(ArmPos().x)) << speed;
  }
}

TEST_F(AnimatorTest, WithoutAControllerTheObjectKeepsItsPose) {
  // With no controller there are no declared names to check against, so setting parameters must
  // not be reported as an error.
  LogCapture log;
  animator->SetTrigger("Go");
  animator->SetFloat("SpeedScale", 2);
  Step(0.5f);
  EXPECT_EQ(ArmPos(), Vec3(0, 1, 0));
  EXPECT_EQ(animator->GetCurrentStateNormalizedTime(), 0.0f);
  EXPECT_FALSE(animator->IsInState(""));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(AnimatorWrapperTest, ClipsFindAModelNestedOneLevelBelowTheAnimator) {
  // A template wrapping a glTF model: the animator on the wrapper, the model's nodes one down.
  test::FixtureResources root;
  engine::World world;
  SceneObject* wrapper = world.CreateObject("Body001_Tights_Prefab");
  SceneObject* model = world.CreateObject("Body001", wrapper);
  SceneObject* arm = world.CreateObject("Arm", model);
  auto* animator = wrapper->AddComponent<Animator>();
  animator->SetController(AnimatorController::Load(world, "Anim/AC_Character"));
  animator->Play("MoveX");
  // Capturing starts after the controller has loaded, so the log holds only what playing the clip
  // reports.
  LogCapture log;
  animator->Advance(0.5f);
  // The clip names "Arm" while the wrapper's only direct child is "Body001", so the lookup has to
  // go one level down. Half a second at 10 units a second gives 5.
  EXPECT_NEAR(arm->transform().localPosition().x, 5.0f, 1e-4f);
  // Looks for the quoted name alone, so complaints about other children that this small model
  // lacks do not fail the test.
  EXPECT_FALSE(log.Contains(LogLevel::Error, "\"Arm\""));
}

// --- assets and the frame ---------------------------------------------------------------------

TEST(AnimationAssetTest, MalformedControllersAndClipsNameTheirPath) {
  test::FixtureResources root;
  struct Case {
    const char* what;
    const char* json;
  } controllers[] = {
      {"not JSON", "{states: ["},
      {"no states", R"({"parameters": {}})"},
      {"unknown default state", R"({"defaultState": "X", "states": [{"name": "A"}]})"},
      {"transition to nowhere",
       R"({"parameters": {"triggers": ["T"]}, "states": [{"name": "A"}],
           "anyState": [{"to": "B", "when": [{"trigger": "T"}]}]})"},
      {"condition on an undeclared parameter",
       R"({"states": [{"name": "A"}, {"name": "B"}],
           "transitions": [{"from": "A", "to": "B", "when": [{"trigger": "T"}]}]})"},
      {"integer condition without an operator",
       R"({"parameters": {"integers": {"N": 0}}, "states": [{"name": "A"}, {"name": "B"}],
           "transitions": [{"from": "A", "to": "B", "when": [{"int": "N", "value": 1}]}]})"},
      {"transition that could never be taken",
       R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})"},
      {"speed parameter that is no float",
       R"({"parameters": {"integers": {"N": 0}},
           "states": [{"name": "A", "speedParameter": "N"}]})"},
      {"a parameter twice", R"({"parameters": {"triggers": ["T"], "floats": {"T": 1}},
           "states": [{"name": "A"}]})"},
  };
  // Each broken text gets its own capture and must give no controller and exactly one error. A
  // loader that went on after the first problem and reported another would fail the count.
  for (const Case& c : controllers) {
    LogCapture log;
    EXPECT_EQ(AnimatorController::FromBytes(c.json, "Bad/Controller"), nullptr) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad/Controller")) << c.what;
  }
  const Case clips[] = {
      {"not JSON", "[1, 2"},
      {"unknown property", R"({"channels": [{"property": "wobble", "keys": [[0, 1]]}]})"},
      {"no keys", R"({"channels": [{"property": "position", "keys": []}]})"},
      {"short vector", R"({"channels": [{"property": "position", "keys": [[0, [1, 2]]]}]})"},
      {"negative time", R"({"channels": [{"property": "scale", "keys": [[-1, [1, 1, 1]]]}]})"},
      {"event without a name", R"({"events": [{"time": 0.5}]})"},
      {"unknown interpolation",
       R"({"channels": [{"property": "scale", "interpolation": "cubic", "keys": [[0, [1, 1, 1]]]}]})"},
  };
  // The same contract holds for clips: a null result and one error that carries the path given to
  // FromBytes.
  for (const Case& c : clips) {
    LogCapture log;
    EXPECT_EQ(AnimationClip::FromBytes(c.json, "Bad/Clip"), nullptr) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad/Clip")) << c.what;
  }
}

TEST(AnimationAssetTest, ChannelsInterpolateLinearlySteppedAndAroundFullTurns) {
  // The first channel lists its keys in reverse on purpose. The 0.25 sample below gives 2.5 only
  // once they have been put in order.
  auto clip = AnimationClip::FromBytes(R"({"channels": [
      {"path": "A", "property": "position", "keys": [[1, [10, 0, 0]], [0, [0, 0, 0]]]},
      {"path": "A", "property": "scale", "interpolation": "step", "keys": [[0, [1, 1, 1]], [1, [2, 2, 2]]]},
      {"path": "A", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 360, 0]]]},
      {"path": "A", "property": "quaternion", "keys": [[0, [0, 0, 0, 1]], [1, [0, 0.7071068, 0, 0.7071068]]]}
    ], "events": [{"time": 2, "name": "Late"}]})",
                                       "Test/Clip");
  ASSERT_TRUE(clip);
  // The channels end at 1 but the event lies at 2, and the length has to reach it or the event
  // would never come due.
  EXPECT_FLOAT_EQ(clip->length, 2.0f) << "the last event counts";
  EXPECT_NEAR(clip->channels[0].Sample(0.25f).x, 2.5f, 1e-5f) << "keys are sorted";
  // A stepped channel holds the earlier key right up to the next one and changes exactly at that
  // key's time.
  EXPECT_FLOAT_EQ(clip->channels[1].Sample(0.99f).x, 1.0f);
  EXPECT_FLOAT_EQ(clip->channels[1].Sample(1.0f).x, 2.0f);
  // The angles themselves are interpolated, giving 180 halfway. As orientations 0 and 360 degrees
  // are the same, and blending those would not turn at all.
  EXPECT_NEAR(clip->channels[2].Sample(0.5f).y, 180.0f, 1e-4f) << "Euler keys turn all the way";
  // Halfway between 0 and 90 degrees the result must be a unit quaternion: sin 22.5° and cos
  // 22.5°. A plain average without normalising would give about 0.354 and 0.854.
  const engine::Vec4 q = clip->channels[3].Sample(0.5f);  // 45 degrees about y
  EXPECT_NEAR(q.y, 0.3826834f, 1e-5f);
  EXPECT_NEAR(q.w, 0.9238795f, 1e-5f);
  EXPECT_FLOAT_EQ(clip->channels[0].Sample(5.0f).x, 10.0f) << "past the end: the last key";
}

TEST(AnimationAssetTest, GltfClipsGoThroughTheInstalledLoader) {
  test::FixtureResources root;
  engine::World world;
  int calls = 0;
  // The loader is global and this one holds a reference to the local counter, so the previous
  // loader is kept and put back at the end of the test.
  auto previous = engine::SetGltfClipLoader(
      [&calls](engine::World&, std::string_view file, std::string_view name) {
        ++calls;
        if (file != "Models/Runner" || name != "Run") return std::shared_ptr<AnimationClip>();
        auto clip = std::make_shared<AnimationClip>();
        engine::ClipChannel c;
        c.path = "Arm";
        c.keys = {{0, engine::Vec4(0)}, {2, engine::Vec4(4, 0, 0, 0)}};
        clip->channels.push_back(c);
        return clip;
      });
  // The text before "#" reaches the loader as the file, the text after it as the clip name. The
  // loader sets neither length nor path, so both values checked below are filled in afterwards,
  // the length from the last key at 2.
  auto run = engine::LoadAnimationClip(world, "Models/Runner#Run");
  ASSERT_TRUE(run);
  EXPECT_FLOAT_EQ(run->length, 2.0f);
  EXPECT_EQ(run->path, "Models/Runner#Run");
  EXPECT_EQ(engine::LoadAnimationClip(world, "Models/Runner#Run"), run) << "cached";
  EXPECT_EQ(engine::LoadAnimationClip(world, "Models/Runner#Fly"), nullptr);
  EXPECT_EQ(engine::LoadAnimationClip(world, "Models/Runner#Fly"), nullptr);
  // One call for the first "Run", none for the second, and two for "Fly".
  EXPECT_EQ(calls, 3) << "a clip that loaded is cached, a missing one is asked for again";
  engine::SetGltfClipLoader(std::move(previous));
}

TEST(AnimatorFrameTest, TemplatesAnimateInThePostFrameStepAndKeepStateWhileHidden) {
  test::FixtureResources root;
  engine::World world;
  SceneObject* object = world.Instantiate("Prefab/Anim/Animated");
  ASSERT_TRUE(object);
  auto* animator = object->GetComponent<Animator>();
  ASSERT_TRUE(animator && animator->controller());
  SceneObject* arm = object->Find("Arm");

  animator->SetTrigger("Go");  // set during a frame's updates, taken in its animation step
  test::RunFrames(world, 1);
  EXPECT_TRUE(animator->IsInState("MoveX"));
  // At 10 units a second these frames move the arm by 5. One frame is worth about 0.33, so the
  // tolerance of 0.2 would notice a frame too many or too few.
  test::RunFrames(world, 15);  // half a second of frames
  EXPECT_NEAR(arm->transform().localPosition().x, 5.0f, 0.2f);

  object->SetActive(false);
  const float held = animator->GetCurrentStateNormalizedTime();
  test::RunFrames(world, 10);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(), held) << "hidden: not animated";
  object->SetActive(true);
  test::RunFrames(world, 1);
  EXPECT_TRUE(animator->IsInState("MoveX"));
  EXPECT_GT(animator->GetCurrentStateNormalizedTime(), held);

  // The object, its arm and its animator are gone after this, so only the system's count is read.
  // It must drop to zero, or later frames would still visit the animator.
  world.DestroyImmediate(object);
  test::RunFrames(world, 1);
  EXPECT_EQ(engine::AnimationSystem::Of(world).animatorCount(), 0u);
}

TEST(AnimatorFrameTest, ABrokenControllerLeavesTheDefaultPose) {
  test::FixtureResources root;
  engine::World world;
  SceneObject* rig = world.CreateObject("Rig");
  SceneObject* arm = world.CreateObject("Arm", rig);
  arm->transform().SetLocalPosition(Vec3(1, 2, 3));
  auto* animator = rig->AddComponent<Animator>();
  LogCapture log;
  animator->Configure({{"controller", "Anim/Broken"}});  // a clip, not a controller
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Anim/Broken"));
  animator->SetTrigger("Go");
  test::RunFrames(world, 5);
  // Compared exactly, without a tolerance: the transform must not have been written at all.
  EXPECT_EQ(arm->transform().localPosition(), Vec3(1, 2, 3));

  // A controller whose clip is broken plays its other states; that state holds the pose.
  log.Clear();
  auto controller = AnimatorController::FromBytes(
      R"({"states": [{"name": "A", "clip": "Anim/Broken"}]})", "Test/WithBrokenClip", &world);
  // A broken clip does not make the controller fail: it loads, and the clip's own error is the one
  // entry in the log.
  ASSERT_TRUE(controller);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Anim/Broken"));
  animator->SetController(controller);
  test::RunFrames(world, 5);
  EXPECT_EQ(arm->transform().localPosition(), Vec3(1, 2, 3));
}

}  // namespace

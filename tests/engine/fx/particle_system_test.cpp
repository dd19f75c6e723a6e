/*
 * Drives the particle component from JSON settings through a bare world, with no renderer: an
 * effect is started by Play, Emit or waking, stepped in 1/30 s frames, and then judged by its
 * particle count, its state flags or the quads it produces. Stepping normally goes through the
 * world's one ParticleSimulation, which advances the effects together, while the shape test steps
 * a single effect directly. Expected counts come from rate, burst and lifetime arithmetic, so
 * settings and run lengths must be changed together. Later tests cover repeatable randomness, bad
 * input and the order of animation and particles within a frame.
 */
#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fx/particle_simulation.h"
#include "test_support.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::ParticleSimulation;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vec3;
using nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// GoogleTest builds a new fixture for each test, so a world is shared only by the effects of one
// test. Tests that loop over cases deactivate the finished effect, which clears it and keeps it
// out of the next case's run.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // An effect on a new object, configured from template settings. Effects here do not play on
  // their own unless the settings say so.
  ParticleSystem* Effect(json settings, SceneObject* parent = nullptr, const char* name = "Fx") {
    // Configured before it wakes, as a template builds it.
    SceneObject* object = world.CreateObject(name, parent);
    // Playing on awake is the default, so an effect added to an active object could start before
    // its settings arrive. Waking it last makes playOnAwake and the other settings count from the
    // first moment.
    object->SetActive(false);
    auto* effect = object->AddComponent<ParticleSystem>();
    // The settings were taken by value, so filling in this default leaves the caller's JSON
    // untouched.
    if (!settings.contains("playOnAwake")) settings["playOnAwake"] = false;
    effect->Configure(settings);
    object->SetActive(true);
    return effect;
  }
  // Simulated seconds, in 1/30 s frames of the particle step.
  void Run(float seconds) {
    // Rounds to the nearest frame, since a float quotient may land just below a whole number and
    // truncation would then lose a frame: 0.5 s gives 15 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) sim().Advance(kFrame);
  }
  ParticleSimulation& sim() { return ParticleSimulation::Of(world); }

  engine::World world;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndAgainWhenReplayed) {
  auto* fx =
      Effect({{"looping", false},
              {"duration", 1},
              {"rate", 0},
              {"startLifetime", 5},
              {"bursts", {{{"time", 0}, {"count", 12}}, {{"time", 0.5}, {"count", {3, 5}}}}}});
  fx->Play();
  Run(kFrame);
  EXPECT_EQ(fx->particleCount(), 12);
  // The second burst is due at 0.5 s and this ends near 0.53 s. It adds 3 to 5 particles to the
  // first 12, hence the range 15 to 17.
  Run(0.5f);
  EXPECT_GE(fx->particleCount(), 15);
  EXPECT_LE(fx->particleCount(), 17);
  const int afterBoth = fx->particleCount();
  // Ends near 1.13 s, past the one-second cycle but well inside the 5 s lifetime. An unchanged
  // count therefore means that no burst repeated and no particle died.
  Run(0.6f);
  EXPECT_EQ(fx->particleCount(), afterBoth) << "one cycle only";
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isPlaying()) << "until its last particle dies";

  // Playing again while particles are alive starts a new cycle: the burst fires again.
  fx->Play();
  // One frame reaches the burst at time 0 but not the one at 0.5 s, so exactly 12 are added.
  Run(kFrame);
  EXPECT_EQ(fx->particleCount(), afterBoth + 12);
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEachCycleAndCyclesRepeatWithinOne) {
  auto* fx =
      Effect({{"duration", 0.5},
              {"rate", 0},
              {"startLifetime", 10},
              {"bursts", {{{"time", 0.1}, {"count", 2}, {"cycles", 3}, {"interval", 0.1}}}}});
  fx->Play();
  // Firings fall at 0.1, 0.2 and 0.3 s, then at 0.6, 0.7 and 0.8 s: six firings of two particles
  // make 12. The third cycle would first fire at 1.1 s, so stopping around the one-second mark
  // leaves room for rounding.
  Run(1.0f - kFrame / 2);  // two cycles of three firings
  EXPECT_EQ(fx->particleCount(), 12);
}

// The 10 s lifetime outlasts the runs, so the live count equals the number emitted. With a delay
// of 0.5 s, half a second at 30 per second remains, giving 15. The tolerance of one allows for a
// particle falling on either side of a frame boundary.
TEST_F(ParticleSystemTest, RateEmitsEvenlyAndRespectsDelayAndMaximum) {
  struct Case {
    const char* what;
    json settings;
    float seconds;
    int expected;
  } cases[] = {
      {"rate", {{"rate", 30}, {"startLifetime", 10}}, 1.0f, 30},
      {"start delay", {{"rate", 30}, {"startLifetime", 10}, {"startDelay", 0.5}}, 1.0f, 15},
      {"max particles", {{"rate", 30}, {"startLifetime", 10}, {"maxParticles", 7}}, 1.0f, 7},
      {"non-looping stops after its duration",
       {{"rate", 30}, {"startLifetime", 10}, {"looping", false}, {"duration", 0.5}},
       1.0f,
       15},
  };
  for (auto& c : cases) {
    auto* fx = Effect(c.settings);
    fx->Play();
    Run(c.seconds);
    EXPECT_NEAR(fx->particleCount(), c.expected, 1) << c.what;
    fx->gameObject().SetActive(false);
  }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  auto* fx = Effect({{"looping", false},
                     {"duration", 0.1},
                     {"rate", 0},
                     {"bursts", {{{"count", 5}}}},
                     {"startLifetime", {0.4, 0.6}}});
  fx->Play();
  // Stops short of the shortest lifetime, 0.4 s. The next run brings the total to about 0.65 s,
  // past the longest, 0.6 s, so the random lifetimes cannot affect either check.
  Run(0.35f);
  EXPECT_EQ(fx->particleCount(), 5);
  EXPECT_TRUE(fx->IsAlive());
  Run(0.3f);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleSystemTest, StopLetsTheParticlesDieOut) {
  auto* fx = Effect({{"rate", 60}, {"startLifetime", 0.5}});
  fx->Play();
  Run(1.0f);
  const int before = fx->particleCount();
  // At 60 per second and 0.5 s of life the count levels off near 30. Requiring more than 20 gives
  // the later decline something to measure.
  ASSERT_GT(before, 20);
  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->IsAlive()) << "its particles are still flying";
  Run(0.2f);
  EXPECT_GT(fx->particleCount(), 0);
  EXPECT_LT(fx->particleCount(), before);
  // Brings the time since Stop to 0.6 s, longer than the 0.5 s that the youngest particle can
  // live.
  Run(0.4f);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, PlayStopAndAliveReachActiveChildren) {
  // A short burst on the parent, a looping trail on a child, and a hidden grandchild.
  auto* parent = Effect({{"looping", false},
                         {"duration", 0.1},
                         {"rate", 0},
                         {"bursts", {{{"count", 3}}}},
                         {"startLifetime", 0.2}});
  auto* child = Effect({{"rate", 20}, {"startLifetime", 0.3}}, &parent->gameObject(), "Trail");
  auto* hidden = Effect({{"rate", 20}}, &child->gameObject(), "Hidden");
  hidden->gameObject().SetActive(false);

  // Passing false limits the call to this effect; the default also reaches active descendants.
  // IsAlive takes the same kind of flag below.
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying()) << "without children";
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_FALSE(hidden->isPlaying()) << "hidden effects are left out";
  Run(0.5f);
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true)) << "the child still emits";

  // The parent has already finished by itself, yet Stop must still pass down to the child that is
  // emitting.
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
  EXPECT_TRUE(parent->IsAlive(true)) << "the child's particles live out their time";
  Run(0.4f);
  EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleSystemTest, HidingClearsAndShowingPlaysOnAwakeAgain) {
  auto* fx = Effect({{"rate", 30}, {"playOnAwake", true}, {"startLifetime", 5}});
  EXPECT_TRUE(fx->isPlaying());
  Run(0.5f);
  ASSERT_GT(fx->particleCount(), 0);
  fx->gameObject().SetActive(false);
  EXPECT_FALSE(fx->IsAlive());
  EXPECT_EQ(fx->particleCount(), 0);
  Run(0.5f);
  fx->gameObject().SetActive(true);
  EXPECT_TRUE(fx->isPlaying());
  // One frame at 30 per second yields one particle. Had the effect kept counting time while
  // hidden, about 15 more would be due.
  Run(kFrame);
  EXPECT_EQ(fx->particleCount(), 1);
}

TEST_F(ParticleSystemTest, GravitySizeAndColourOverLife) {
  auto* fx = Effect({{"rate", 0},
                     {"startSpeed", 0},
                     {"startSize", 0.8},
                     {"startLifetime", 1},
                     {"startColor", {1, 0.5, 0.5, 1}},
                     {"gravity", 1},
                     {"sizeOverLifetime", {{0, 1}, {1, 0}}},
                     {"colorOverLifetime", {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}}});
  // Emit works without Play, and the particle still ages and moves as the simulation advances.
  fx->Emit(1);
  Run(0.5f);
  ASSERT_EQ(sim().quads().size(), 1u);
  const engine::SimulatedQuad& q = sim().quads()[0];
  // Halfway through its life the size curve gives 0.5, and 0.8 times 0.5 is 0.4. Alpha halves in
  // the same way, while green keeps its start value because the colour curve leaves it at 1.
  EXPECT_NEAR(q.size, 0.4f, 0.01f);
  EXPECT_NEAR(q.color.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(q.color.g, 0.5f);
  // Half a second of falling from rest: about g t^2 / 2 (stepped per frame).
  EXPECT_NEAR(q.position.y, -9.81f * 0.5f * 0.5f * 0.5f, 0.15f);
  EXPECT_FLOAT_EQ(q.position.x, 0.0f);
}

TEST_F(ParticleSystemTest, EmissionShapesStayInsideTheirBounds) {
  struct Case {
    const char* what;
    json shape;
    // Checks a particle emitted with speed 1 and stepped for one second: start + direction.
    std::function<bool(const Vec3& start)> inside;
  } cases[] = {
      {"point",
       {{"type", "point"}},
       [](const Vec3& p) { return std::abs(glm::length(p) - 1) < 1e-3f; }},
      {"sphere",
       {{"type", "sphere"}, {"radius", 2}},
       [](const Vec3& p) { return glm::length(p) <= 3 + 1e-3f; }},
      {"cone",
       {{"type", "cone"}, {"radius", 0}, {"angle", 30}},
       [](const Vec3& p) { return p.z >= std::cos(glm::radians(30.0f)) - 1e-3f; }},
      {"box",
       {{"type", "box"}, {"size", {2, 4, 6}}},
       [](const Vec3& p) {
         // Half extents are 1, 2 and 3, and the particle moves one unit along +z. Depth therefore
         // runs from -3 + 1 = -2 to 3 + 1 = 4, while x and y keep their starting bounds.
         return std::abs(p.x) <= 1 && std::abs(p.y) <= 2 && p.z >= -2 && p.z <= 4;
       }},
      {"circle",
       {{"type", "circle"}, {"radius", 1}, {"arc", 90}},
       [](const Vec3& p) { return p.z == 0 && p.x >= -1e-4f && p.y >= -1e-4f; }},
      {"upward cone",
       {{"type", "cone"}, {"radius", 0}, {"angle", 10}, {"rotation", {-90, 0, 0}}},
       [](const Vec3& p) { return p.y > 0.98f; }},
  };
  for (auto& c : cases) {
    auto* fx = Effect({{"rate", 0}, {"startLifetime", 5}, {"startSpeed", 1}, {"shape", c.shape}});
    fx->Emit(200);
    // Steps this effect alone, without the world's simulation. The 5 s lifetime keeps all 200
    // particles alive, so the count check below can be exact.
    fx->Simulate(1.0f);
    std::vector<engine::SimulatedQuad> quads;
    fx->AppendQuads(quads);
    ASSERT_EQ(quads.size(), 200u) << c.what;
    int outside = 0;
    for (const auto& q : quads) outside += c.inside(q.position) ? 0 : 1;
    EXPECT_EQ(outside, 0) << c.what;
    fx->gameObject().SetActive(false);
  }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheirObjectAndWorldOnesStayBehind) {
  auto* local = Effect({{"rate", 0}, {"startSpeed", 0}, {"startLifetime", 5}});
  auto* worldFx =
      Effect({{"rate", 0}, {"startSpeed", 0}, {"startLifetime", 5}, {"space", "world"}});
  local->Emit(1);
  worldFx->Emit(1);
  // Nothing is stepped between the move and AppendQuads, so a local particle must be placed by its
  // object's transform when the quads are built, while a world one keeps the position it was
  // emitted at.
  local->gameObject().transform().SetPosition(Vec3(3, 0, 0));
  worldFx->gameObject().transform().SetPosition(Vec3(3, 0, 0));
  std::vector<engine::SimulatedQuad> a, b;
  local->AppendQuads(a);
  worldFx->AppendQuads(b);
  EXPECT_FLOAT_EQ(a[0].position.x, 3.0f);
  EXPECT_FLOAT_EQ(b[0].position.x, 0.0f);
}

// Positions of every particle of an effect after a fixed run, in a fresh world.
std::vector<float> Trace(uint32_t seed) {
  engine::World world;
  auto* fx = world.CreateObject("Fx")->AddComponent<ParticleSystem>();
  fx->Configure({{"rate", 40},
                 {"startSpeed", {1, 3}},
                 {"startSize", {0.1, 0.5}},
                 {"shape", {{"type", "sphere"}}},
                 {"seed", seed}});
  for (int i = 0; i < 30; ++i) ParticleSimulation::Of(world).Advance(kFrame);
  std::vector<float> out;
  for (const auto& q : ParticleSimulation::Of(world).quads()) {
    // Flattens position and size into plain floats, so comparing two traces checks particle count,
    // order and exact values at once.
    out.insert(out.end(), {q.position.x, q.position.y, q.position.z, q.size});
  }
  return out;
}

TEST(ParticleRandomnessTest, EffectsRepeatExactlyFromTheirSeed) {
  EXPECT_EQ(Trace(5), Trace(5));
  EXPECT_NE(Trace(5), Trace(6));
  EXPECT_EQ(Trace(0), Trace(0)) << "unseeded effects take the world's fixed sequence";
}

TEST(ParticleRandomnessTest, PlayingEffectsLeavesTheGamesGeneratorAlone) {
  auto draws = [](engine::Random& random) {
    std::vector<uint32_t> out;
    // Drawing advances the generator passed by reference. If an effect had taken even one number
    // from the world's generator, these eight values would be shifted against the quiet run.
    for (int i = 0; i < 8; ++i) out.push_back(random.NextUInt());
    return out;
  };
  engine::Random quietRandom;
  quietRandom.InitState(1234);
  const auto quiet = draws(quietRandom);

  engine::World world;
  world.random().InitState(1234);
  {
    SceneObject* object = world.CreateObject("Fx");
    auto* fx = object->AddComponent<ParticleSystem>();
    fx->Configure({{"rate", 100},
                   {"startSpeed", {1, 5}},
                   {"startColor", {{0, 0, 0, 1}, {1, 1, 1, 1}}},
                   {"bursts", {{{"count", {10, 20}}}}},
                   {"shape", {{"type", "cone"}}}});
    fx->Play();
    test::RunFrames(world, 30);
    // Guards against an empty pass: the generator would trivially be untouched if no particles had
    // been emitted.
    ASSERT_GT(fx->particleCount(), 50);
  }
  EXPECT_EQ(draws(world.random()), quiet);
}

// The values are too large for an int, make a single frame span about 3e28 cycles on paper, or ask
// for negative counts. The count must stay between 0 and 500 and the run must finish; the 100 s
// lifetime keeps deaths from hiding an excess.
TEST_F(ParticleSystemTest, AbsurdNumbersStayWithinTheMaximum) {
  const json cases[] = {
      {{"rate", 1e30}},
      {{"rate", 0}, {"bursts", {{{"count", 1e12}}}}},
      {{"rate", 0}, {"duration", 1e-30}, {"bursts", {{{"count", 5}, {"cycles", 1000000}}}}},
      {{"rate", 0}, {"bursts", {{{"count", {-50, -10}}}}}},
  };
  for (const json& c : cases) {
    json settings = c;
    settings["maxParticles"] = 500;
    settings["startLifetime"] = 100;
    auto* fx = Effect(settings);
    fx->Play();
    Run(0.2f);
    EXPECT_LE(fx->particleCount(), 500) << c.dump();
    EXPECT_GE(fx->particleCount(), 0) << c.dump();
    fx->gameObject().SetActive(false);
  }
}

TEST_F(ParticleSystemTest, MalformedSettingsAreLoggedAndTheRestKept) {
  // Through a template, which configures a component before attaching it to its object.
  engine::Template tmpl;
  tmpl.path = "Test/Effect";
  tmpl.root = {{"name", "Fx"},
               {"components",
                {{{"type", "ParticleSystem"},
                  {"rate", "lots"},
                  {"startLifetime", 2},
                  {"shape", {{"type", "torus"}}},
                  {"bursts", 3},
                  {"startColor", {1, 1}}}}}};
  LogCapture log;
  SceneObject* object = world.Instantiate(&tmpl);
  ASSERT_TRUE(object);
  auto* fx = object->GetComponent<ParticleSystem>();
  ASSERT_TRUE(fx);
  // One error for each bad setting: the text rate, the unknown shape type, the bursts that are not
  // a list and the two-component colour.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Template \"Test/Effect\": components.ParticleSystem: rate: expected"));
  EXPECT_FLOAT_EQ(fx->settings().startLifetime.min, 2.0f);
  EXPECT_FLOAT_EQ(fx->settings().rate, 10.0f) << "the default stays";
  EXPECT_TRUE(fx->isPlaying()) << "plays on awake by default";
}

TEST(ParticleFrameTest, EffectsFollowWhatTheAnimationMovedInTheSameFrame) {
  // Declared before the world, so it is destroyed after it.
  test::FixtureResources root;
  engine::World world;
  // Particles first on purpose: the post-frame order is still animation, then particles.
  SceneObject* rig = world.CreateObject("Rig");
  SceneObject* arm = world.CreateObject("Arm", rig);
  auto* fx = arm->AddComponent<ParticleSystem>();
  fx->Configure({{"rate", 0}, {"startSpeed", 0}, {"startLifetime", 10}, {"playOnAwake", false}});
  auto* animator = rig->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorController::Load(world, "Anim/AC_Character"));
  animator->Play("MoveX");
  fx->Emit(1);
  test::RunFrames(world, 15);
  const auto& quads = ParticleSimulation::Of(world).quads();
  ASSERT_EQ(quads.size(), 1u);
  // The particle is local and has no speed, so it sits exactly on the arm. Stepping particles
  // before animation would leave it at the arm's position from the frame before.
  EXPECT_FLOAT_EQ(quads[0].position.x, arm->transform().position().x);
  // Shows that the arm really moved; otherwise the equality above could hold with both still at
  // their start.
  EXPECT_GT(quads[0].position.x, 4.0f);
}

}  // namespace

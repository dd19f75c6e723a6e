// Particle effects as the player sees them: the particle step's quads drawn by the renderer.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fx/particle_simulation.h"
#include "engine/fx/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_system.h"
#include "test_support.h"

namespace {

using engine::ParticleSimulation;
using engine::ParticleSystem;
using engine::Vec3;
using engine::Vec4;

class ParticleDrawing : public test::RenderScene {};

TEST_F(ParticleDrawing, AnEffectsParticlesAreDrawnWhereItIsAndGoneWhenTheyDie) {
  AddCamera({0, 1, -6}, {0, 0, 0});
  // A red puff to the camera's left, made of particles that live half a second.
  engine::SceneObject* object = Add({{"name", "Puff"},
                                     {"transform", {{"position", {-1.2, 1, 0}}}},
                                     {"components",
                                      {{{"type", "ParticleSystem"},
                                        {"looping", false},
                                        {"duration", 0.1},
                                        {"rate", 0},
                                        {"bursts", {{{"count", 40}}}},
                                        {"startLifetime", 0.5},
                                        {"startSpeed", 0},
                                        {"startSize", 0.6},
                                        {"startColor", {1, 0.1, 0.1, 1}},
                                        {"shape", {{"type", "sphere"}, {"radius", 0.3}}}}}}});
  auto* fx = object->GetComponent<ParticleSystem>();
  ASSERT_TRUE(fx && fx->isPlaying());
  ParticleSimulation& sim = ParticleSimulation::Of(world_);

  sim.Advance(engine::Time::kHeadlessDeltaTime);
  sim.Submit(renderer_);
  const test::Image puff = Draw();
  const Vec4 left = puff.At(kWidth / 4, kHeight / 2);
  const Vec4 right = puff.At(3 * kWidth / 4, kHeight / 2);
  EXPECT_GT(left.r, 0.8f);
  EXPECT_LT(left.g, 0.4f);
  EXPECT_GT(right.b, 0.7f) << "the sky on the other side";

  for (int i = 0; i < 20; ++i) sim.Advance(engine::Time::kHeadlessDeltaTime);
  EXPECT_FALSE(fx->IsAlive());
  sim.Submit(renderer_);
  EXPECT_GT(Draw().At(kWidth / 4, kHeight / 2).b, 0.7f) << "the puff has cleared";
}

TEST(ParticleRendererTest, AWorldWithARendererStillSimulatesTheSameParticles) {
  // The host adds a renderer that may not have drawn yet (or never will): the particle step hands
  // it the quads and keeps its own, the same as without one.
  auto run = [](bool withRenderer) {
    engine::World world;
    if (withRenderer) world.AddSubsystem(std::make_unique<engine::RenderSystem>());
    auto* fx = world.CreateObject("Fx")->AddComponent<ParticleSystem>();
    fx->Configure({{"rate", 50}, {"startSpeed", {1, 2}}, {"seed", 9}});
    test::RunFrames(world, 20);
    std::vector<float> xs;
    for (const auto& q : ParticleSimulation::Of(world).quads()) xs.push_back(q.position.x);
    return xs;
  };
  const auto with = run(true);
  EXPECT_FALSE(with.empty());
  EXPECT_EQ(with, run(false));
}

}  // namespace

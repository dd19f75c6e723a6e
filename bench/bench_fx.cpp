// The particle step with 2000 live particles: twenty effects of a race (ripples, waves, sparks)
// with gravity, drag, size and colour over life, in world and local space, and their quads.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/particle_simulation.h"
#include "engine/fx/particle_system.h"

namespace {

void BM_ParticlesUpdate(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::World world;
  engine::ParticleSimulation& sim = engine::ParticleSimulation::Of(world);
  for (int i = 0; i < 20; ++i) {
    engine::SceneObject* object = world.CreateObject("Eff_Wave_001");
    object->transform().SetPosition(engine::Vec3(-3.0f * static_cast<float>(i), 0, 0));
    auto* fx = object->AddComponent<engine::ParticleSystem>();
    // 100 particles a second living one second: 100 alive per effect once it has run a while.
    fx->Configure(
        {{"rate", 100},
         {"startLifetime", 1},
         {"startSpeed", {1, 3}},
         {"startSize", {0.2, 0.4}},
         {"startColor", {{1, 1, 1, 1}, {0.6, 0.8, 1, 1}}},
         {"startRotation", {0, 360}},
         {"gravity", 0.5},
         {"drag", 0.2},
         {"shape", {{"type", i % 2 ? "cone" : "circle"}, {"radius", 0.5}}},
         {"sizeOverLifetime", {{0, 0.5}, {0.3, 1}, {1, 0}}},
         {"colorOverLifetime", {{0, {1, 1, 1, 1}}, {0.7, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}},
         {"space", i % 2 ? "world" : "local"},
         {"texture", "Texture/Effect/Particle_Ripple"}});
  }
  for (int i = 0; i < 60; ++i) sim.Advance(1.0f / 30.0f);  // two seconds: steady state
  size_t quads = 0;
  for (auto _ : state) {
    sim.Advance(1.0f / 30.0f);
    quads = sim.quads().size();
  }
  state.counters["particles"] = static_cast<double>(quads);
}
BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

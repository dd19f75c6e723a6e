// Physics and navigation costs of a race: one physics step of a course with five racers and their
// ground rays, and building a course's navigation mesh.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vec3;

engine::SceneObject* Box(engine::World& world, engine::SceneObject* parent, const Vec3& at,
                         const Vec3& size, int layer) {
  engine::SceneObject* o = world.CreateObject("Floor", parent);
  o->SetLayer(layer);
  o->transform().SetPosition(at);
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
  return o;
}

// 300 static colliders: 100 floor tiles along -X with a wall on each side of every tile.
void BM_PhysicsStep(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::World world;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
  for (int i = 0; i < 100; ++i) {
    const float x = -2.0f * i;
    Box(world, nullptr, {x, -0.5f, 0}, {2, 1, 12}, 10);
    Box(world, nullptr, {x, 0.5f, 6.5f}, {2, 1, 1}, 0);
    Box(world, nullptr, {x, 0.5f, -6.5f}, {2, 1, 1}, 0);
  }
  std::vector<engine::Rigidbody*> racers;
  for (int i = 0; i < 5; ++i) {
    engine::SceneObject* o = world.CreateObject("Player");
    o->SetLayer(8);
    o->transform().SetPosition({-10.0f - 3 * i, 0, -4.0f + 2 * i});
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.6f);
    capsule->SetCenter({0, 0.8f, 0});
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    racers.push_back(body);
  }
  for (int i = 0; i < 50; ++i) physics.Step();  // settle on the floor
  size_t hits = 0;
  for (auto _ : state) {
    for (engine::Rigidbody* racer : racers) {
      // Run down the course at running speed; start again near the top at the end.
      if (racer->position().x < -180) racer->SetPosition({-5, 0, racer->position().z});
      if (racer->velocity().x > -5) racer->AddForce({-15, 0, 0});
    }
    physics.Step();
    for (engine::Rigidbody* racer : racers) {
      hits += physics.RaycastAll(racer->position() + Vec3(0, 0.5f, 0), {0, -1, 0}).size();
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A course 200 long and 12 wide with two bends: 80 along -X, 40 along +Z, 80 along -X, in floor
// tiles of 10.
void BM_NavMeshBuild(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::World world;
  engine::SceneObject* stage = world.CreateObject("Stage");
  for (int i = 0; i < 8; ++i) Box(world, stage, {-5.0f - 10 * i, -0.5f, 0}, {10, 1, 12}, 10);
  for (int i = 0; i < 4; ++i) Box(world, stage, {-86, -0.5f, 11.0f + 10 * i}, {12, 1, 10}, 10);
  for (int i = 0; i < 8; ++i) Box(world, stage, {-97.0f - 10 * i, -0.5f, 50}, {10, 1, 12}, 10);
  int polygons = 0;
  for (auto _ : state) {
    auto mesh = engine::NavMesh::BuildFromFloors(*stage);
    polygons = mesh ? mesh->polygonCount() : -1;
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// A small L-shaped course for the navigation tests: a strip running along -X from x = 10 to
// x = -10 (z from -3 to 3), then a strip running along +Z from z = 3 to z = 23 (x from -10 to
// -4), and an island far off at (20, 0, 20). Floor tops at y = 0.
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/physics/box_collider.h"

namespace sliderun_test {

inline engine::SceneObject* AddFloor(engine::World& world, engine::SceneObject* parent,
                                     const char* name, const engine::Vec3& center,
                                     const engine::Vec3& size, int layer = 10) {
  engine::SceneObject* o = engine::CreateObject(world, name, parent);
  o->SetLayer(layer);
  o->transform().SetPosition(center - engine::Vec3(0, size.y / 2, 0));
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
  return o;
}

inline engine::SceneObject* LCourse(engine::World& world) {
  engine::SceneObject* stage = engine::CreateObject(world, "Stage");
  AddFloor(world, stage, "Floor01", {0, 0, 0}, {20, 1, 6});
  AddFloor(world, stage, "Floor02", {-7, 0, 13}, {6, 1, 20});
  AddFloor(world, stage, "FloorIsland", {20, 0, 20}, {4, 1, 4});
  return stage;
}

}  // namespace sliderun_test

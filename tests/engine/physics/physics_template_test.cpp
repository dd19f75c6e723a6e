// Physics components built from templates, as courses and racers are.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_test_scene.h"

namespace sliderun_test {
namespace {

using engine::RigidbodyConstraints;

// Turns JSON text into live objects in the given world and returns the root. Malformed JSON throws
// from the parser, so bad settings can be tested only in text that is itself valid JSON. The
// template ends with this call; tests look only at the objects made from it.
engine::SceneObject* Build(engine::World& world, const char* json) {
  engine::Template tmpl;
  tmpl.path = "test";
  tmpl.root = nlohmann::json::parse(json);
  return engine::Instantiate(world, &tmpl);
}

using PhysicsTemplateTest = PhysicsScene;

TEST_F(PhysicsTemplateTest, RacerSettingsComeFromTheTemplate) {
  engine::SceneObject* racer = Build(world, R"({
    "name": "Player", "layer": 8,
    "components": [
      {"type": "Rigidbody", "mass": 2, "isKinematic": true, "useGravity": false, "drag": 0.5,
       "collisionDetectionMode": "ContinuousSpeculative",
       "constraints": ["FreezeRotation", "FreezePositionY"]},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": "Z",
       "center": [0, 0.75, 0], "friction": 0.1}
    ],
    "children": [
      {"name": "GameObject", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2}]}
    ]})");
  ASSERT_NE(racer, nullptr);
  auto* body = racer->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 2);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->useGravity());
  EXPECT_FLOAT_EQ(body->drag(), 0.5f);
  EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
  // The listed names are combined into one set of flags.
  EXPECT_EQ(body->constraints(),
            RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
  auto* capsule = racer->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FLOAT_EQ(capsule->radius(), 0.3f);
  EXPECT_FLOAT_EQ(capsule->height(), 1.5f);
  // The axis is written as a letter and read back as an index, 2 for Z.
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_EQ(capsule->center(), Vec3(0, 0.75f, 0));
  EXPECT_FLOAT_EQ(capsule->friction(), 0.1f);
  auto* sphere = racer->Find("GameObject")->GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_FLOAT_EQ(sphere->radius(), 2);
  // Attachment is checked after a step has run. The sphere's object has no body of its own, so it
  // must find the one on its parent.
  Steps(1);
  EXPECT_EQ(sphere->attachedRigidbody(), body);
  EXPECT_EQ(capsule->attachedRigidbody(), body);
}

TEST_F(PhysicsTemplateTest, MeshFloorsFromTrianglesAndBoxes) {
  engine::SceneObject* course = Build(world, R"({
    "name": "Stage",
    "components": [{"type": "MeshCollider",
      "vertices": [[0, 0, 0], [0, 0, 4], [4, 0, 4], [4, 0, 0]], "indices": [0, 1, 2, 0, 2, 3],
      "boxes": [{"center": [10, -0.5, 0], "size": [4, 1, 4]}]}]})");
  auto* mesh = course->GetComponent<engine::MeshCollider>();
  ASSERT_NE(mesh, nullptr);
  // Two listed triangles give 6 indices, and the box adds 12 triangles, two for each of its six
  // faces, for 36 more.
  EXPECT_EQ(mesh->indices().size(), 6u + 36u);
  engine::RaycastHit hit;
  EXPECT_TRUE(physics.Raycast({2, 5, 2}, {0, -1, 0}, hit));
  // The box is centred at -0.5 and 1 high, so its top lies at 0. This ray overwrites the first
  // one's hit, so the height below is the box's.
  EXPECT_TRUE(physics.Raycast({10, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  std::vector<Vec3> triangles;
  mesh->AppendWorldTriangles(triangles);
  // One point for each index, three in a row for each triangle, with shared vertices repeated.
  ASSERT_EQ(triangles.size(), 42u);
  // For the listed triangle 0, 1, 2 the edges are (0, 0, 4) and (4, 0, 4), whose cross product is
  // (0, 16, 0). Swapping two indices would turn the normal down and make the floor unwalkable for
  // the navigation mesh.
  const Vec3 normal = glm::cross(triangles[1] - triangles[0], triangles[2] - triangles[0]);
  EXPECT_GT(normal.y, 0);  // listed counter-clockwise from above: walkable side up
}

TEST_F(PhysicsTemplateTest, BadSettingsAreLoggedAndSkipped) {
  // Must exist before Build, which is where the errors are logged.
  engine::LogCapture log;
  engine::SceneObject* o = Build(world, R"({
    "components": [
      {"type": "Rigidbody", "mass": "heavy", "collisionDetectionMode": "Sometimes"},
      {"type": "BoxCollider", "size": [1, 2]},
      {"type": "MeshCollider", "vertices": [[0, 0, 0]], "indices": [0, 5, 0, 1]}]})");
  // A bad value leaves the component in place with its default, here a mass of 1.
  EXPECT_FLOAT_EQ(o->GetComponent<engine::Rigidbody>()->mass(), 1);
  EXPECT_EQ(o->GetComponent<engine::Rigidbody>()->collisionDetectionMode(),
            engine::CollisionDetectionMode::Discrete);
  EXPECT_EQ(o->GetComponent<engine::BoxCollider>()->size(), Vec3(1));
  // The index list is dropped whole: it has four entries, not a multiple of three, and 5 points
  // past the single vertex.
  EXPECT_TRUE(o->GetComponent<engine::MeshCollider>()->indices().empty());
  // One each for the mass, the detection mode, the box size with two numbers, and the mesh.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
  Steps(2);  // and the scene still runs
}

}  // namespace
}  // namespace sliderun_test

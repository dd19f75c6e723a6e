#pragma once
// The scene object of the main camera, which the racers' views link to and billboards face.
namespace engine {
class SceneObject;
class World;
}  // namespace engine

// Null when the scene has no camera.
engine::SceneObject* MainCameraObject(engine::World& world);

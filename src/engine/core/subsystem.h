#pragma once
// An engine service that takes part in the frame loop (input routing, physics, animation,
// rendering). The World owns its subsystems and calls them in the order they were added.
namespace engine {

class World;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Before any fixed step: input events, gesture recognition.
  virtual void BeginFrame(World& world) {}
  // One fixed step, after every component's FixedUpdate: step the simulation, send events.
  virtual void FixedStep(World& world, float dt) {}
  // After every Update and LateUpdate: per-frame flags reset.
  virtual void EndFrame(World& world) {}
  // After deferred destruction: animation, particles, rendering.
  virtual void PostFrame(World& world) {}
};

}  // namespace engine

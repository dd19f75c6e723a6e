#pragma once
// An engine service that takes part in the frame loop (input routing, physics, animation,
// rendering). The World owns its subsystems and runs each hook subsystem by subsystem in the
// order of their places, whatever order they were added in (docs/frame-order.md).
namespace engine {

class World;

// A subsystem's place in the frame. Equal places run in the order they were added.
enum class FramePlace : int {
  kInput = 100,       // pointer routing: the frame's queued pointer events and scripted taps
  kUi = 200,          // UI hit testing: the topmost widget takes a press first
  kGestures = 300,    // gesture recognisers: what the UI did not take
  kPhysics = 400,     // fixed steps: simulation, contacts, triggers
  kNavigation = 500,  // navigation meshes and agents
  kAnimation = 600,   // post frame: animators pose the objects
  kParticles = 700,   // post frame: emitters move on and hand their quads to the renderer
  kAudio = 800,       // post frame: the audio clock
  kUiLayout = 850,    // post frame: UI layers, built after animation moved the widgets
  kRender = 900,      // post frame: draws the frame
};

// What the post-frame step knows of the frame.
struct FrameTime {
  float deltaTime = 0;  // this frame's game time step (scaled), seconds
  double time = 0;      // game time since the start, seconds
  // The part of a fixed step left in the accumulator after this frame's fixed steps, in [0, 1):
  // how far the frame is past the last physics state, for interpolating a drawing.
  float fixedStepFraction = 0;
};

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual FramePlace place() const = 0;
  // Where PostFrame runs; the same place unless a subsystem works at two points of the frame.
  virtual FramePlace postFramePlace() const { return place(); }
  // Before any fixed step: input events, UI hit testing, gesture recognition.
  virtual void BeginFrame(World& world) {}
  // One fixed step, after every component's FixedUpdate: step the simulation, send events.
  virtual void FixedStep(World& world, float dt) {}
  // After every Update and LateUpdate: per-frame flags reset.
  virtual void EndFrame(World& world) {}
  // After deferred destruction: animation, particles, audio, rendering.
  virtual void PostFrame(World& world, const FrameTime& time) {}
};

}  // namespace engine

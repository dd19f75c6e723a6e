#pragma once
// What the window host asks of the renderer: join the world's frame (it draws in the post-frame
// step, after animation and particles), follow the window's size, and write a screenshot of the
// frame just drawn. Tests give the host a fake.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class World;

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // Needs the window's GL context current. False when GL is unusable (logged): the run goes on
  // without drawing.
  virtual bool Attach(World& world, int width, int height) = 0;
  // Whether the coming frame is drawn: false when it only steps the game to keep up with real
  // time.
  virtual void SetFrameDrawn(bool /*drawn*/) {}
  // The drawable's size; 0 x 0 while the window is minimised (nothing is drawn).
  virtual void SetViewport(int width, int height) = 0;
  // A PNG of the frame just drawn (before the swap); false, logged, when it cannot be written.
  virtual bool WriteScreenshot(const std::string& path) = 0;
  // How long the last frame's drawing took, in seconds (-1 when not known): start-up figures.
  virtual double lastDrawSeconds() const { return -1; }
  // A window's first picture, before the game's first frame (the scene's background, drawn
  // without compiling anything); false when this renderer has none.
  virtual bool DrawBackground() { return false; }
  // Whether the last frame drew the whole screen (false for a window's splash, which leaves
  // out the 3D view).
  virtual bool lastFrameWhole() const { return true; }
  // Starts on the first step of the quality ladder whose 3D view a drawable of `width` x
  // `height` draws in at most `pixels` pixels (the UI keeps the full resolution), unless a step
  // was given; the governor takes it on from there. Returns the step.
  virtual int StartWithinPixels(int64_t /*pixels*/, int /*width*/, int /*height*/) { return 0; }
  // The frame just presented took this long before the frame clock's wait (seconds): the
  // renderer may trade resolution for time with it.
  virtual void FrameWorked(double /*seconds*/) {}
};

// The game's renderer for the current GL context; `reproducible` (offscreen) keeps the render
// scale fixed so frames look the same on every machine; `qualityStep` is the step of the
// drawing's quality ladder to start on (-1: the top).
std::unique_ptr<FrameRenderer> MakeFrameRenderer(bool reproducible, int qualityStep = -1);

}  // namespace engine

#pragma once
// Draws the world through OpenGL 3.3 core or OpenGL ES 3.0 (the host makes the context current
// before Init). Each frame, after animation and particles: a shadow map for the light fitted to
// what the main camera sees, the opaque pass, the sky, the blended pass (transparent renderers and
// the camera-plane UI layers, back to front), the particles, then the overlay UI at full
// resolution. The 3D view may render at a lower scale when frames run long.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/particle_quad.h"
#include "engine/render/ui_quad.h"

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int renderersDrawn = 0;  // after culling
  int renderersCulled = 0;
  int particles = 0;
  int uiQuads = 0;
  int uiDrawCalls = 0;  // of drawCalls, the interface's runs (overlay and in-scene layers)
  float renderScale = 1;
  int qualityStep = 0;
  double cpuMilliseconds = 0;   // the game's own work building the frame (culling, batching)
  double wallMilliseconds = 0;  // the whole draw call, GL included (start-up figures)
  bool splash = false;          // the frame was a window's splash: no 3D view
  int programs = 0;             // compiled so far
};

class RenderSystem : public Subsystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // Compiles shaders and makes the GPU objects; false (logged) when GL is unusable.
  bool Init(int width, int height);
  // Frees the GPU objects while the context is still current. Optional: destroying the renderer
  // makes no GL call (the context may be gone already) and leaves them to the context.
  void Shutdown();
  bool ready() const;
  // The drawable's size in pixels; 0 x 0 (a minimised window) skips drawing.
  void SetViewport(int width, int height);

  // This frame's particles and UI layers; consumed by the next draw.
  void SubmitParticles(const std::vector<ParticleQuad>& quads);
  void SubmitUiLayer(UiLayer layer);

  // Draws the world now (PostFrame calls it).
  void Render(World& world);
  // A window's start: on before Init, the programs compile only when the first frame is drawn,
  // and that frame draws only the sky and the interface laid flat, through the two simplest
  // programs; the frame after it draws the 3D view and compiles its programs. So the window
  // shows the background (DrawBackground), then the screen's interface, then the whole screen,
  // without waiting for the 3D view's programs.
  void SetSplashFirstFrame(bool on);
  // The main camera's sky over the whole window, made by clears alone (no program): what a
  // window shows before the game's first frame. False when nothing is drawn (not ready, or a
  // minimised window).
  bool DrawBackground(World& world);
  FramePlace place() const override { return FramePlace::kRender; }
  void PostFrame(World& world, const FrameTime& time) override;
  // Whether the coming frames are drawn (on by default); off, a frame only steps the game: the
  // host runs such steps to keep up with real time when drawing is slow.
  void SetFrameDrawn(bool drawn);

  // The last drawn frame as RGBA rows, top row first.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // The last drawn frame as a PNG; false (logged) when it cannot write.
  bool WriteScreenshot(const std::string& path);

  // Scale of the 3D view (0.4..1); the UI stays at full resolution.
  void SetRenderScale(float scale);
  float renderScale() const;
  // A step of the quality ladder (kQualityLadder in engine/render/render_scale.h, 0 the top):
  // its scale, particle size and shadow map.
  void SetQualityStep(int step);
  int qualityStep() const;
  // On by default: steps down the quality ladder while frames take longer than the 30 fps budget
  // and back up when they have room (engine/render/render_scale.h). Off for deterministic
  // renders (offscreen, tests).
  void SetAutoRenderScale(bool on);
  // The host's measure of the frame just presented: its work from its start to the end of the
  // swap, before the frame clock's wait (seconds). It sets the scale of the next frame.
  void ReportFrameWork(double seconds);
  void SetShadowsEnabled(bool on);
  // Edge length of the shadow map in texels.
  void SetShadowMapSize(int size);
  // Replaces the lit shader source before Init (tests of the unlit fallback).
  void OverrideLitShaderForTest(std::string source);
  // True when the lit shader failed and everything draws unlit.
  bool usingUnlitFallback() const;
  const RenderStats& stats() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

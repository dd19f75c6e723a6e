#pragma once
// The game's window and its OpenGL context: OpenGL 3.3 core, else OpenGL ES 3.0 (both through
// libepoxy), vertical sync off. On SDL's offscreen driver the same window renders without any
// display (no X server), for deterministic screenshots and render tests.
#include <memory>
#include <string>

#include "engine/host/display_loss.h"

struct SDL_Window;

namespace engine {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The window's size for a desktop whose usable area is `usable`: 720 x 1280, or the largest
// portrait 9:16 size that fits with room left for the title bar.
WindowSize FitPortraitWindow(WindowSize usable);

// The longest side the game ever renders: a portrait phone game needs no more, and software GL
// drivers fail on windows of many thousand pixels.
inline constexpr int kMaxDrawableSide = 4096;

// The largest drawable to render into: what the GL driver reports it can draw (its viewport
// dimensions and largest renderbuffer; 0 or less: not reported) within kMaxDrawableSide.
WindowSize DrawableLimit(int maxViewportWidth, int maxViewportHeight, int maxRenderbufferSize);
// `size` scaled down, its aspect kept, until it fits `limit` (unchanged when it fits; never
// below 1 x 1).
WindowSize FitWithin(WindowSize size, WindowSize limit);

class GlWindow {
 public:
  enum class Failure { None, NoDisplay, NoContext };
  struct Options {
    std::string title = "SlideRun";
    WindowSize size;  // zero: fitted to the desktop
    bool offscreen = false;
  };

  // Null with `failure` and `error` set when there is no display or no usable GL context.
  // Whether the environment names a display to open a window on (or a video driver to use).
  static bool DisplayNamed();
  static std::unique_ptr<GlWindow> Open(const Options& options, Failure* failure,
                                        std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // The size in pixels the GL draws into, never below 1 x 1 nor beyond drawableLimit().
  WindowSize drawableSize() const;
  WindowSize drawableLimit() const { return limit_; }
  // A window resized beyond the limit (by the player or a window manager) is set back to the
  // largest size within it, its aspect kept. True when it had to be.
  bool KeepWithinLimit();
  // The size in the window system's units (mouse positions come in these).
  WindowSize windowSize() const;
  void Swap();
  void ToggleFullscreen();
  uint32_t windowId() const;
  // The window system went away (the X server ended): the window can only be left behind.
  bool displayLost() const { return displayLoss_ && displayLoss_->lost(); }
  // "OpenGL 3.3 core" or "OpenGL ES 3.0", and the driver's version string.
  const std::string& description() const { return description_; }

 private:
  GlWindow() = default;
  bool CreateContext(bool es, const Options& options, std::string* error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoReady_ = false;
  WindowSize limit_{kMaxDrawableSide, kMaxDrawableSide};
  std::string description_;
  std::unique_ptr<DisplayLossWatch> displayLoss_;
};

}  // namespace engine

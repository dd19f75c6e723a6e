#pragma once
// The game's window and its OpenGL context: OpenGL 3.3 core, else OpenGL ES 3.0 (both through
// libepoxy), vertical sync off. On SDL's offscreen driver the same window renders without any
// display (no X server), for deterministic screenshots and render tests.
#include <memory>
#include <string>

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

class GlWindow {
 public:
  enum class Failure { None, NoDisplay, NoContext };
  struct Options {
    std::string title = "SlideRun";
    WindowSize size;  // zero: fitted to the desktop
    bool offscreen = false;
  };

  // Null with `failure` and `error` set when there is no display or no usable GL context.
  static std::unique_ptr<GlWindow> Open(const Options& options, Failure* failure,
                                        std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // The size in pixels the GL draws into, never below 1 x 1.
  WindowSize drawableSize() const;
  // The size in the window system's units (mouse positions come in these).
  WindowSize windowSize() const;
  void Swap();
  void ToggleFullscreen();
  uint32_t windowId() const;
  // "OpenGL 3.3 core" or "OpenGL ES 3.0", and the driver's version string.
  const std::string& description() const { return description_; }

 private:
  GlWindow() = default;
  bool CreateContext(bool es, const Options& options, std::string* error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoReady_ = false;
  std::string description_;
};

}  // namespace engine

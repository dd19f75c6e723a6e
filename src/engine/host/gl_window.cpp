#include "engine/host/gl_window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/render/gl_api.h"

namespace engine {
namespace {

constexpr WindowSize kPreferredSize{720, 1280};
// The share of the usable height a fitted window takes, leaving room for its title bar.
constexpr double kFittedHeightShare = 0.92;

// A driver that shows nothing: SDL falls back to it when no window system answers.
bool IsInvisibleDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// A browser page always has its canvas.
bool GlWindow::DisplayNamed() {
#if defined(__EMSCRIPTEN__)
  return true;
#endif
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland) || std::getenv("SDL_VIDEODRIVER");
}

namespace {

// Under the address sanitizer: keeps the software GL driver that made the context loaded to the
// end of the process (it is loaded already; this only stops its unloading).
// Unloaded with the context, what it leaves at exit shows as leaks from an unknown module that no
// suppression can name; loaded, the leak checker sees into it.
void PinGlDriverForLeakChecks(bool offscreen) {
#if defined(__SANITIZE_ADDRESS__)
  // The offscreen driver goes through EGL, a window on X11 through GLX.
  dlopen(offscreen ? "libEGL_mesa.so.0" : "libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#else
  (void)offscreen;
#endif
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// SDL's X11 video opens a D-Bus connection that libdbus keeps until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

WindowSize FitPortraitWindow(WindowSize usable) {
  if (usable.width >= kPreferredSize.width && usable.height >= kPreferredSize.height) {
    return kPreferredSize;
  }
  int height = static_cast<int>(usable.height * kFittedHeightShare);
  int width = height * 9 / 16;
  if (width > usable.width) {
    width = usable.width;
    height = width * 16 / 9;
  }
  return {std::max(width, 1), std::max(height, 1)};
}

WindowSize DrawableLimit(int maxViewportWidth, int maxViewportHeight, int maxRenderbufferSize) {
  const auto side = [&](int viewport) {
    int limit = kMaxDrawableSide;
    if (viewport > 0) limit = std::min(limit, viewport);
    if (maxRenderbufferSize > 0) limit = std::min(limit, maxRenderbufferSize);
    return limit;
  };
  return {side(maxViewportWidth), side(maxViewportHeight)};
}

WindowSize FitWithin(WindowSize size, WindowSize limit) {
  const int width = std::max(size.width, 1), height = std::max(size.height, 1);
  if (width <= limit.width && height <= limit.height) return {width, height};
  const double scale = std::min(static_cast<double>(limit.width) / width,
                                static_cast<double>(limit.height) / height);
  return {std::clamp(static_cast<int>(width * scale), 1, std::max(limit.width, 1)),
          std::clamp(static_cast<int>(height * scale), 1, std::max(limit.height, 1))};
}

std::unique_ptr<GlWindow> GlWindow::Open(const Options& options, Failure* failure,
                                         std::string* error) {
  *failure = Failure::NoDisplay;
  // The driver is chosen for this window only: offscreen, or the environment's choice (a hint
  // left behind by an earlier offscreen context in this process must not hide the display).
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (options.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (!DisplayNamed()) {
    *error = "no display";
    return nullptr;
  }
  std::unique_ptr<GlWindow> window(new GlWindow());
  const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initialised != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  window->videoReady_ = true;
  if (!options.offscreen && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    *error = "no display";
    return nullptr;
  }
  std::string coreError;
  std::string esError;
  // The web has WebGL 2, an ES 3.0 context, only.
#if defined(__EMSCRIPTEN__)
  constexpr bool kTryCore = false;
#else
  constexpr bool kTryCore = true;
#endif
  if ((kTryCore && window->CreateContext(false, options, &coreError)) ||
      window->CreateContext(true, options, &esError)) {
    PinGlDriverForLeakChecks(options.offscreen);
    window->displayLoss_ = std::make_unique<DisplayLossWatch>(window->window_);
    *failure = Failure::None;
    return window;
  }
  *failure = Failure::NoContext;
  *error = "cannot make an OpenGL 3.3 core context (" + coreError + ") nor an OpenGL ES 3.0 one (" +
           esError + ")";
  return nullptr;
}

bool GlWindow::CreateContext(bool es, const Options& options, std::string* error) {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  WindowSize size = options.size;
  if (size.width <= 0 || size.height <= 0) {
    SDL_Rect usable{0, 0, kPreferredSize.width, kPreferredSize.height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    size = usable.w > 0 ? FitPortraitWindow({usable.w, usable.h}) : kPreferredSize;
  }
  // Never asks the window system for more than the game would render.
  size = FitWithin(size, limit_);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.width, size.height, flags);
  if (!window_) {
    *error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *error = SDL_GetError();
    return false;
  }
  // The game paces itself at 30 frames per second with vertical sync off.
  SDL_GL_SetSwapInterval(0);
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  limit_ = DrawableLimit(viewport[0], viewport[1], renderbuffer);
  KeepWithinLimit();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  description_ = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " (" +
                 (version ? version : "unknown version") + ")";
  return true;
}

GlWindow::~GlWindow() {
  // A display that went away takes the window and context with it; asking it to destroy them
  // would only end in Xlib's error path again.
  if (displayLost()) return;
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowSize GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return FitWithin({w, h}, limit_);
}

bool GlWindow::KeepWithinLimit() {
  int drawW = 0, drawH = 0, winW = 0, winH = 0;
  SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
  SDL_GetWindowSize(window_, &winW, &winH);
  if (drawW <= 0 || drawH <= 0 || winW <= 0 || winH <= 0) return false;
  // The limit in the window system's units (a high-density display has more pixels per unit).
  const WindowSize unitLimit{std::max(1, static_cast<int>(int64_t{limit_.width} * winW / drawW)),
                             std::max(1, static_cast<int>(int64_t{limit_.height} * winH / drawH))};
  SDL_SetWindowMaximumSize(window_, unitLimit.width, unitLimit.height);
  if (drawW <= limit_.width && drawH <= limit_.height) return false;
  // A fullscreen window keeps its size: the game renders at the limit within it.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return false;
  const WindowSize fit = FitWithin({winW, winH}, unitLimit);
  SDL_SetWindowSize(window_, fit.width, fit.height);
  return true;
}

WindowSize GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

void GlWindow::ToggleFullscreen() {
  const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

uint32_t GlWindow::windowId() const {
  return SDL_GetWindowID(window_);
}

}  // namespace engine

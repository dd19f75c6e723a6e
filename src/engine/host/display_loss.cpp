#include "engine/host/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler prints a line of its own and its exit handler ends the process: the game
// says once, in its log, that the display went away.
int QuietIoError(Display*) {
  return 0;
}

// A request that fails (the server tearing windows down as it ends, most often) would meet Xlib's
// default handler, which ends the process just the same. The game draws on; a lost display is
// then noticed through the I/O error.
int IgnoreRequestError(Display*, XErrorEvent*) {
  return 0;
}
#endif

}  // namespace

DisplayLossWatch::DisplayLossWatch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(&QuietIoError);
  XSetErrorHandler(&IgnoreRequestError);
  // When the exit handler returns, Xlib marks the display dead and its calls return at once.
  XSetIOErrorExitHandler(
      info.info.x11.display, [](Display*, void* self) { OnLost(self); }, this);
#else
  (void)window;
#endif
}

void DisplayLossWatch::OnLost(void* self) {
  static_cast<DisplayLossWatch*>(self)->lost_ = true;
}

}  // namespace engine

#pragma once
// When the X server goes away, Xlib ends the process with exit(1) from inside whichever call found
// the connection gone, mid-frame: static destructors then run while the game's objects still hold
// sounds and GL resources, and the process crashes on the way out. Watching the window's display
// instead turns the loss into a note that the frame loop reads after the frame, so the run ends
// through the normal quit path.
struct SDL_Window;

namespace engine {

class DisplayLossWatch {
 public:
  // Watches the X display of `window`; nothing on any other video driver.
  explicit DisplayLossWatch(SDL_Window* window);
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

  // The connection to the display is gone: nothing more may be asked of it.
  bool lost() const { return lost_; }

 private:
  static void OnLost(void* self);
  bool lost_ = false;
};

}  // namespace engine

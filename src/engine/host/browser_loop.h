#pragma once
// The web build's frame loop and its page: the browser calls the game once per animation frame;
// a frame runs the game steps real time asks for (StepSchedule: none when the next 1/30 s step
// is not due yet on a display of 60 Hz or more, several when drawing is slow) and draws the last.
// The page's life reaches the game here too: a hidden page stops the frames and the sound, the
// back gesture is the game's back button, and a text field is edited through a real input
// element (the phone's keyboard, the IME). Web build only.
#include <functional>

namespace engine {

struct BrowserFrameHooks {
  // Runs one game step, drawn or not; false when the session has ended (no step ran).
  std::function<bool(bool drawn)> step;
  // The last drawn frame cost this long (seconds): the time to the next animation frame, which
  // the browser holds back until the GPU has caught up.
  std::function<void(double seconds)> drawnFrameTook;
  // The page was hidden (another app, a locked screen): the game hears it as the window losing
  // focus.
  std::function<void()> hidden;
  // The browser's back gesture; true when it ends the session (on the title).
  std::function<bool()> back;
  // After the last frame.
  std::function<void()> finished;
};

// Hands the page's animation frames to the hooks until `step` returns false. Returns at once:
// the browser runs the frames after main() has returned.
void RunBrowserFrames(BrowserFrameHooks hooks);
// Whether the page's address asked for an option (`?trace=1`).
bool BrowserPageFlag(const char* name);
// The pixels the page holds its canvas within (0: none), which the 3D view starts within too.
int BrowserPixelBudget();
// The page's size in CSS pixels.
void BrowserPageSize(int* width, int* height);
// The page's input element over the text field being edited (CSS pixels from the top left), or
// no element while none is.
void BrowserTextField(bool editing, int x, int y, int width, int height);

}  // namespace engine

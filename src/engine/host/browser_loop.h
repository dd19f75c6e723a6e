#pragma once
// The web build's frame loop: the browser calls the game once per animation frame, and a frame
// runs only when the game's 30-per-second slot has come (the page's display may refresh at 60 Hz
// or more). Web build only.
#include <functional>

namespace engine {

// Hands the page's animation frames to `step` until it returns false, then calls `finished`.
// Returns at once: the browser runs the frames after main() has returned.
void RunBrowserFrames(std::function<bool()> step, std::function<void()> finished);
// Whether the page's address asked for an option (`?trace=1`).
bool BrowserPageFlag(const char* name);
// The page's size in CSS pixels.
void BrowserPageSize(int* width, int* height);

}  // namespace engine

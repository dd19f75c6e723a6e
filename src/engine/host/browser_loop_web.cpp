#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "engine/host/browser_loop.h"

namespace engine {
namespace {

constexpr double kFrameMilliseconds = 1000.0 / 30;

struct BrowserFrames {
  std::function<bool()> step;
  std::function<void()> finished;
  double next = 0;  // when the next frame may run (ms on the page's clock)
  int frames = 0;
};

// The page counts frames (first-frame time, frame rate) through Module.onGameFrame.
// clang-format off (JavaScript inside)
EM_JS(void, TellPageFrame, (int frame), {
  if (Module.onGameFrame) Module.onGameFrame(frame);
});

void AnimationFrame(void* arg) {
  auto* run = static_cast<BrowserFrames*>(arg);
  const double now = emscripten_get_now();
  if (now < run->next) return;
  // A late frame is not caught up: the game slows for a moment, as on the desktop.
  run->next = run->next + kFrameMilliseconds > now ? run->next + kFrameMilliseconds
                                                   : now + kFrameMilliseconds;
  if (run->step()) {
    TellPageFrame(++run->frames);
    return;
  }
  emscripten_cancel_main_loop();
  std::unique_ptr<BrowserFrames> done(run);
  done->finished();
}

EM_JS(int, PageFlag, (const char* name), {
  return new URLSearchParams(window.location.search).get(UTF8ToString(name)) == "1" ? 1 : 0;
});
// clang-format on

}  // namespace

void RunBrowserFrames(std::function<bool()> step, std::function<void()> finished) {
  // Owned by the loop from here on; AnimationFrame lets go of it when the session ends.
  auto* run = new BrowserFrames{std::move(step), std::move(finished)};
  emscripten_set_main_loop_arg(AnimationFrame, run, 0, false);
}

bool BrowserPageFlag(const char* name) {
  return PageFlag(name) != 0;
}

void BrowserPageSize(int* width, int* height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
}

}  // namespace engine

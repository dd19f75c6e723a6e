#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/host/browser_loop.h"
#include "engine/host/step_schedule.h"

namespace engine {
namespace {

constexpr double kStepSeconds = 1.0 / 30;
// A 60 Hz display's frame may come a few milliseconds before its step is due: it runs the step
// rather than leave it to the next display frame.
constexpr double kEarlySeconds = 0.004;

struct BrowserFrames {
  BrowserFrameHooks hooks;
  StepSchedule schedule{kStepSeconds, kEarlySeconds};
  int steps = 0;
  int frames = 0;
  double drawnAt = -1;   // when the last drawn frame began (ms), until the next frame measures it
  bool leaving = false;  // the back gesture ended the session: the page goes back past its entry
  bool pausedHidden = false;  // the frames stopped for the hidden page (and only for it)
};

// clang-format off (JavaScript inside)
// The page counts steps and frames (first-frame time, frame rate) through Module.onGameFrame.
EM_JS(void, TellPageFrame, (int steps, int frames), {
  if (Module.onGameFrame) Module.onGameFrame(steps, frames);
});

EM_JS(int, TakePageBacks, (), { return Module.pageLife ? Module.pageLife.takeBacks() : 0; });

EM_JS(void, KeepPageHistoryEntry, (), {
  if (Module.pageLife) Module.pageLife.keepHistoryEntry();
});

EM_JS(void, LeavePage, (), {
  if (Module.pageLife) Module.pageLife.leave();
});

EM_JS(char*, TakePageEdits, (), {
  const edits = Module.pageLife ? Module.pageLife.takeEdits() : "";
  return edits ? stringToNewUTF8(edits) : 0;
});

EM_JS(void, PlacePageTextField, (int editing, int x, int y, int width, int height), {
  if (Module.pageLife) Module.pageLife.textField(!!editing, x, y, width, height);
});

// Whether the frames run, and whether the page holds them stopped for its own reasons (another
// tab took the game, a lost context): showing the page again does not start them then.
EM_JS(int, FramesRunning, (), {
  if (typeof Browser == "undefined") return 0;
  return Browser.mainLoop.scheduler ? 1 : 0;
});

EM_JS(int, PageHoldsFrames, (), { return Module.framesHeld ? 1 : 0; });

EM_JS(int, PageFlag, (const char* name), {
  return new URLSearchParams(window.location.search).get(UTF8ToString(name)) == "1" ? 1 : 0;
});
EM_JS(int, PagePixelBudget, (), { return Module.pixelBudget || 0; });
// clang-format on

// SDL's text events hold 31 bytes: longer text goes in pieces, cut between characters.
void PushText(Uint32 type, const std::string& text) {
  size_t at = 0;
  do {
    size_t end = std::min(text.size(), at + 31);
    while (end > at && end < text.size() &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
      --end;
    }
    SDL_Event event{};
    event.type = type;
    char* into = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
    std::memcpy(into, text.data() + at, end - at);
    SDL_PushEvent(&event);
    at = end;
  } while (at < text.size() && type == SDL_TEXTINPUT);
}

void PushKey(SDL_Keycode key, SDL_Scancode code) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
  }
}

// The page's input element's edits become SDL's text events, which the window's devices hand
// to the field being edited as on the desktop.
void PushPageEdits() {
  char* taken = TakePageEdits();
  if (!taken) return;
  const std::string edits(taken);
  std::free(taken);
  size_t at = 0;
  while (at < edits.size()) {
    size_t end = edits.find('\x1e', at);
    if (end == std::string::npos) end = edits.size();
    const char kind = edits[at];
    const std::string text = edits.substr(at + 1, end - at - 1);
    if (kind == 't' && !text.empty()) PushText(SDL_TEXTINPUT, text);
    if (kind == 'c') PushText(SDL_TEXTEDITING, text);
    if (kind == 'k' && text == "b") PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    if (kind == 'k' && text == "r") PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    if (kind == 'k' && text == "e") PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    at = end + 1;
  }
}

void PressPageBacks(BrowserFrames& run) {
  for (int backs = TakePageBacks(); backs > 0 && !run.leaving; --backs) {
    run.leaving = run.hooks.back && run.hooks.back();
    if (!run.leaving) KeepPageHistoryEntry();
  }
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
  auto* run = static_cast<BrowserFrames*>(arg);
  if (event->hidden) {
    if (run->hooks.hidden) run->hooks.hidden();
    run->pausedHidden = FramesRunning() != 0;
    if (run->pausedHidden) emscripten_pause_main_loop();
  } else if (run->pausedHidden && !PageHoldsFrames()) {
    // The time away is not caught up: the game goes on from where it stood.
    run->pausedHidden = false;
    run->schedule.Restart();
    run->drawnAt = -1;
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

void End(BrowserFrames* run) {
  emscripten_cancel_main_loop();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  std::unique_ptr<BrowserFrames> done(run);
  done->hooks.finished();
  if (done->leaving) LeavePage();
}

void AnimationFrame(void* arg) {
  auto* run = static_cast<BrowserFrames*>(arg);
  const double now = emscripten_get_now();
  if (run->drawnAt >= 0 && run->hooks.drawnFrameTook) {
    run->hooks.drawnFrameTook((now - run->drawnAt) / 1000);
  }
  run->drawnAt = -1;
  PressPageBacks(*run);
  const int due = run->schedule.Due(now / 1000);
  if (due > 0) PushPageEdits();
  for (int i = 1; i <= due; ++i) {
    if (!run->hooks.step(i == due)) {
      End(run);
      return;
    }
    ++run->steps;
  }
  if (due == 0) return;
  run->drawnAt = now;
  TellPageFrame(run->steps, ++run->frames);
}

}  // namespace

void RunBrowserFrames(BrowserFrameHooks hooks) {
  // Owned by the loop from here on; End lets go of it when the session ends.
  auto* run = new BrowserFrames{std::move(hooks)};
  emscripten_set_visibilitychange_callback(run, EM_FALSE, VisibilityChanged);
  emscripten_set_main_loop_arg(AnimationFrame, run, 0, false);
}

bool BrowserPageFlag(const char* name) {
  return PageFlag(name) != 0;
}

int BrowserPixelBudget() {
  return PagePixelBudget();
}

void BrowserPageSize(int* width, int* height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
}

void BrowserTextField(bool editing, int x, int y, int width, int height) {
  PlacePageTextField(editing ? 1 : 0, x, y, width, height);
}

}  // namespace engine

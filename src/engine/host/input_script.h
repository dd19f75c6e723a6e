#pragma once
// A headless input script: one event per line, by frame number (the first frame is 1).
//
//   # comment
//   30 down 320 400     pointer pressed at (320, 400) pixels, origin bottom-left
//   31 move 300 380
//   66 up 300 380
//   90 tap Title_UIPrefab/Canvas/Title/Button_Start    a tap on the UI object at that path
//   80 text Title_UIPrefab/Canvas/Title/Image_Input_Select/Image_Base/InputField_Name "Mika"
//                       types into the text field at that path and ends the edit (escapes:
//                       \" \\ \n \xNN); a tap or text naming no active object ends the run
//   120 screen 360 640  the screen is 360 x 640 pixels from here on (a recorded window resize)
//   150 back            the phone's back button (Escape)
//   200 focus_lost      the window lost focus (or the page was hidden)
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/pointer_input.h"

namespace engine {

// The game's screen changed size from this frame on (a resized window, recorded).
struct ScriptedScreen {
  int width = 0;
  int height = 0;
};
struct ScriptedTap {
  std::string path;
  int line = 0;  // the script's line (1 is the first), for the error when nothing is there
};
struct ScriptedText {
  std::string path;
  std::string text;  // bytes as written, escapes resolved (may be invalid UTF-8 on purpose)
  int line = 0;
};
using ScriptedEvent =
    std::variant<PointerEvent, ScriptedTap, ScriptedText, ScriptedScreen, AppSignal>;

struct InputScript {
  // Events by frame, in file order within a frame.
  std::map<int64_t, std::vector<ScriptedEvent>> byFrame;
};

struct InputScriptResult {
  InputScript script;
  std::string error;  // "line N: ..." when a line is malformed
  bool ok() const { return error.empty(); }
};

InputScriptResult ParseInputScript(const std::string& text);

}  // namespace engine

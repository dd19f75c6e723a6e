/*
 * Turns the command line into HostOptions or a single error message, and holds the help text.
 * ParseHostOptions goes through the arguments once, giving each value to a small parser that
 * checks its range, and then tests the combinations of options that cannot go together. The other
 * two functions work on what was parsed: one decides whether a reproducible run has a frame limit,
 * the other picks the folder the assets come from. The Given flags record that an option was
 * named, which its value alone cannot tell.
 */
#include "engine/host/host_options.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

#include "engine/core/charconv.h"
#include "engine/render/render_scale.h"

namespace engine {
namespace {

// Accepts a number only when it fills the whole text and lies within min and max, both included.
// With a range of 1 to 16384, "640" passes, while "640px", "0" and an empty text fail. On failure
// `out` keeps its former value.
template <class T>
bool ParseNumber(std::string_view text, T& out, T min, T max) {
  T value{};
  auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), value);
  // The pointer test is what refuses trailing characters: the conversion itself succeeds on "12x"
  // and stops at the x.
  if (ec != std::errc() || ptr != text.data() + text.size() || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

// Splits at the first x, so "640x1136" gives 640 and 1136. "640x" fails on its empty height and
// "640x480x2" on the text left after 480. The width may already be stored when the height fails,
// so the values count only when this returns true.
bool ParseScreen(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), width, 1, 16384) &&
         ParseNumber(text.substr(x + 1), height, 1, 16384);
}

// Splits at the first colon, which lets the path hold more of them: "30:a:b.png" is frame 30 and
// path "a:b.png". Frame 0 passes here, because whether it is allowed depends on options that may
// come later.
bool ParseScreenshot(std::string_view text, Screenshot& shot) {
  const size_t colon = text.find(':');
  // The second test refuses an empty path, as in "30:".
  if (colon == std::string_view::npos || colon + 1 >= text.size()) return false;
  if (!ParseNumber<int64_t>(text.substr(0, colon), shot.frame, 0,
                            std::numeric_limits<int64_t>::max())) {
    return false;
  }
  shot.path = std::string(text.substr(colon + 1));
  return true;
}

// The ways the game's bot can race (the game's autoplay knows what each one does).
bool IsAutoplayPlayer(std::string_view name) {
  // These names are repeated in the --autoplay-player error message and in the help text; a new
  // one belongs in all three.
  for (std::string_view known : {"bot", "hint", "nocharge", "taps", "edge"}) {
    if (name == known) return true;
  }
  return false;
}

}  // namespace

// The text is a raw string: backslashes and line breaks print as they stand, and a closing
// parenthesis directly followed by a double quote would end it early. Ranges and defaults are
// typed in by hand, so they have to be changed along with the parser and the option defaults.
std::string HostUsage() {
  return R"(Usage: sliderun [options]

Plays SlideRun in a window: portrait, resizable, 30 frames per second. Mouse or touch is the
finger; Space or Enter holds it at the centre and the arrow keys push it; a game controller's
left stick and button A do the same. F11 toggles fullscreen; Escape is the phone's back button
(on the title it quits). With --headless the same game runs without a window or sound, flat out,
with a fixed frame time of 1/30 s: the same seed and input script always give the same run.

Options:
  --headless          run without a window or audio device
  --offscreen         run headless (clock, input script, no sound) but draw every frame into an
                      offscreen GL context, no display needed; for --screenshot
  --screenshot FRAME:PATH
                      write a PNG of frame FRAME (first frame 1) to PATH; repeatable; windowed
                      or --offscreen; in a window, frame 0 is the background shown before it
  --record FILE       write the session's input as an input script with its seed and screen size,
                      so that --headless --seed N --screen WxH --input FILE replays it exactly
  --frames N          headless: number of frames to run (default 300, ten seconds of game time);
                      windowed: quit after N frames
  --seed N            random seed, 0..4294967295 (headless default 1; windowed: from the clock)
  --data-dir DIR      folder for the save file (default: the platform's data folder;
                      headless: DIR is required for saves to reach the disk, else they stay in memory);
                      a DIR that cannot be created or written stops the run (exit 2)
  --screen WxH        screen size in pixels (headless default 640x1136; windowed: the window's
                      size, default 720x1280 or the largest 9:16 that fits the desktop)
  --input FILE        headless: input script, one event per line by frame number (first frame 1):
                        30 down 320 400      pointer pressed at x=320, y=400 (pixels, origin bottom-left)
                        31 move 300 380      pointer moved
                        66 up 300 380        pointer released
                        90 tap PATH          tap on the UI object at PATH, a slash path from a
                                             root: Title_UIPrefab/Canvas/Title/Button_Start
                        80 text PATH "Mika"  type into the text field at PATH and end the edit
                                             (escapes \" \\ \n \xNN)
                        120 screen 360 640   the screen's size from here on (a recorded resize)
                        150 back             the back button (Escape)
                        200 focus_lost       the window lost focus
                      lines starting with # are comments; a malformed line, or a tap or text
                      whose PATH names no active object, stops the run with its line (exit 2)
  --trace FILE        write the run's trace as JSON lines with frame numbers: race-flow state
                      changes, sounds, music, vibration pulses, saves, taps, and every log line
                      with its level
  --summary           print a short summary of the trace when the run ends
  --autoplay          a bot plays: it taps the screens' buttons and races like a finger would,
                      drawing its choices from its own generator seeded from --seed (so a seed
                      plays the same session); in a window the person's mouse, touch, keys and
                      pad no longer move the finger; not with --input
  --autoplay-races N  with --autoplay (implied): end the run right after the Nth result screen is
                      left (its save written) and print the summary with the races; no frame
                      limit unless --frames is given. A screen that offers the bot no active
                      button for 60 s of game time, or a race without a goal after 5 minutes,
                      ends the run with one error line naming it and exit code 4
  --autoplay-player P with --autoplay (implied): how it races: bot (default: steers along the
                      course), or a scripted newcomer that never steers: hint (does what the
                      countdown shows, lifting every full charge), nocharge (never lets go),
                      taps (short presses), edge (pushes up and left, along the left edge)
  --quality STEP      start the drawing on this step of its quality ladder, 0 (the top: shadow
                      map, full dust) to 3 (blob shadows, smaller dust, 3D view at half scale);
                      in a window the frame-time governor moves on from it, offscreen it stays
  --assets DIR        resource tree to load from (default: assets/ beside the executable, else
                      ../share/sliderun/assets beside it, else the source tree's assets folder);
                      a DIR without the game's data stops the run (exit 2)
  --help              show this text
)";
}

// Stops at the first bad argument, with the options before it already stored, so a caller must
// look at `error` before using them. A repeated option takes its last value, except --screenshot,
// which adds one each time.
HostOptionsResult ParseHostOptions(int argc, const char* const* argv) {
  HostOptionsResult result;
  HostOptions& o = result.options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves `i` past it, so the loop does not read the value as an
    // option. It does not look at what it takes: in "--frames --summary" the second word becomes
    // the value and then fails as a number. False means the command line ended.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--offscreen") {
      o.offscreen = true;
    } else if (arg == "--screenshot") {
      Screenshot shot;
      if (!value(v) || !ParseScreenshot(v, shot)) {
        result.error = "--screenshot needs FRAME:PATH, e.g. 30:title.png";
      } else {
        o.screenshots.push_back(std::move(shot));
      }
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--summary") {
      o.summary = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--autoplay-races") {
      if (!value(v) ||
          !ParseNumber<int64_t>(v, o.autoplayRaces, 1, std::numeric_limits<int64_t>::max())) {
        result.error = "--autoplay-races needs a whole number of 1 or more";
      }
      // Naming a race count turns the bot on by itself, so the --input conflict below is found
      // without --autoplay too.
      o.autoplay = true;
    } else if (arg == "--autoplay-player") {
      if (!value(v) || !IsAutoplayPlayer(v)) {
        result.error = "--autoplay-player needs one of bot, hint, nocharge, taps, edge";
      } else {
        o.autoplayPlayer = v;
      }
      o.autoplay = true;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseNumber<int64_t>(v, o.frames, 0, std::numeric_limits<int64_t>::max())) {
        result.error = "--frames needs a whole number of 0 or more";
      }
      // ReproducibleFrameLimit needs to know that the number was asked for, since `frames` has a
      // value either way.
      o.framesGiven = true;
    } else if (arg == "--seed") {
      if (!value(v) || !ParseNumber<uint32_t>(v, o.seed, 0, std::numeric_limits<uint32_t>::max())) {
        result.error = "--seed needs a whole number from 0 to 4294967295";
      }
      o.seedGiven = true;
    } else if (arg == "--quality") {
      // The upper bound follows the governor's constant, but the message below spells out 3.
      if (!value(v) || !ParseNumber<int>(v, o.qualityStep, 0, RenderScaleGovernor::kLowest)) {
        result.error = "--quality needs a step from 0 to 3";
      }
    } else if (arg == "--screen") {
      if (!value(v) || !ParseScreen(v, o.screenWidth, o.screenHeight)) {
        result.error = "--screen needs WIDTHxHEIGHT in pixels, e.g. 640x1136";
      }
      o.screenGiven = true;
    } else if (arg == "--data-dir" || arg == "--input" || arg == "--trace" || arg == "--assets" ||
               arg == "--record") {
      // An empty path is refused because an empty string in these fields means the option was not
      // given.
      if (!value(v) || v.empty()) {
        result.error = std::string(arg) + " needs a path";
      } else if (arg == "--data-dir") {
        o.dataDir = v;
      } else if (arg == "--input") {
        o.inputFile = v;
      } else if (arg == "--trace") {
        o.traceFile = v;
      } else if (arg == "--record") {
        o.recordFile = v;
      } else {
        o.assetsDir = v;
      }
    } else {
      result.error = "unknown option " + std::string(arg);
    }
    // Returning here keeps the first message; a later bad argument would overwrite it.
    if (!result.error.empty()) return result;
  }
  // The combinations are checked only after the whole line is read, so the order of the options
  // makes no difference.
  const bool ofBackground = std::any_of(o.screenshots.begin(), o.screenshots.end(),
                                        [](const Screenshot& shot) { return shot.frame == 0; });
  // --offscreen lifts this refusal even beside --headless: "--headless --screenshot 1:a.png" is an
  // error, and adding --offscreen makes it valid. Only the first matching conflict is reported.
  if (o.headless && !o.offscreen && !o.screenshots.empty()) {
    result.error = "--screenshot needs a window or --offscreen";
  } else if (o.offscreen && ofBackground) {
    result.error = "--screenshot 0 is a window's background: offscreen, frames start at 1";
  } else if (o.autoplay && !o.inputFile.empty()) {
    result.error = "--autoplay plays instead of an input script: drop --input or --autoplay";
  } else if (!o.headless && !o.offscreen && !o.inputFile.empty()) {
    result.error = "--input plays a script headless: add --headless or --offscreen";
  }
  return result;
}

// No value means the run has no frame limit and ends some other way. "--autoplay-races 2" alone
// gives none, and with "--frames 900" it gives 900. Without a race count the stored `frames`
// applies, whether given or default. A limit of 0 is still a limit: FrameStepper then ends before
// frame 1.
std::optional<int64_t> ReproducibleFrameLimit(const HostOptions& options) {
  if (options.autoplayRaces > 0 && !options.framesGiven) return std::nullopt;
  return options.frames;
}

// A folder that was named wins and is returned unchecked; RefuseGivenFolders is where its GameData
// is looked for.
std::string FindAssetsDir(const std::string& explicitDir, const std::string& executablePath) {
  if (!explicitDir.empty()) return explicitDir;
  std::error_code ec;
  // Symbolic links are resolved first, so a program started through a link looks beside the real
  // executable, not beside the link.
  const std::filesystem::path exe = std::filesystem::weakly_canonical(executablePath, ec);
  const std::filesystem::path dir = exe.parent_path();
  // An executable in /usr/bin tries /usr/bin/assets first, then the folder under /usr/share. A
  // candidate counts only if it has a GameData folder, so an unrelated folder called assets is
  // passed over.
  for (const auto& candidate : {dir / "assets", dir / ".." / "share" / "sliderun" / "assets"}) {
    if (std::filesystem::is_directory(candidate / "GameData", ec)) return candidate.string();
  }
  // The last resort is returned without the GameData test, so a result from here does not prove
  // that the data exists.
  return SLIDERUN_ASSETS_DIR;
}

}  // namespace engine

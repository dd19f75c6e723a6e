#pragma once
// The command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Screenshot {
  int64_t frame = 0;  // written after this frame is drawn (the first frame is 1)
  std::string path;
};

struct HostOptions {
  bool headless = false;
  bool offscreen = false;  // the headless game, drawn into an offscreen GL context
  bool help = false;
  int64_t frames = 300;  // headless: how many frames to run; windowed: a limit when given
  bool framesGiven = false;
  uint32_t seed = 1;  // headless: the random seed (windowed runs seed from the clock)
  bool seedGiven = false;
  std::string dataDir;  // persistent data folder; empty: the platform's default (headless: none)
  int screenWidth = 640;
  int screenHeight = 1136;
  bool screenGiven = false;
  std::vector<Screenshot> screenshots;
  std::string recordFile;  // the session's input written as an input script
  std::string inputFile;
  std::string traceFile;
  std::string assetsDir;      // empty: found automatically
  bool summary = false;       // print a short summary of the run's trace
  bool autoplay = false;      // the game's bot plays instead of the input script or the devices
  int64_t autoplayRaces = 0;  // with autoplay: end after leaving this many result screens (0: no)
  std::string autoplayPlayer = "bot";  // with autoplay: how the bot races (--autoplay-player)
  int qualityStep = -1;                // the drawing's quality step to start on; -1: the top
  // A window's 3D view starts within this many pixels (0: at the full drawable); the web page
  // sets it, not the command line.
  int64_t startPixels = 0;
};

struct HostOptionsResult {
  HostOptions options;
  std::string error;  // empty when the command line was understood
};

HostOptionsResult ParseHostOptions(int argc, const char* const* argv);
// How many frames a run without a window may last: --frames (default 300), or none for an
// autoplay run that counts races and was given no --frames.
std::optional<int64_t> ReproducibleFrameLimit(const HostOptions& options);
std::string HostUsage();

// The resource tree: --assets if given, else "assets" beside the executable, else
// "../share/sliderun/assets" beside it, else the source tree's folder fixed at build time.
std::string FindAssetsDir(const std::string& explicitDir, const std::string& executablePath);

}  // namespace engine

#pragma once
// What every run shares, windowed or headless: the resource tree, the platform services, the
// trace file with the log recorded into it, the counts for the run's summary, and the World.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class World;

struct RunSummary {
  int64_t frames = 0;
  std::map<std::string, int> eventsByType;
  std::vector<std::string> states;  // the game's states in the order entered (from its hook)
  int errorLines = 0;
  int stopSignal = 0;            // the signal that ended the run early, or 0
  bool displayLost = false;      // the window's display went away and ended the run
  std::string inputScriptError;  // the script line that tapped nothing and ended the run
  // Runs with a window: when the first frame was presented, and the peak memory at the end.
  double firstFrameSeconds = -1;  // after the process started
  double wholeFrameSeconds = -1;  // the first with the whole screen (a window's splash has less)
  int64_t peakResidentKilobytes = -1;
  std::string startup;    // where the first frame's time went (StartupSteps), windows only
  std::string frameWork;  // the frames' work by phase (FrameWorkStats), windows only
  std::string ToText() const;
};

class HostSetup {
 public:
  // The game's list of states entered so far, for the summary.
  using StatesHook = std::function<std::vector<std::string>()>;

  HostSetup();
  ~HostSetup();
  HostSetup(const HostSetup&) = delete;
  HostSetup& operator=(const HostSetup&) = delete;

  // Installs the services, points resources at `assetsDir`, opens the trace file (none when
  // empty), starts counting events, resets the game clock and makes the world. False with
  // `error` set when the trace file cannot be written.
  bool Prepare(const std::string& assetsDir, PlatformServices services,
               const std::string& traceFile, std::string* error);
  void SetStatesHook(StatesHook hook) { statesHook_ = std::move(hook); }
  RunSummary Summary(int64_t frames) const;
  World& world() { return *world_; }
  // Ends the world (sending its destroy hooks) while the trace still records.
  void DestroyWorld();

 private:
  std::unique_ptr<World> world_;
  // What was installed before, put back when the run ends (tests run hosts in one process).
  PlatformServices previousServices_;
  std::string previousRoot_;
  bool prepared_ = false;
  int logListener_ = 0;
  int traceListener_ = 0;
  std::map<std::string, int> eventsByType_;
  int errorLines_ = 0;
  StatesHook statesHook_;
};

}  // namespace engine

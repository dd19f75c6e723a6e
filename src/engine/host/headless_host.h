#pragma once
// Runs the game without a window or sound, flat out, with a fixed frame time of 1/30 s and the
// input script's events fed in by frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/host/host_options.h"
#include "engine/host/input_script.h"

namespace engine {

struct RunSummary {
  int64_t frames = 0;
  std::map<std::string, int> eventsByType;
  std::vector<std::string> states;  // race-flow states in the order entered
  int errorLines = 0;
  int stopSignal = 0;  // the signal that ended the run early, or 0
  std::string ToText() const;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HostOptions options);
  ~HeadlessHost();

  // Platform, resource tree, trace file and input script; false with `error` set on failure.
  bool Prepare(const std::string& assetsDir, std::string* error);
  // Calls `boot` with the world (which places the first scene), then runs the frames.
  RunSummary Run(const std::function<void(World&)>& boot);
  World& world() { return *world_; }

 private:
  void FeedInput(int64_t frame);

  HostOptions options_;
  InputScript script_;
  std::unique_ptr<World> world_;
  int logListener_ = 0;
  int traceListener_ = 0;
  RunSummary summary_;
};

}  // namespace engine

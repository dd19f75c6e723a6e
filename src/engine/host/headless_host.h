#pragma once
// Runs the game without a window or sound, flat out, one step of 1/30 s per frame, with the
// input script's events fed in by frame.
#include <functional>
#include <memory>
#include <string>

#include "engine/host/host_options.h"
#include "engine/host/host_setup.h"
#include "engine/host/input_source.h"

namespace engine {

class HeadlessHost {
 public:
  explicit HeadlessHost(HostOptions options);
  ~HeadlessHost();

  // Input script, platform fakes, resource tree and trace file; false with `error` set.
  bool Prepare(const std::string& assetsDir, std::string* error);
  // Replaces the input script with another source (the game's bot); after Prepare, before Run.
  void SetInputSource(std::unique_ptr<InputSource> input) { input_ = std::move(input); }
  // Calls `boot` with the world (which places the first scene), then runs the frames.
  RunSummary Run(const std::function<void(World&)>& boot);
  World& world() { return setup_.world(); }
  HostSetup& setup() { return setup_; }

 private:
  HostOptions options_;
  HostSetup setup_;
  std::unique_ptr<InputSource> input_;
};

}  // namespace engine

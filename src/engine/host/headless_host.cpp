#include "engine/host/headless_host.h"

#include "engine/host/frame_clock.h"
#include "engine/host/frame_loop.h"

namespace engine {

HeadlessHost::HeadlessHost(HostOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::Prepare(const std::string& assetsDir, std::string* error) {
  if (options_.inputFile.empty()) {
    input_ = std::make_unique<ScriptInputSource>();
  } else if (!(input_ = ScriptInputSource::Load(options_.inputFile, error))) {
    return false;
  }
  return setup_.Prepare(
      assetsDir, Platform::Recording(options_.dataDir, options_.screenWidth, options_.screenHeight),
      options_.traceFile, error);
}

RunSummary HeadlessHost::Run(const std::function<void(World&)>& boot) {
  boot(world());
  HeadlessClock clock;
  WorldInputSink sink(world());
  const int64_t frames = RunFrames({world(), clock, *input_, sink, options_.frames, nullptr});
  return setup_.Summary(frames);
}

}  // namespace engine

/*
 * Runs a session against a HeadlessClock with input from a script or a substituted source. Prepare
 * must succeed before Run, because it makes the input source and sets up the world that Run uses.
 * In Run, boot fills the world first, then RunFrames feeds each frame's input through a sink, and
 * HostSetup makes the summary from the frame count.
 */
#include "engine/host/headless_host.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/host/frame_clock.h"
#include "engine/host/frame_loop.h"
#include "engine/host/stop_signal.h"
#include "engine/host/trace_path_guard.h"

namespace engine {

HeadlessHost::HeadlessHost(HostOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::Prepare(const std::string& assetsDir, std::string* error) {
  if (!options_.traceFile.empty()) {
    *error = RefuseTracePath(options_.traceFile, options_.inputFile, options_.dataDir);
    if (!error->empty()) return false;
  }
  // Without a script the source is still a real, empty one, since Run dereferences input_
  // unconditionally.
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
  WorldInputSink toWorld(world());
  // A played session (the bot's) written as an input script replays exactly.
  std::ofstream recording;
  // A recording that cannot be opened is logged and the run goes on without it.
  if (!options_.recordFile.empty()) {
    recording.open(options_.recordFile, std::ios::binary | std::ios::trunc);
    if (!recording) Log::Error("cannot write recording " + options_.recordFile);
    const std::string screen =
        std::to_string(options_.screenWidth) + "x" + std::to_string(options_.screenHeight);
    recording << "# SlideRun session, seed " << options_.seed << ", screen " << screen << "\n"
              << "# replay: sliderun --headless --seed " << options_.seed << " --screen " << screen
              << " --input THIS_FILE\n";
  }
  RecordingInputSink recorder(toWorld, recording);
  // The recorder wraps toWorld, so it is put in the path only when its file is open.
  InputSink& sink = recording.is_open() ? static_cast<InputSink&>(recorder) : toWorld;
  const int64_t frames = RunFrames(
      {world(), clock, *input_, sink, ReproducibleFrameLimit(options_), nullptr, nullptr});
  if (recording.is_open()) recording << "# " << frames << " frames\n";
  RunSummary summary = setup_.Summary(frames);
  summary.stopSignal = PendingStopSignal();
  return summary;
}

}  // namespace engine

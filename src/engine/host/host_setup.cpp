/*
 * Sets up what a run needs around its World, takes it down again and reports how the run went.
 * Prepare swaps in the run's services and resource root, then feeds the log into the trace and
 * counts the trace's events. Summary copies those counts into a RunSummary, which ToText prints.
 * The destructor undoes Prepare, starting with the world.
 */
#include "engine/host/host_setup.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "engine/input/pointer_input.h"

namespace engine {

std::string RunSummary::ToText() const {
  std::ostringstream out;
  out << "frames: " << frames << " (" << static_cast<double>(frames) * Time::kHeadlessDeltaTime
      << " s of game time)\n";
  out << "states:";
  for (const std::string& s : states) out << " " << s;
  out << "\nevents:";
  // The first entry follows a space and later ones a comma, so two types read "events: log 2, tap
  // 1".
  const char* separator = " ";
  for (const auto& [type, count] : eventsByType) {
    out << separator << type << " " << count;
    separator = ", ";
  }
  out << "\nerror lines: " << errorLines << "\n";
  if (firstFrameSeconds >= 0) {
    out << "first frame presented " << firstFrameSeconds << " s after the process started\n";
  }
  if (wholeFrameSeconds >= 0) {
    out << "whole screen presented " << wholeFrameSeconds << " s after the process started\n";
  }
  out << startup << frameWork;
  if (peakResidentKilobytes >= 0) {
    out << "peak memory: " << peakResidentKilobytes / 1024.0 << " MB resident\n";
  }
  return out.str();
}

HostSetup::HostSetup() = default;

HostSetup::~HostSetup() {
  // The world goes while both listeners are still attached, so what its destruction logs is still
  // traced and counted.
  world_.reset();
  Log::RemoveListener(logListener_);
  Trace::RemoveListener(traceListener_);
  Trace::Close();
  if (prepared_) {
    Platform::Install(std::move(previousServices_));
    Resources::SetRoot(previousRoot_);
  }
}

bool HostSetup::Prepare(const std::string& assetsDir, PlatformServices services,
                        const std::string& traceFile, std::string* error) {
  RegisterEngineComponents();
  // Set before anything is replaced, so the destructor puts the old services and root back even
  // when the trace file fails to open.
  prepared_ = true;
  previousRoot_ = Resources::Root();
  previousServices_ = std::move(Platform::Get());
  Resources::SetRoot(assetsDir);
  Platform::Install(std::move(services));
  if (!traceFile.empty() && !Trace::OpenFile(traceFile)) {
    *error = "cannot write trace " + traceFile;
    return false;
  }
  logListener_ = Log::AddListener([](LogLevel level, const std::string& message) {
    Trace::Event("log", {{"level", ToString(level)}, {"message", message}});
  });
  traceListener_ = Trace::AddListener([this](const nlohmann::ordered_json& event) {
    const std::string type = event["type"].get<std::string>();
    ++eventsByType_[type];
    // An error message counts twice: under "log" in eventsByType_ and here.
    if (type == "log" && event["level"] == "error") ++errorLines_;
  });
  world_ = std::make_unique<World>();
  return true;
}

void HostSetup::DestroyWorld() {
  world_.reset();
}

RunSummary HostSetup::Summary(int64_t frames) const {
  RunSummary summary;
  summary.frames = frames;
  summary.eventsByType = eventsByType_;
  summary.errorLines = errorLines_;
  if (statesHook_) summary.states = statesHook_();
  // After DestroyWorld there is no world to ask and inputScriptError stays empty, so take the
  // summary first.
  if (const auto* pointer = world_ ? world_->GetSubsystem<PointerInput>() : nullptr) {
    summary.inputScriptError = pointer->scriptFailure();
  }
  return summary;
}

}  // namespace engine

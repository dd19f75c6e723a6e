#include "engine/host/headless_host.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/bounded_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/host/engine_components.h"
#include "engine/host/stop_signal.h"
#include "engine/host/trace_path_guard.h"
#include "engine/platform/platform.h"

namespace engine {

std::string RunSummary::ToText() const {
  std::ostringstream out;
  out << "frames: " << frames << " (" << static_cast<double>(frames) * Time::kHeadlessDeltaTime
      << " s of game time)\n";
  out << "states:";
  for (const std::string& s : states) out << " " << s;
  out << "\nevents:";
  const char* separator = " ";
  for (const auto& [type, count] : eventsByType) {
    out << separator << type << " " << count;
    separator = ", ";
  }
  out << "\nerror lines: " << errorLines << "\n";
  return out.str();
}

HeadlessHost::HeadlessHost(HostOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
  world_.reset();
  Log::RemoveListener(logListener_);
  Trace::RemoveListener(traceListener_);
  Trace::Close();
}

bool HeadlessHost::Prepare(const std::string& assetsDir, std::string* error) {
  RegisterEngineComponents();
  Resources::SetRoot(assetsDir);
  Platform::Install(
      Platform::Recording(options_.dataDir, options_.screenWidth, options_.screenHeight));
  if (!options_.traceFile.empty()) {
    *error = RefuseTracePath(options_.traceFile, options_.inputFile, options_.dataDir);
    if (!error->empty()) return false;
  }
  if (!options_.inputFile.empty()) {
    std::string readError;
    auto text = ReadRegularFile(options_.inputFile, kMaxInputScriptBytes, &readError);
    if (!text) {
      *error = "cannot read input script: " + readError;
      return false;
    }
    InputScriptResult parsed = ParseInputScript(*text);
    if (!parsed.ok()) {
      *error = options_.inputFile + ": " + parsed.error;
      return false;
    }
    script_ = std::move(parsed.script);
  }
  if (!options_.traceFile.empty() && !Trace::OpenFile(options_.traceFile)) {
    *error = "cannot write trace " + options_.traceFile;
    return false;
  }
  logListener_ = Log::AddListener([](LogLevel level, const std::string& message) {
    Trace::Event("log", {{"level", ToString(level)}, {"message", message}});
  });
  traceListener_ = Trace::AddListener([this](const nlohmann::ordered_json& event) {
    const std::string type = event["type"].get<std::string>();
    ++summary_.eventsByType[type];
    if (type == "state") summary_.states.push_back(event["state"].get<std::string>());
    if (type == "log" && event["level"] == "error") ++summary_.errorLines;
  });
  Time::Reset();
  world_ = std::make_unique<World>();
  return true;
}

void HeadlessHost::FeedInput(int64_t frame) {
  auto it = script_.byFrame.find(frame);
  if (it == script_.byFrame.end()) return;
  PointerInput& input = PointerInput::Of(*world_);
  for (const ScriptedEvent& event : it->second) {
    if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
      input.Queue(*pointer);
    } else if (const auto* typed = std::get_if<ScriptedText>(&event)) {
      input.QueueText(typed->path, typed->text);
    } else {
      input.QueueTap(std::get<ScriptedTap>(event).path);
    }
  }
}

RunSummary HeadlessHost::Run(const std::function<void(World&)>& boot) {
  InstallStopSignals();
  boot(*world_);
  int64_t frame = 1;
  for (; frame <= options_.frames && !PendingStopSignal(); ++frame) {
    FeedInput(frame);
    world_->RunFrame(Time::kHeadlessDeltaTime);
  }
  summary_.frames = frame - 1;
  summary_.stopSignal = PendingStopSignal();
  return summary_;
}

}  // namespace engine

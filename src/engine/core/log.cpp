/*
 * Sends each message to the console logger and then to the listeners. Console switch, listeners
 * and the stack of contexts live in one shared state, created on first use. Write is the single
 * path through which both levels pass, so the context prefix reaches console and listeners alike.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace engine {
namespace {

struct LogState {
  std::map<int, Log::Listener> listeners;
  std::vector<std::string> contexts;  // of the Log::Context objects alive, innermost last
  int nextId = 1;
  bool console = true;
  // spdlog keeps loggers by name and throws on a duplicate, so this state must be created only
  // once.
  std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("sliderun");
  LogState() { logger->set_pattern("[%l] %v"); }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  return level == LogLevel::Error ? "error" : "info";
}

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view raw) {
  LogState& state = State();
  // An error inside a context says where: the innermost context names the file.
  std::string withContext;
  if (level == LogLevel::Error && !state.contexts.empty() &&
      raw.find(state.contexts.back()) == std::string_view::npos) {
    // Inside context "A", the error "no key" becomes "A: no key". `withContext` must outlive
    // `raw`, which now points into it.
    withContext = state.contexts.back() + ": " + std::string(raw);
    raw = withContext;
  }
  const std::string_view message = raw;
  if (state.console) {
    if (level == LogLevel::Error) {
      // The message is passed as an argument, so braces in it are not read as a format.
      state.logger->error("{}", message);
    } else {
      state.logger->info("{}", message);
    }
  }
  const std::string text(message);
  // Copy so a listener may remove itself while being called.
  auto listeners = state.listeners;
  // A listener removed by another during this loop still gets the current line.
  for (auto& [id, listener] : listeners) listener(level, text);
}

Log::Context::Context(std::string where) {
  State().contexts.push_back(std::move(where));
}

Log::Context::~Context() {
  // Drops the newest entry whichever object ends, so contexts must end in reverse order of
  // creation.
  State().contexts.pop_back();
}

int Log::AddListener(Listener listener) {
  LogState& state = State();
  const int id = state.nextId++;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  State().listeners.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
  State().console = enabled;
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, const std::string& message) {
        lines_.push_back({level, message});
      })) {}

LogCapture::~LogCapture() {
  Log::RemoveListener(id_);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const Line& line : lines_) {
    if (line.level == level && line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace engine

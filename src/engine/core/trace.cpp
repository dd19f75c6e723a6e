#include "engine/core/trace.h"

#include <cstdio>
#include <map>

#include "engine/core/time.h"

namespace engine {
namespace {

struct TraceState {
  std::FILE* file = nullptr;
  std::map<int, Trace::Listener> listeners;
  int nextId = 1;
  ~TraceState() {
    if (file) std::fclose(file);
  }
};

TraceState& State() {
  static TraceState state;
  return state;
}

}  // namespace

bool Trace::OpenFile(const std::string& path) {
  Close();
  State().file = std::fopen(path.c_str(), "wb");
  return State().file != nullptr;
}

void Trace::Close() {
  TraceState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

bool Trace::enabled() {
  return State().file || !State().listeners.empty();
}

void Trace::Event(std::string_view type, nlohmann::ordered_json fields) {
  TraceState& s = State();
  if (!s.file && s.listeners.empty()) return;
  nlohmann::ordered_json event;
  event["frame"] = Time::frameCount();
  event["type"] = std::string(type);
  for (auto& [key, value] : fields.items()) event[key] = value;
  if (s.file) {
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(line.c_str(), s.file);
    std::fputc('\n', s.file);
  }
  auto listeners = s.listeners;
  for (auto& [id, listener] : listeners) listener(event);
}

int Trace::AddListener(Listener listener) {
  TraceState& s = State();
  s.listeners.emplace(s.nextId, std::move(listener));
  return s.nextId++;
}

void Trace::RemoveListener(int id) {
  State().listeners.erase(id);
}

TraceCapture::TraceCapture()
    : id_(Trace::AddListener([this](const nlohmann::ordered_json& e) { events_.push_back(e); })) {}

TraceCapture::~TraceCapture() {
  Trace::RemoveListener(id_);
}

std::vector<nlohmann::ordered_json> TraceCapture::OfType(std::string_view type) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& e : events_) {
    if (e["type"] == type) out.push_back(e);
  }
  return out;
}

}  // namespace engine

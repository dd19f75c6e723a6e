#include "engine/core/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct TraceState {
  int fd = -1;
  std::string path;
  off_t written = 0;  // bytes of whole lines in the file
  bool failed = false;
  std::map<int, Trace::Listener> listeners;
  int nextId = 1;
  int64_t frame = 0;  // the frame of the World that last began one
  ~TraceState() {
    if (fd >= 0) ::close(fd);
  }
};

TraceState& State() {
  static TraceState state;
  return state;
}

}  // namespace

bool Trace::OpenFile(const std::string& path) {
  Close();
  TraceState& s = State();
  s.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  s.path = path;
  s.written = 0;
  s.failed = false;
  return s.fd >= 0;
}

void Trace::Close() {
  TraceState& s = State();
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

bool Trace::enabled() {
  return State().fd >= 0 || !State().listeners.empty();
}

bool Trace::writeFailed() {
  return State().failed;
}

// Each line goes out at once with its own write, so whatever ends the process leaves only whole
// lines behind. A line the disk cannot take is cut off again, reported once, and the trace stops;
// the game goes on.
void Trace::WriteLine(const std::string& line) {
  TraceState& s = State();
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(s.fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      if (done > 0 && ::ftruncate(s.fd, s.written) != 0) {
        // Nothing more to do: the file keeps a cut line.
      }
      std::fprintf(stderr, "sliderun: cannot write the trace %s: %s\n", s.path.c_str(),
                   std::strerror(error));
      s.failed = true;
      ::close(s.fd);
      s.fd = -1;
      return;
    }
    done += static_cast<size_t>(n);
  }
  s.written += static_cast<off_t>(line.size());
}

void Trace::Event(std::string_view type) {
  Event(type, nlohmann::ordered_json::object());
}

void Trace::Event(std::string_view type, nlohmann::ordered_json fields) {
  TraceState& s = State();
  if (s.fd < 0 && s.listeners.empty()) return;
  nlohmann::ordered_json event;
  event["frame"] = s.frame;
  event["type"] = std::string(type);
  for (auto& [key, value] : fields.items()) event[key] = value;
  if (s.fd >= 0) {
    WriteLine(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  }
  auto listeners = s.listeners;
  for (auto& [id, listener] : listeners) listener(event);
}

void Trace::SetFrame(int64_t frame) {
  State().frame = frame;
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

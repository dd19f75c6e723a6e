#pragma once
// The game's flight recorder: JSON lines with frame numbers (state changes, sounds, pulses, log
// lines, ...). Written to a file in headless runs; tests and benchmarks read it or listen to it.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace {
 public:
  using Listener = std::function<void(const nlohmann::ordered_json&)>;

  // Starts writing to `path` (replacing it); false when the file cannot be opened.
  static bool OpenFile(const std::string& path);
  static void Close();
  // Records one event: {"frame": N, "type": type, ...fields}.
  static void Event(std::string_view type);
  static void Event(std::string_view type, nlohmann::ordered_json fields);
  // The frame number the events carry: a clock sets its own as it begins a frame or is reset, and
  // a new World sets 0, so the lines of a run carry that run's frames.
  static void SetFrame(int64_t frame);
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Whether anyone records: callers may skip building costly fields.
  static bool enabled();
  // The trace file could not take a line (reported once on stderr; the file is closed).
  static bool writeFailed();

 private:
  static void WriteLine(const std::string& line);
};

// Collects trace events while alive; for tests.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<nlohmann::ordered_json>& events() const { return events_; }
  std::vector<nlohmann::ordered_json> OfType(std::string_view type) const;

 private:
  int id_;
  std::vector<nlohmann::ordered_json> events_;
};

}  // namespace engine

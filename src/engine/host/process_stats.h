#pragma once
// The process's own clock and memory, for the window's start-up and memory figures.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Seconds since the operating system started this process (10 ms resolution); -1 if unknown.
double SecondsSinceProcessStart();
// The most memory the process has held resident so far, in kilobytes; -1 if unknown.
int64_t PeakResidentKilobytes();

// Where a window's start-up time goes: each step's length, from the moments it ended (seconds
// since the process started), for the summary.
class StartupSteps {
 public:
  // The step that ends now.
  void End(const std::string& step) { End(step, SecondsSinceProcessStart()); }
  // The step that ended at `seconds` after the process started.
  void End(const std::string& step, double seconds);
  // The steps from now on go on a line of their own, "`label`: ...": what follows the first
  // presented frame.
  void BeginLine(const std::string& label) { lines_.emplace_back(steps_.size(), label); }
  bool empty() const { return steps_.empty(); }
  // "start-up: window 0.104 s, set-up 0.006 s, ..." in the order they ended.
  std::string ToText() const;

 private:
  std::vector<std::pair<std::string, double>> steps_;  // name, end
  std::vector<std::pair<size_t, std::string>> lines_;  // first step, label
};

// How long a window's frames worked before waiting for their turn (update, draw and swap), by
// the game's phase, for the summary: where the frame budget of 1/30 s goes.
class FrameWorkStats {
 public:
  void Add(const std::string& phase, double seconds) { work_[phase].push_back(seconds); }
  bool empty() const { return work_.empty(); }
  // One line per phase: "frame work, Playing: median 14.2 ms, p90 19.8 ms, max 31.0 ms (612
  // frames)".
  std::string ToText() const;

 private:
  std::map<std::string, std::vector<double>> work_;
};

}  // namespace engine

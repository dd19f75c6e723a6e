/*
 * Reads the process's age and peak memory from Linux's /proc, and formats the timings a host
 * collects as summary text. Step ends are stored as seconds since process start and become lengths
 * only when the text is built, so they must be added in time order.
 */
#include "engine/host/process_stats.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

double SecondsSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  std::getline(in, stat);
  // The command name in parentheses may hold spaces: count fields after its closing one.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  // Counting starts at 3 because pid and name, fields 1 and 2, are already cut off. If the line
  // ends early, startTicks stays 0 and the check below returns -1.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) startTicks = std::stoull(field);
  }
  timespec now{};
  // Field 22 counts ticks since boot, suspended time included, so the clock must be CLOCK_BOOTTIME
  // for the subtraction to hold.
  if (startTicks == 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - startTicks / ticksPerSecond;
}

int64_t PeakResidentKilobytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // The number parse skips the padding before the digits and stops at the unit after them.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  }
  return -1;
}

void StartupSteps::End(const std::string& step, double seconds) {
  steps_.emplace_back(step, seconds);
}

std::string StartupSteps::ToText() const {
  std::string text = "start-up:";
  double previous = 0;
  auto line = lines_.begin();
  for (size_t i = 0; i < steps_.size(); ++i) {
    const bool first = i == 0 || (line != lines_.end() && line->first == i);
    if (i > 0 && first) text += "\n" + (line++)->second + ":";
    char length[32];
    // Ends of 0.104 and 0.110 print as 0.104 s and 0.006 s.
    std::snprintf(length, sizeof length, " %.3f s", steps_[i].second - previous);
    text += (first ? " " : ", ") + steps_[i].first + length;
    previous = steps_[i].second;
  }
  return text + "\n";
}

std::string FrameWorkStats::ToText() const {
  std::string text;
  for (const auto& entry : work_) {
    // A copy to sort, named (the web build's clang 14 cannot capture a structured binding).
    const std::string& phase = entry.first;
    std::vector<double> seconds = entry.second;
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double share) {
      // The index rounds down: with 10 frames, p90 gives 0.9 * 9 = 8.1, so the ninth smallest. Add
      // creates a phase only with a sample, so the list is not empty.
      return seconds[static_cast<size_t>(share * static_cast<double>(seconds.size() - 1))] * 1000;
    };
    char line[160];
    std::snprintf(line, sizeof line,
                  "frame work, %s: median %.1f ms, p90 %.1f ms, max %.1f ms (%zu frames)\n",
                  phase.c_str(), at(0.5), at(0.9), seconds.back() * 1000, seconds.size());
    text += line;
  }
  return text;
}

}  // namespace engine

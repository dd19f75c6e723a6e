#pragma once
// The process's own clock and memory, for the window's start-up and memory figures.
#include <cstdint>

namespace engine {

// Seconds since the operating system started this process (10 ms resolution); -1 if unknown.
double SecondsSinceProcessStart();
// The most memory the process has held resident so far, in kilobytes; -1 if unknown.
int64_t PeakResidentKilobytes();

}  // namespace engine

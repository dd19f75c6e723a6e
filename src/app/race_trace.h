#pragma once
// The `race` trace event: how a race ended, written once it reaches its goal with every place
// settled, so long autoplay runs can tell courses, fields, times and places apart from the trace.
#include <cstdint>

// `framesPlaying`: frames from the start signal to the goal (30 a second).
void TraceRaceGoal(int64_t framesPlaying);

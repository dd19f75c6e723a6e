#include "engine/host/step_schedule.h"

#include <algorithm>
#include <cmath>

namespace engine {

StepSchedule::StepSchedule(double stepSeconds, double earlySeconds, int maxStepsPerDraw)
    : step_(stepSeconds), early_(earlySeconds), cap_(std::max(1, maxStepsPerDraw)) {}

int StepSchedule::Due(double now) {
  if (!started_) {
    started_ = true;
    next_ = now + step_;
    return 1;
  }
  const double late = now + early_ - next_;
  if (late < 0) return 0;
  const double due = 1 + std::floor(late / step_);
  if (due > cap_) {
    // Too far behind: these steps run, the rest of the backlog is forgotten.
    next_ = now + step_;
    return cap_;
  }
  next_ += due * step_;
  return static_cast<int>(due);
}

}  // namespace engine

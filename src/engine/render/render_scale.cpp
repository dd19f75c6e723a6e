#include "engine/render/render_scale.h"

#include <algorithm>

namespace engine {

int RenderScaleGovernor::Update(int step, double workSeconds) {
  step = std::clamp(step, 0, kLowest);
  if (workSeconds <= 0 || workSeconds > kPause) return step;
  work_[next_] = static_cast<float>(workSeconds);
  next_ = (next_ + 1) % work_.size();
  count_ = std::min(count_ + 1, work_.size());
  // Half of the last two seconds over budget: the frames cannot keep the pace at this step.
  if (count_ >= kLowerFrames && step < kLowest && Quantile(kLowerFrames, 0.5) > kBudget) {
    Forget();  // the next step waits for two seconds of frames at the new one
    return step + 1;
  }
  // Nine frames in ten of the last three seconds would fit one step up, by the ladder's costs.
  if (count_ >= kRaiseFrames && step > 0) {
    const double growth = kQualityLadder[step - 1].cost / kQualityLadder[step].cost;
    if (Quantile(kRaiseFrames, 0.9) * growth < kBudget * kHeadroom) {
      Forget();
      return step - 1;
    }
  }
  return step;
}

double RenderScaleGovernor::Quantile(size_t frames, double part) const {
  std::array<float, kRaiseFrames> latest{};
  const size_t n = std::min(frames, count_);
  for (size_t i = 0; i < n; ++i) latest[i] = work_[(next_ + work_.size() - 1 - i) % work_.size()];
  const size_t k = std::min(n - 1, static_cast<size_t>(part * static_cast<double>(n)));
  std::nth_element(latest.begin(), latest.begin() + static_cast<std::ptrdiff_t>(k),
                   latest.begin() + static_cast<std::ptrdiff_t>(n));
  return latest[k];
}

double RenderScaleGovernor::MedianWork() const {
  return count_ == 0 ? 0 : Quantile(count_, 0.5);
}

}  // namespace engine

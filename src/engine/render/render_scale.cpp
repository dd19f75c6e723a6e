#include "engine/render/render_scale.h"

#include <algorithm>

namespace engine {

float RenderScaleGovernor::Update(float scale, double workSeconds) {
  if (workSeconds <= 0 || workSeconds > kPause) return scale;
  work_[next_] = static_cast<float>(workSeconds);
  next_ = (next_ + 1) % work_.size();
  count_ = std::min(count_ + 1, work_.size());
  // Half of the last two seconds over budget: the frames cannot keep the pace at this scale.
  if (count_ >= kLowerFrames && scale > kMinScale && Quantile(kLowerFrames, 0.5) > kBudget) {
    Forget();  // the next step waits for a second of frames at the new scale
    return std::max(kMinScale, scale - kStep);
  }
  // Nine frames in ten of the last three seconds with room to spare: one step up still fits.
  if (count_ >= kRaiseFrames && scale < 1 && Quantile(kRaiseFrames, 0.9) < kRoomy) {
    Forget();
    return std::min(1.0f, scale + kStep);
  }
  return scale;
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

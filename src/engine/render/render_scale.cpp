#include "engine/render/render_scale.h"

#include <algorithm>

namespace engine {

float RenderScaleGovernor::Update(float scale, double frameSeconds) {
  if (frameSeconds <= 0 || frameSeconds > 0.5) return scale;
  if (frameSeconds > kSlowFrame) {
    slowTime_ += frameSeconds;
    quickTime_ = 0;
  } else if (frameSeconds < kQuickFrame) {
    quickTime_ += frameSeconds;
    slowTime_ = 0;
  }
  if (slowTime_ >= 1.0 && scale > kMinScale) {
    slowTime_ = 0;
    return std::max(kMinScale, scale - kStep);
  }
  if (quickTime_ >= 3.0 && scale < 1) {
    quickTime_ = 0;
    return std::min(1.0f, scale + kStep);
  }
  return scale;
}

}  // namespace engine

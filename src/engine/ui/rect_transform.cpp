/*
 * Stores an element's placement settings beside the result of its last layout, and converts
 * between its own space and the screen. Setters raise the version only on a real change, while
 * SetLayoutResult leaves it alone, so storing a result does not count as a new input. The
 * conversions read that stored result and are only as current as the last layout.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/ui/ui_settings.h"

namespace engine {

void RectTransform::Configure(const nlohmann::json& settings) {
  using ui_settings::kLayout;
  const SettingsReader read(settings);
  read.Read("anchorMin", anchorMin_, kLayout);
  read.Read("anchorMax", anchorMax_, kLayout);
  read.Read("pivot", pivot_, kLayout);
  read.Read("anchoredPosition", anchoredPosition_, kLayout);
  read.Read("sizeDelta", sizeDelta_, kLayout);
  ++version_;
}

void RectTransform::SetAnchorMin(const Vec2& v) {
  if (anchorMin_ != v) anchorMin_ = v, ++version_;
}
void RectTransform::SetAnchorMax(const Vec2& v) {
  if (anchorMax_ != v) anchorMax_ = v, ++version_;
}
void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}
void RectTransform::SetPivot(const Vec2& v) {
  if (pivot_ != v) pivot_ = v, ++version_;
}
void RectTransform::SetAnchoredPosition(const Vec2& v) {
  if (anchoredPosition_ != v) anchoredPosition_ = v, ++version_;
}
void RectTransform::SetSizeDelta(const Vec2& v) {
  if (sizeDelta_ != v) sizeDelta_ = v, ++version_;
}

void RectTransform::SetLayoutResult(const Rect& rect, const glm::mat3& m, float pixelsPerUnit) {
  rect_ = rect;
  canvasMatrix_ = m;
  pixelsPerUnit_ = pixelsPerUnit;
  laidOut_ = true;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  const Vec2 local[4] = {{rect_.x, rect_.y},
                         {rect_.x, rect_.y + rect_.height},
                         {rect_.x + rect_.width, rect_.y + rect_.height},
                         {rect_.x + rect_.width, rect_.y}};
  std::array<Vec2, 4> out;
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 p = canvasMatrix_ * glm::vec3(local[i], 1.0f);
    // The matrix leads to canvas units, and the scale then to pixels; ScreenToLocal undoes the two
    // in reverse order.
    out[i] = Vec2(p.x, p.y) * pixelsPerUnit_;
  }
  return out;
}

// The upright box around the corners, larger than the element when it is rotated: a 10x10 square
// turned by 45 degrees gives about 14.1 each way.
Rect RectTransform::ScreenRect() const {
  const auto c = ScreenCorners();
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(const Vec2& screen) const {
  // A scale of zero or less counts as 1, which avoids dividing by zero.
  const float ppu = pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 1.0f;
  const glm::vec3 p = glm::inverse(canvasMatrix_) * glm::vec3(screen / ppu, 1.0f);
  return {p.x, p.y};
}

}  // namespace engine

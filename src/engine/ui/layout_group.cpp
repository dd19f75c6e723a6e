/*
 * Computes how much room a group of children wants and where each one goes. PreferredSize combines
 * child or cell sizes with gaps and padding; Arrange aligns the resulting block within the padded
 * rect and passes each cell's top-left corner to Place, which writes the child's driven placement.
 * Y points up, so moving down a column or to the next grid row subtracts. The linear Arrange needs
 * one size per child, in the children's order.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_settings.h"

namespace engine {
namespace {

// Places a child's pivot for a cell whose top-left corner is `topLeft` (rect space).
void Place(RectTransform* child, const Vec2& topLeft, const Vec2& size) {
  auto& d = child->driven();
  d.active = true;
  d.size = size;
  // Pivot y is measured from the bottom but the corner is the top, hence 1 - y: corner (10, 50),
  // size (20, 10) and pivot (0.5, 0.5) give (20, 45).
  d.position = {topLeft.x + child->pivot().x * size.x, topLeft.y - (1 - child->pivot().y) * size.y};
}

}  // namespace

void LayoutGroup::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("padding", padding_, ui_settings::kLayout);
  read.Read("childAlignment", childAlignment_, ui_settings::kAnchors);
  ++version_;
}

void LinearLayoutGroup::Configure(const nlohmann::json& settings) {
  LayoutGroup::Configure(settings);
  const SettingsReader read(settings);
  read.Read("spacing", spacing_, ui_settings::kLayout);
  read.Read("childControlWidth", controlWidth_);
  read.Read("childControlHeight", controlHeight_);
}

Vec2 LinearLayoutGroup::PreferredSize(const std::vector<Vec2>& sizes) const {
  // Indices into Vec2, 0 for x and 1 for y, so the same code serves rows and columns: sizes add up
  // along main, and the largest counts along cross.
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  Vec2 size{0};
  for (const Vec2& s : sizes) {
    size[main] += s[main];
    size[cross] = std::max(size[cross], s[cross]);
  }
  // Gaps lie only between children: three of 40 with spacing 8 take 136. The test also keeps
  // size() - 1 from wrapping around for an empty list.
  if (sizes.size() > 1) size[main] += spacing_ * (sizes.size() - 1);
  // Padding is left, right, top, bottom, so its y component belongs to the width and z to the
  // height.
  size.x += padding_.x + padding_.y;
  size.y += padding_.z + padding_.w;
  return size;
}

void LinearLayoutGroup::Arrange(const Rect& rect, const std::vector<RectTransform*>& children,
                                const std::vector<Vec2>& sizes) const {
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  const Vec2 inner{rect.width - padding_.x - padding_.y, rect.height - padding_.z - padding_.w};
  const Vec2 preferred = PreferredSize(sizes);
  const Vec2 content{preferred.x - padding_.x - padding_.y, preferred.y - padding_.z - padding_.w};
  const Vec2 align = AnchorFraction(childAlignment_);
  // Top-left of the inner area; the column or row sits in it by the alignment.
  const Vec2 innerTopLeft{rect.x + padding_.x, rect.y + rect.height - padding_.z};
  float along = 0;
  if (main == 0) {
    // Spare room is shared out by the alignment: inner 300 and content 136 at 0.5 start 82 from
    // the left. Content that is too large makes this negative, and it overflows in the same
    // proportion.
    along = innerTopLeft.x + (inner.x - content.x) * align.x;
  } else {
    along = innerTopLeft.y - (inner.y - content.y) * (1 - align.y);
  }
  const bool controlCross = vertical_ ? controlWidth_ : controlHeight_;
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    Vec2 size = sizes[i];
    // A stretched child fills the inner area across the main axis, so alignment no longer shifts
    // it. The max guards against padding larger than the rect.
    if (controlCross) size[cross] = std::max(inner[cross], 0.0f);
    Vec2 topLeft;
    if (main == 0) {
      topLeft.x = along;
      topLeft.y = innerTopLeft.y - (inner.y - size.y) * (1 - align.y);
      along += size.x + spacing_;
    } else {
      topLeft.y = along;
      topLeft.x = innerTopLeft.x + (inner.x - size.x) * align.x;
      along -= size.y + spacing_;
    }
    Place(c, topLeft, size);
  }
}

void GridLayoutGroup::Configure(const nlohmann::json& settings) {
  LayoutGroup::Configure(settings);
  const SettingsReader read(settings);
  read.Read("cellSize", cellSize_, ui_settings::kLayout);
  read.Read("spacing", spacing_, ui_settings::kLayout);
  read.Read("constraint", constraint_,
            {{"flexible", Constraint::Flexible},
             {"fixedColumnCount", Constraint::FixedColumnCount},
             {"fixedRowCount", Constraint::FixedRowCount}});
  read.Read("constraintCount", constraintCount_, AtLeast(1));
}

int GridLayoutGroup::Columns(size_t count, float width) const {
  // At least 1, which keeps the clamp's bounds in order when there are no children.
  const int n = static_cast<int>(std::max<size_t>(count, 1));
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      return constraintCount_;
    case Constraint::FixedRowCount:
      // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      return std::max(1, (n + constraintCount_ - 1) / constraintCount_);
    case Constraint::Flexible:
      break;
  }
  const float inner = width - padding_.x - padding_.y;
  // A row has one gap fewer than cells, so one spacing is added to the width before dividing:
  // inner 500, cells of 150 and spacing 10 give 510 / 160, thus 3 columns. A rect too narrow for a
  // single cell still gets one.
  const int fit = static_cast<int>(std::floor((inner + spacing_.x) / (cellSize_.x + spacing_.x)));
  return std::clamp(fit, 1, n);
}

Vec2 GridLayoutGroup::PreferredSize(const std::vector<Vec2>& sizes) const {
  const size_t n = sizes.size();
  // Without a width to fill, a flexible grid is one row; a fixed count decides the shape.
  const int cols = constraint_ == Constraint::Flexible ? static_cast<int>(std::max<size_t>(n, 1))
                                                       : Columns(n, 0);
  const int rows = static_cast<int>((n + cols - 1) / cols);
  Vec2 size{cols * cellSize_.x + std::max(cols - 1, 0) * spacing_.x,
            rows * cellSize_.y + std::max(rows - 1, 0) * spacing_.y};
  // A fixed column count would otherwise claim its width even without children; only the padding
  // should remain.
  if (n == 0) size = Vec2(0);
  return size + Vec2(padding_.x + padding_.y, padding_.z + padding_.w);
}

void GridLayoutGroup::Arrange(const Rect& rect, const std::vector<RectTransform*>& children,
                              const std::vector<Vec2>&) const {
  const size_t n = children.size();
  if (n == 0) return;
  // Never more columns than children, so two children under a fixed count of 3 are aligned as a
  // block of two.
  const int cols = std::min<int>(Columns(n, rect.width), static_cast<int>(n));
  const int rows = static_cast<int>((n + cols - 1) / cols);
  const Vec2 block{cols * cellSize_.x + (cols - 1) * spacing_.x,
                   rows * cellSize_.y + (rows - 1) * spacing_.y};
  const Vec2 inner{rect.width - padding_.x - padding_.y, rect.height - padding_.z - padding_.w};
  const Vec2 align = AnchorFraction(childAlignment_);
  const Vec2 origin{rect.x + padding_.x + (inner.x - block.x) * align.x,
                    rect.y + rect.height - padding_.z - (inner.y - block.y) * (1 - align.y)};
  for (size_t i = 0; i < n; ++i) {
    // Fills row by row: with 3 columns, index 4 lands in column 1 of row 1.
    const int col = static_cast<int>(i % cols), row = static_cast<int>(i / cols);
    const Vec2 topLeft{origin.x + col * (cellSize_.x + spacing_.x),
                       origin.y - row * (cellSize_.y + spacing_.y)};
    Place(children[i], topLeft, cellSize_);
  }
}

void ContentSizeFitter::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("horizontalFit", horizontal_, {{"unconstrained", false}, {"preferred", true}});
  read.Read("verticalFit", vertical_, {{"unconstrained", false}, {"preferred", true}});
}

}  // namespace engine

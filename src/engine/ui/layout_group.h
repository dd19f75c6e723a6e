#pragma once
// Layout groups place their active children in place of the children's own anchors: in a column
// (VerticalLayoutGroup), a row (HorizontalLayoutGroup) or a grid (GridLayoutGroup), from the top
// left, with padding and spacing; each child keeps its sizeDelta as its size unless the group
// controls it. A ContentSizeFitter on the same object grows the rect to the group's preferred
// size (a scroll list's content).
//
//   {"type": "VerticalLayoutGroup", "padding": [left, right, top, bottom], "spacing": 8,
//    "childAlignment": "upperCenter", "childControlWidth": false, "childControlHeight": false}
//   {"type": "GridLayoutGroup", "padding": [...], "cellSize": [150, 150], "spacing": [10, 10],
//    "constraint": "flexible|fixedColumnCount|fixedRowCount", "constraintCount": 3,
//    "childAlignment": "upperCenter"}
//   {"type": "ContentSizeFitter", "horizontalFit": "unconstrained|preferred",
//    "verticalFit": "unconstrained|preferred"}
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;
  // Padding left, right, top, bottom.
  const Vec4& padding() const { return padding_; }
  TextAnchor childAlignment() const { return childAlignment_; }

  // Preferred size of the group for children of these sizes (reference units).
  virtual Vec2 PreferredSize(const std::vector<Vec2>& sizes) const = 0;
  // Sets every child's driven placement inside `rect` (the group's rect, pivot space); `sizes`
  // are the children's own sizes.
  virtual void Arrange(const Rect& rect, const std::vector<RectTransform*>& children,
                       const std::vector<Vec2>& sizes) const = 0;
  uint64_t version() const { return version_; }

 protected:
  Vec4 padding_{0};
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  uint64_t version_ = 0;
};

class LinearLayoutGroup : public LayoutGroup {
 public:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
  void Configure(const nlohmann::json& settings) override;
  float spacing() const { return spacing_; }
  Vec2 PreferredSize(const std::vector<Vec2>& sizes) const override;
  void Arrange(const Rect& rect, const std::vector<RectTransform*>& children,
               const std::vector<Vec2>& sizes) const override;

 private:
  bool vertical_;
  float spacing_ = 0;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};
class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  void Configure(const nlohmann::json& settings) override;
  Vec2 PreferredSize(const std::vector<Vec2>& sizes) const override;
  void Arrange(const Rect& rect, const std::vector<RectTransform*>& children,
               const std::vector<Vec2>& sizes) const override;
  // Columns for `count` children in a rect `width` wide.
  int Columns(size_t count, float width) const;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

class ContentSizeFitter : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;
  bool fitsWidth() const { return horizontal_; }
  bool fitsHeight() const { return vertical_; }

 private:
  bool horizontal_ = false;
  bool vertical_ = false;
};

// Clips the drawing and the pointer hits of everything below it to its rect.
class RectMask2D : public Component {};

}  // namespace engine

#pragma once
// For a UI element that can be dragged: IsDrag tells whether a drag is in progress. The drag
// events come from a TransformGesture on the same object (or from whoever calls OnBeginDrag and
// OnEndDrag); the optional callbacks run before IsDrag changes.
#include <functional>

#include "engine/core/component.h"

class DragChecker : public engine::Component {
 public:
  void setBeginDragDelegate(std::function<void()> callback) { beginDrag_ = std::move(callback); }
  void setEndDragDelegate(std::function<void()> callback) { endDrag_ = std::move(callback); }
  bool IsDrag() const { return isDrag_; }

  void OnBeginDrag();
  void OnEndDrag();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::function<void()> beginDrag_;
  std::function<void()> endDrag_;
  bool isDrag_ = false;
  int started_ = 0;
  int completed_ = 0;
};

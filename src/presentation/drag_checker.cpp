/*
 * Turns a gesture's start and completion into a drag flag and optional callbacks, listening only
 * between OnEnable and OnDisable.
 */
#include "presentation/drag_checker.h"

#include "engine/core/scene_object.h"
#include "engine/input/transform_gesture.h"

void DragChecker::OnBeginDrag() {
  if (beginDrag_) beginDrag_();
  isDrag_ = true;
}

void DragChecker::OnEndDrag() {
  if (endDrag_) endDrag_();
  isDrag_ = false;
}

void DragChecker::OnEnable() {
  if (auto* g = gameObject().GetComponent<engine::TransformGesture>()) {
    started_ = g->TransformStarted.Subscribe([this](const engine::Vec2&) { OnBeginDrag(); });
    completed_ = g->TransformCompleted.Subscribe([this](const engine::Vec2&) { OnEndDrag(); });
  }
}

void DragChecker::OnDisable() {
  if (auto* g = gameObject().GetComponent<engine::TransformGesture>()) {
    g->TransformStarted.Unsubscribe(started_);
    g->TransformCompleted.Unsubscribe(completed_);
  }
  // Zero is the fields' initial value; resetting them keeps ids of ended subscriptions from being
  // passed to Unsubscribe again.
  started_ = completed_ = 0;
}

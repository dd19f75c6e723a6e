/*
 * Turns one pointer's down, move and up calls into a drag, with started_ deciding whether a move
 * begins the drag or continues it.
 */
#include "engine/input/transform_gesture.h"

#include <glm/geometric.hpp>

namespace engine {

void TransformGesture::OnPointerDown(const Vec2& position) {
  downPosition_ = position;
  lastPosition_ = position;
  started_ = false;
}

void TransformGesture::OnPointerMove(const Vec2& position) {
  if (!started_) {
    if (glm::length(position - downPosition_) <= kDragSlop) return;
    started_ = true;
    // The starting position counts as reported, so a repeat of it raises no Transformed.
    lastPosition_ = position;
    TransformStarted.Invoke(position);
    return;
  }
  if (position == lastPosition_) return;
  lastPosition_ = position;
  Transformed.Invoke(position);
}

void TransformGesture::OnPointerUp(const Vec2& position) {
  if (!started_) return;
  started_ = false;
  lastPosition_ = position;
  TransformCompleted.Invoke(position);
}

}  // namespace engine

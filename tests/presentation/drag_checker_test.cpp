/*
 * Sends one pointer drag through the world's frames to a DragChecker and records what IsDrag says
 * inside each callback, which shows whether the flag changes before or after the callback runs.
 */
#include "presentation/drag_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "engine/input/transform_gesture.h"
#include "util/game_context.h"

namespace {

TEST(DragChecker, CallbacksRunBeforeTheFlagChanges) {
  GameContext::clock().Reset();
  engine::World world;
  engine::SceneObject* handle = world.CreateObject("Handle");
  handle->AddComponent<engine::TransformGesture>();
  auto* checker = handle->AddComponent<DragChecker>();
  std::vector<std::string> journal;
  // The flag is read while the callback runs, so "begin:idle" proves that it had not been set yet.
  checker->setBeginDragDelegate(
      [&] { journal.push_back(checker->IsDrag() ? "begin:dragging" : "begin:idle"); });
  checker->setEndDragDelegate(
      [&] { journal.push_back(checker->IsDrag() ? "end:dragging" : "end:idle"); });
  EXPECT_FALSE(checker->IsDrag());

  auto& input = engine::PointerInput::Of(world);
  input.Queue({engine::PointerPhase::Down, {0, 0}});
  // The press and the move of 40 are handled in the same frame, which is enough to begin the drag.
  input.Queue({engine::PointerPhase::Move, {0, 40}});
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_TRUE(checker->IsDrag());
  input.Queue({engine::PointerPhase::Up, {0, 40}});
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_FALSE(checker->IsDrag());
  EXPECT_EQ(journal, (std::vector<std::string>{"begin:idle", "end:dragging"}));

  // Without callbacks the flag still follows the drag.
  checker->setBeginDragDelegate(nullptr);
  // Called directly, without pointer input; the cleared callback must be skipped.
  checker->OnBeginDrag();
  EXPECT_TRUE(checker->IsDrag());
}

}  // namespace

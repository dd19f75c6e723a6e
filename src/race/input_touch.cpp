/*
 * Derives a touch phase from the pointer's press, release and down flags; the position and delta
 * calls build on that phase. The mode is decided on first use, so readers go through Decided()
 * first. In mouse mode the remembered position carries over from one getDeltaPos call to the next.
 */
#include "race/input_touch.h"

#include "engine/input/pointer_input.h"
#include "engine/platform/platform.h"
#include "util/game_context.h"

namespace {

struct InputTouchState {
  bool decided = false;
  bool touchMode = false;
  engine::Vec2 mousePosition{0};  // remembered at the press and at each getDeltaPos
};

// A part of the game context: a new run decides the mode again.
InputTouchState& State() {
  return GameContext::Part<InputTouchState>();
}

InputTouchState& Decided() {
  if (!State().decided) InputTouch::Setup();
  return State();
}

engine::Vec3 ToVec3(const engine::Vec2& v) {
  return {v.x, v.y, 0};
}

InputTouch::TouchPhase TouchModePhase(const engine::PointerInput& input) {
  using Phase = InputTouch::TouchPhase;
  // Tested first, so a press and release within one frame reports Began, not Ended.
  if (input.pressedThisFrame()) return Phase::Began;
  if (input.releasedThisFrame() && !input.isDown()) return Phase::Ended;
  if (!input.isDown()) return Phase::None;
  return input.deltaThisFrame() != engine::Vec2(0) ? Phase::Moved : Phase::Stationary;
}

}  // namespace

void InputTouch::Setup() {
  const std::string& os = engine::Platform::Get().device.operatingSystem;
  // Written through State(), because Decided() would call Setup again while the flag is still
  // false.
  State() = InputTouchState{};
  State().decided = true;
  State().touchMode = os == "Android" || os == "iOS";
}

bool InputTouch::isTouchMode() {
  return Decided().touchMode;
}

InputTouch::TouchPhase InputTouch::getTouchPhase(const engine::PointerInput& input) {
  InputTouchState& state = Decided();
  if (state.touchMode) return TouchModePhase(input);
  if (input.pressedThisFrame()) {
    // Stored only if the phase is asked for in the press frame; otherwise the next delta starts
    // from an older position.
    state.mousePosition = input.position();
    return TouchPhase::Began;
  }
  // A held button counts as Moved even when still; Stationary comes from touch mode alone.
  if (input.isDown()) return TouchPhase::Moved;
  if (input.releasedThisFrame()) return TouchPhase::Ended;
  return TouchPhase::None;
}

bool InputTouch::isTouch(const engine::PointerInput& input) {
  const TouchPhase phase = getTouchPhase(input);
  return phase == TouchPhase::Began || phase == TouchPhase::Moved ||
         phase == TouchPhase::Stationary;
}

engine::Vec3 InputTouch::getTouchPos(const engine::PointerInput& input) {
  if (getTouchPhase(input) == TouchPhase::None) return {0, 0, 0};
  return ToVec3(input.position());
}

engine::Vec3 InputTouch::getDeltaPos(const engine::PointerInput& input) {
  const TouchPhase phase = getTouchPhase(input);
  if (phase == TouchPhase::None) return {0, 0, 0};
  if (Decided().touchMode) return ToVec3(input.deltaThisFrame());
  engine::Vec2& remembered = State().mousePosition;
  const engine::Vec2 delta = input.position() - remembered;
  // Each call uses up the movement: from x 100 to 130 gives 30, and a second call in the same
  // frame gives 0.
  remembered = input.position();
  return ToVec3(delta);
}

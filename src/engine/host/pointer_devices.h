#pragma once
// The desktop's devices as the one finger of a phone. Mouse (left button) and touch press,
// drag and lift it where they are; Space or Enter held puts it down at the screen centre and
// the arrow keys push it from there, like a thumb on the virtual stick; a game controller's
// button A holds it and its left stick moves it from the centre. Whichever device put the finger
// down owns it until it lifts: the others are ignored meanwhile (a pad's drive is not spoiled by
// a mouse nudged on the desk).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/pointer_input.h"

namespace engine {

class PointerDevices {
 public:
  enum class Owner { None, Touch, Keyboard, Pad };
  enum class Arrow { Left, Right, Up, Down };

  // The game's screen in pixels (the window's drawable size); never below 1 x 1.
  void SetScreen(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // Mouse or touch, in window pixels with the origin top-left as the window system gives them
  // (`windowWidth` x `windowHeight` is the window's size in those units).
  void TouchDown(float x, float y, int windowWidth, int windowHeight);
  void TouchMove(float x, float y, int windowWidth, int windowHeight);
  void TouchUp(float x, float y, int windowWidth, int windowHeight);

  void HoldKey(bool down);  // Space or Enter (either held counts)
  void ArrowKey(Arrow arrow, bool down);
  void PadButton(bool down);  // button A
  // The left stick, each axis -1..1, y downwards as pads report it.
  void PadStick(float x, float y);
  // The window lost the focus or the pad went away: a finger still down lifts where it is.
  void Release();

  // The events since the last call, in order.
  std::vector<PointerEvent> TakeEvents();
  Owner owner() const { return owner_; }
  // How far the keyboard and pad push the finger from the centre at full tilt, in pixels.
  float thumbReach() const;

 private:
  Vec2 ToScreen(float x, float y, int windowWidth, int windowHeight) const;
  Vec2 KeyboardPosition() const;
  Vec2 PadPosition() const;
  void Press(Owner owner, Vec2 at);
  void MoveTo(Owner owner, Vec2 at);
  void Lift(Owner owner, Vec2 at);

  int width_ = 640;
  int height_ = 1136;
  Owner owner_ = Owner::None;
  Vec2 position_{0};
  int holdKeys_ = 0;  // Space and Enter may both be held
  bool arrows_[4] = {false, false, false, false};
  Vec2 stick_{0};
  bool padHeld_ = false;
  std::vector<PointerEvent> events_;
};

}  // namespace engine

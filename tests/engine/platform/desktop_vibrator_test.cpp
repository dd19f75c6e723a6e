// Real rumble on a virtual SDL game controller that notes what the driver asks of it.
#include "engine/platform/desktop_vibrator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RumbleCall {
  Uint16 low, high;
  Uint64 atMs;  // SDL's own clock, in which it times the rumble
};

int SDLCALL NoteRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<std::vector<RumbleCall>*>(userdata)->push_back({low, high, SDL_GetTicks64()});
  return 0;
}

int AttachPad(std::vector<RumbleCall>& calls) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  desc.userdata = &calls;
  desc.Rumble = NoteRumble;
  return SDL_JoystickAttachVirtualEx(&desc);
}

// A pad plugged in after the vibrator was made takes the next pulse; an empty pulse rumbles
// nothing; the rumble stops when SDL, updating its joysticks, sees the pulse's length run out.
TEST(DesktopVibratorTest, APadPluggedInLaterRumblesForThePulsesLength) {
  engine::DesktopVibrator vibrator;
  vibrator.Vibrate(3);  // no pad yet: nothing to rumble, nothing breaks
  std::vector<RumbleCall> calls;
  const int index = AttachPad(calls);
  ASSERT_GE(index, 0) << SDL_GetError();

  vibrator.Vibrate(0);
  EXPECT_TRUE(calls.empty()) << "an empty pulse rumbled";
  vibrator.Vibrate(3);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GT(calls[0].low, 0);
  EXPECT_GT(calls[0].high, 0);
  // Waits for the stop, SDL's own event; the bound only keeps a pad that never stops from
  // hanging the test.
  while (calls.size() < 2 && SDL_GetTicks64() < calls[0].atMs + 60000) {
    SDL_Delay(1);
    SDL_JoystickUpdate();
  }
  ASSERT_EQ(calls.size(), 2u) << "the rumble never stopped";
  EXPECT_EQ(calls[1].low, 0);
  EXPECT_EQ(calls[1].high, 0);
  EXPECT_GE(calls[1].atMs - calls[0].atMs, 3u) << "stopped before its length";

  SDL_JoystickDetachVirtual(index);
  vibrator.Vibrate(3);  // the pad is gone: nothing to rumble, nothing breaks
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace

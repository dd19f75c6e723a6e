// Real rumble on a virtual SDL game controller that notes what the driver asks of it.
#include "engine/platform/desktop_vibrator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct RumbleCall {
  Uint16 low, high;
  Clock::time_point at;
};

int SDLCALL NoteRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<std::vector<RumbleCall>*>(userdata)->push_back({low, high, Clock::now()});
  return 0;
}

TEST(DesktopVibratorTest, APulseRumblesAVirtualControllerForItsLength) {
  engine::DesktopVibrator vibrator;
  std::vector<RumbleCall> calls;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  desc.userdata = &calls;
  desc.Rumble = NoteRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();

  vibrator.Vibrate(3);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GT(calls[0].low, 0);
  EXPECT_GT(calls[0].high, 0);
  // SDL stops the rumble when it updates its joysticks after the length has passed.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
  while (calls.size() < 2 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    SDL_JoystickUpdate();
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].low, 0);
  EXPECT_EQ(calls[1].high, 0);
  const auto length =
      std::chrono::duration_cast<std::chrono::microseconds>(calls[1].at - calls[0].at).count();
  EXPECT_GE(length, 2000) << "SDL counts whole milliseconds";
  EXPECT_LT(length, 500000);

  SDL_JoystickDetachVirtual(index);
  vibrator.Vibrate(3);  // the pad is gone: nothing to rumble, nothing breaks
  EXPECT_EQ(calls.size(), 2u);
}

TEST(DesktopVibratorTest, NoControllerNoHapticMeansNothingHappens) {
  engine::DesktopVibrator vibrator;
  vibrator.Vibrate(3);
  vibrator.Vibrate(0);
  vibrator.PlaySystemSound(1519);
  SUCCEED();
}

}  // namespace

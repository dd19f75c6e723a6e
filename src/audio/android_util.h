#pragma once
// The vibrator hook of the Android build: one vibration of the given length, here through the
// platform's vibrator (controller rumble on the desktop).
#include <cstdint>

class AndroidUtil {
 public:
  static void Vibrate(int64_t milliseconds);
};

#pragma once
// The system-sound hook of the iPhone build; elsewhere the platform's vibrator decides (the
// desktop ignores it).
class IOSUtil {
 public:
  static void PlaySystemSound(int soundId);
};

#pragma once
// The phone's vibrator and system-sound hooks. On the desktop pulses become controller rumble.
#include <cstdint>
#include <vector>

namespace engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
  virtual void PlaySystemSound(int soundId) = 0;
};

// Notes every pulse, for headless runs and tests.
class RecordingVibrator : public Vibrator {
 public:
  void Vibrate(int64_t milliseconds) override { pulses.push_back(milliseconds); }
  void PlaySystemSound(int soundId) override { systemSounds.push_back(soundId); }
  std::vector<int64_t> pulses;
  std::vector<int> systemSounds;
};

}  // namespace engine

#pragma once
// Pulses on the desktop: a rumble of the pulse's length on every connected game controller and
// on every haptic device SDL offers; nothing when there is none. Devices plugged in later are
// picked up at the next pulse. SDL ends a controller's rumble only when it next updates its
// joysticks (SDL's event polling does), so a pulse lasts its length only where SDL events are
// polled every frame.
#include <SDL.h>

#include <map>
#include <vector>

#include "engine/platform/vibrator.h"

namespace engine {

class DesktopVibrator : public Vibrator {
 public:
  DesktopVibrator();
  ~DesktopVibrator() override;
  DesktopVibrator(const DesktopVibrator&) = delete;
  DesktopVibrator& operator=(const DesktopVibrator&) = delete;

  void Vibrate(int64_t milliseconds) override;
  // The phone's system sounds have no desktop counterpart.
  void PlaySystemSound(int soundId) override {}

 private:
  void OpenNewControllers();
  void OpenNewHaptics();

  bool controllersReady_ = false;
  bool hapticsReady_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::vector<SDL_Haptic*> haptics_;
};

}  // namespace engine

/*
 * Sends each pulse at full strength to the controllers and haptic devices SDL can open. Device
 * lists are refreshed at the start of a pulse, and handles stay open between pulses. The two SDL
 * subsystems are independent, so one failing to start leaves the other working.
 */
#include "engine/platform/desktop_vibrator.h"

#include <algorithm>

namespace engine {
namespace {

constexpr Uint16 kFullRumble = 0xFFFF;

}  // namespace

DesktopVibrator::DesktopVibrator()
    : controllersReady_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0),
      hapticsReady_(SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {}

DesktopVibrator::~DesktopVibrator() {
  // Handles must be closed before their subsystem shuts down, and only subsystems that started are
  // quit, because SDL counts its users.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  for (SDL_Haptic* haptic : haptics_) SDL_HapticClose(haptic);
  if (hapticsReady_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopVibrator::OpenNewControllers() {
  // Unplugged controllers go first; erase returns the next iterator, so the loop advances only
  // when it keeps one.
  for (auto it = controllers_.begin(); it != controllers_.end();) {
    if (SDL_GameControllerGetAttached(it->second)) {
      ++it;
    } else {
      SDL_GameControllerClose(it->second);
      it = controllers_.erase(it);
    }
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The index `i` shifts as devices come and go, while the instance id stays with a connected
    // device and so serves as the key.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (controllers_.count(id)) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(i)) controllers_[id] = controller;
  }
}

void DesktopVibrator::OpenNewHaptics() {
  const int count = SDL_NumHaptics();
  for (int i = 0; i < count; ++i) {
    // Skips devices already in `haptics_`, which would otherwise be added twice.
    if (SDL_HapticOpened(i)) continue;
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticRumbleInit(haptic) == 0) {
      haptics_.push_back(haptic);
    } else {
      SDL_HapticClose(haptic);
    }
  }
}

void DesktopVibrator::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  constexpr int64_t kLongestRumble = 0xFFFF;  // SDL caps a rumble there anyway
  // Limits before narrowing: 70000 ms becomes 65535.
  const auto length = static_cast<Uint32>(std::min(milliseconds, kLongestRumble));
  if (controllersReady_) {
    OpenNewControllers();
    for (auto& [id, controller] : controllers_) {
      SDL_GameControllerRumble(controller, kFullRumble, kFullRumble, length);
    }
  }
  if (hapticsReady_) {
    OpenNewHaptics();
    for (SDL_Haptic* haptic : haptics_) SDL_HapticRumblePlay(haptic, 1.0f, length);
  }
}

}  // namespace engine

/*
 * Turns game events into one or three short pulses. Each pulse goes through SmallVib, which reads
 * the vibration switch and then calls both platform helpers. Delayed pulses wait in the
 * TimerDelegateManager and depend on Update being called.
 */
#include "audio/vibrate_util.h"

#include "audio/android_util.h"
#include "audio/ios_util.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"
#include "util/timer_delegate_manager.h"

TimerDelegateManager& VibrateUtil::timerDelegateManager() {
  return GameContext::Part<TimerDelegateManager>();
}

void VibrateUtil::SmallVib() {
  if (!ModelManager::UserDataModel().GetVibOn()) return;
  IOSUtil::PlaySystemSound(SYSTEM_SOUND_ID);
  AndroidUtil::Vibrate(VIBRATE_MILLISECONDS);
}

// The delayed pulses are queued even when the switch is off, so turning it on in time lets them
// through.
void VibrateUtil::ThreePulses() {
  SmallVib();
  // Each delayed pulse checks the switch when it fires.
  auto pulse = [] {
    SmallVib();
    return false;
  };
  // Both delays count from now, not from each other: pulses come at 0, 0.3 and 0.6 seconds.
  timerDelegateManager().AddDelegate(SECOND_PULSE_DELAY, pulse);
  timerDelegateManager().AddDelegate(THIRD_PULSE_DELAY, pulse);
}

void VibrateUtil::UITap() {
  SmallVib();
}
void VibrateUtil::CPUMatching() {
  SmallVib();
}
void VibrateUtil::DamagePlayer() {
  SmallVib();
}
void VibrateUtil::FallingPlayer() {
  ThreePulses();
}
void VibrateUtil::LandingPlayer() {
  SmallVib();
}
void VibrateUtil::GetCoinPlayer() {
  SmallVib();
}
void VibrateUtil::PlayerLose() {
  ThreePulses();
}
void VibrateUtil::CPUGoal() {
  SmallVib();
}
void VibrateUtil::Update() {
  timerDelegateManager().update();
}
void VibrateUtil::ChargeFull() {
  SmallVib();
}

#pragma once
// Haptic feedback for game events. Every event ends in the same short pulse, given only while
// the player's vibration switch is on; falls and losses give three pulses 0.3 s apart.
class TimerDelegateManager;

class VibrateUtil {
 public:
  static constexpr int SYSTEM_SOUND_ID = 1519;  // the iPhone's short "peek" tap
  static constexpr int VIBRATE_MILLISECONDS = 3;
  static constexpr float SECOND_PULSE_DELAY = 0.3f;  // seconds after the first
  static constexpr float THIRD_PULSE_DELAY = 0.6f;

  static void SmallVib();
  static void UITap();
  static void CPUMatching();
  static void DamagePlayer();
  static void FallingPlayer();
  static void LandingPlayer();
  static void GetCoinPlayer();
  static void PlayerLose();
  static void CPUGoal();
  // The player's charge gauge has just filled: a slide can be let go now.
  static void ChargeFull();
  // Every frame, from the game scene: runs the delayed pulses that are due.
  static void Update();

  // The delayed pulses of the three-pulse patterns; a part of the game context, so pulses still
  // waiting when a run ends never fire in the next.
  static TimerDelegateManager& timerDelegateManager();

 private:
  static void ThreePulses();
};

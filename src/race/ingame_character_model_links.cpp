// Where a racer meets the rest of the game: the player's finger, sounds and haptic pulses.
#include "audio/se_model.h"
#include "audio/vibrate_util.h"
#include "race/ingame_character_model.h"
#include "race/ingame_touch_model.h"
#include "registry/model_manager.h"

// Copies the touch state into a snapshot. The braces fill TouchInput in declaration order, so
// swapping its two bools there would silently swap touch and flick here.
IngameCharacterModel::TouchInput IngameCharacterModel::CurrentTouch() {
  const IngameTouchModel& touch = ModelManager::IngameTouchModel();
  return {touch.IsTouch, touch.IsFlick, touch.GetStickPower()};
}

void IngameCharacterModel::Play(Sound sound) {
  // Fallback: a Sound added without its own case below would play RUN.
  SeModel::SENumber id = SeModel::SENumber::RUN;
  switch (sound) {
    case Sound::RUN:
      id = SeModel::SENumber::RUN;
      break;
    case Sound::SLIDING:
      id = SeModel::SENumber::SLIDING;
      break;
    case Sound::SLIP:
      id = SeModel::SENumber::SLIP;
      break;
    case Sound::HIT_CHARACTER:
      id = SeModel::SENumber::HIT_CHARACTER;
      break;
    case Sound::HIT_OBJECT:
      id = SeModel::SENumber::HIT_OBJECT;
      break;
    case Sound::ACCEL_BOARD:
      id = SeModel::SENumber::ACCEL_BOARD;
      break;
    case Sound::JUMP:
      id = SeModel::SENumber::JUMP;
      break;
  }
  ModelManager::SeModel().playSE(id);
}

// Static, so it can't tell whose racer this is; callers check IsPlayer first. A pulse without a
// case does nothing.
void IngameCharacterModel::Vibrate(Pulse pulse) {
  switch (pulse) {
    case Pulse::DamagePlayer:
      VibrateUtil::DamagePlayer();
      break;
    // Sent by DropBackOnto once the racer is placed above the course, not when its fall begins.
    case Pulse::FallingPlayer:
      VibrateUtil::FallingPlayer();
      break;
    // Comes once per return, since UpdateRaycastHits clears fallReturn with it.
    case Pulse::LandingPlayer:
      VibrateUtil::LandingPlayer();
      break;
    case Pulse::PlayerLose:
      VibrateUtil::PlayerLose();
      break;
    case Pulse::CPUGoal:
      VibrateUtil::CPUGoal();
      break;
  }
}

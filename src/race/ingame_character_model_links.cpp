// Where a racer meets the rest of the game: the player's finger, sounds, haptic pulses and the
// physics engine's bodies and contacts.
#include "app/model_manager.h"
#include "race/ingame_character_model.h"
#include "race/ingame_touch_model.h"

IngameCharacterModel::TouchInput IngameCharacterModel::CurrentTouch() {
  const IngameTouchModel& touch = ModelManager::IngameTouchModel();
  return {touch.IsTouch, touch.IsFlick, touch.GetStickPower()};
}
void IngameCharacterModel::Play(Sound) {}
void IngameCharacterModel::Vibrate(Pulse) {}

std::optional<RacerBody> ReadRacerBody(const engine::Rigidbody* body) {
  return std::nullopt;
}
IngameCharacterModel* FindRacer(const engine::SceneObject&) {
  return nullptr;
}

void IngameCharacterModel::OnCollisionEnter(engine::Rigidbody&, const engine::Collision&) {}
void IngameCharacterModel::OnCollisionTrigger(engine::Rigidbody&, engine::Collider&) {}

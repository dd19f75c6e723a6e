/*
 * Matches the scene-object name of a racer's trigger overlap against a keyword, then runs the
 * pickup or the return to the course. The collider overloads look up the scene object and pass it
 * on, so each rule is written once. The course view is reached through callbacks, and an unset one
 * is skipped.
 */
#include "race/ingame_stage_model.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "audio/se_model.h"
#include "audio/vibrate_util.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"

namespace {

// Course objects are known by a keyword anywhere in their name, whatever its case.
bool NameHas(const engine::SceneObject& object, const char* keyword) {
  // Only this copy is lowered, so the keyword must come in lower case: "Coin_03" matches "coin"
  // but would not match "Coin".
  std::string name = object.name();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.find(keyword) != std::string::npos;
}

}  // namespace

void IngameStageModel::Startup() {
  if (DelegateStartup) DelegateStartup();
}

void IngameStageModel::CheckCoinCollider(IngameCharacterModel& racer,
                                         const engine::SceneObject& other) {
  // An NPC answers GetCharacterType() with its own name, such as "NPC0", so it stops here.
  if (racer.GetCharacterType() != "Player" || !NameHas(other, "coin")) return;
  if (DelegateGetCoin) DelegateGetCoin(other);
  ModelManager::SeModel().playSE(SeModel::SENumber::GET_COIN);
  racer.AddCoin(other);
  VibrateUtil::GetCoinPlayer();
}

void IngameStageModel::CheckFallCollider(IngameCharacterModel& racer,
                                         const engine::SceneObject& other) {
  if (NameHas(other, "fall")) racer.ReturnLastFloorPoint();
}

void IngameStageModel::CheckCoinCollider(IngameCharacterModel& racer,
                                         const engine::Collider& other) {
  CheckCoinCollider(racer, other.gameObject());
}

void IngameStageModel::CheckFallCollider(IngameCharacterModel& racer,
                                         const engine::Collider& other) {
  CheckFallCollider(racer, other.gameObject());
}

void IngameStageModel::ClearDelegate() {
  DelegateStartup = nullptr;
  DelegateGetCoin = nullptr;
}

void IngameStageModel::SetActive(bool active) {
  if (DelegateSetActive) DelegateSetActive(active);
}

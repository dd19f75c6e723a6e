/*
 * Works out place, coins and progress from the racers' distances to the goal line. Startup stores
 * the measure and resets the values; each Update then reads the racers afresh.
 */
#include "screens/race_hud_ui_model.h"

#include <algorithm>

#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"

void RaceHudUIModel::Startup(DistanceToGoal toGoal) {
  toGoal_ = std::move(toGoal);
  // Negative means not measured yet; the first Update stores the real starting distance.
  startDistance_ = -1;
  place_ = 1;
  racers_ = 1;
  coins_ = 0;
  progress_ = 0;
}

int RaceHudUIModel::PlaceOf(const IngameCharacterModel& player,
                            const IngameCharacterModel* const* rivals, int rivalCount,
                            const DistanceToGoal& toGoal) {
  // goalIndex counts from 0 and is negative until the racer finishes.
  if (player.goalIndex >= 0) return player.goalIndex + 1;
  const float own = toGoal(player.CurrentPos);
  int ahead = 0;
  for (int i = 0; i < rivalCount; ++i) {
    const IngameCharacterModel& rival = *rivals[i];
    // With the player at 40 and rivals at 30, 55 and finished, two are ahead, so third place. An
    // equal distance does not count as ahead.
    if (rival.goalIndex >= 0 || toGoal(rival.CurrentPos) < own) ++ahead;
  }
  return ahead + 1;
}

void RaceHudUIModel::Update() {
  if (!toGoal_) return;
  const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  const int rivalCount = IngameNPCModel::GetRaceNPCNum();
  // At most four rivals: no allocation in the frame.
  const IngameCharacterModel* rivals[8];
  const int counted = std::min(rivalCount, 8);
  for (int i = 0; i < counted; ++i) rivals[i] = &npcs.GetNPCModel(i);
  place_ = PlaceOf(player, rivals, counted, toGoal_);
  racers_ = counted + 1;
  coins_ = player.GetCoinNum();
  const float left = toGoal_(player.CurrentPos);
  if (startDistance_ < 0) startDistance_ = left;
  if (player.goalIndex >= 0) {
    progress_ = 1;
  } else {
    // From 200 with 50 left this gives 0.75; running back to 220 would give -0.1 and is held at 0.
    progress_ = startDistance_ > 0 ? std::clamp(1 - left / startDistance_, 0.0f, 1.0f) : 0.0f;
  }
}

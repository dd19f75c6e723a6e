/*
 * Keeps the finishing order as a list of racers, where a racer's place is the list's length just
 * before it is added. Touching the goal volume can set off further placements: the player's
 * arrival brings in the remaining computer racers, and the last computer racer's arrival brings in
 * the player. Forced entry skips that chain, so its caller decides the order. Startup has to empty
 * the list between races, since a racer still in it is not placed again.
 */
#include "race/ingame_goal_model.h"

#include <algorithm>

#include "audio/se_model.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"

namespace {

constexpr const char* kGoalColliderName = "GoalCollider";

bool IsPlayer(const IngameCharacterModel& racer) {
  return racer.GetCharacterType() == "Player";
}

}  // namespace

void IngameGoalModel::Startup() {
  GoalModels.clear();
}

bool IngameGoalModel::Contains(const IngameCharacterModel& racer) const {
  return std::find(GoalModels.begin(), GoalModels.end(), &racer) != GoalModels.end();
}

bool IngameGoalModel::IsPlayerGoal() const {
  return std::any_of(GoalModels.begin(), GoalModels.end(),
                     [](const IngameCharacterModel* racer) { return IsPlayer(*racer); });
}

void IngameGoalModel::CheckGoalIn(IngameCharacterModel& racer, const engine::SceneObject& other) {
  if (other.name() != kGoalColliderName || Contains(racer)) return;
  // Read before the push and kept, because the nested calls below lengthen the list. With three
  // computer racers, the third one in keeps 2 and the player gets 3.
  const int place = static_cast<int>(GoalModels.size());
  GoalModels.push_back(&racer);

  if (IsPlayer(racer)) {
    // The race ends with the player: whoever is still running follows in order of distance.
    for (IngameCharacterModel* runner : RunnersByDistance(other.transform().position())) {
      // The player is already in the list, so these nested calls cannot place it again.
      CheckGoalIn(*runner, other);
    }
    OnPlayerGoal();
  }
  // The last computer racer is in before the player: the player is placed last right away.
  IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  const int npcNum = IngameNPCModel::GetRaceNPCNum();
  if (static_cast<int>(GoalModels.size()) >= npcNum && !Contains(player)) {
    CheckGoalIn(player, other);
  }
  racer.ExecGoal(place);
}

void IngameGoalModel::CheckGoalIn(IngameCharacterModel& racer, const engine::Collider& other) {
  CheckGoalIn(racer, other.gameObject());
}

void IngameGoalModel::ForceGoalIn(IngameCharacterModel& racer) {
  if (Contains(racer)) return;
  const int place = static_cast<int>(GoalModels.size());
  GoalModels.push_back(&racer);
  if (IsPlayer(racer)) OnPlayerGoal();
  racer.ExecGoal(place);
}

void IngameGoalModel::GiveUp(IngameCharacterModel& player) {
  if (Contains(player)) return;
  // With three computer racers and one already in, the other two get 1 and 2, then the player 3.
  for (IngameCharacterModel* runner : RunnersByDistance(player.GoalPos)) ForceGoalIn(*runner);
  ForceGoalIn(player);
}

std::vector<IngameCharacterModel*> IngameGoalModel::RunnersByDistance(
    const engine::Vec3& goalPos) const {
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  std::vector<IngameCharacterModel*> runners;
  for (int i = 0; i < IngameNPCModel::GetRaceNPCNum(); ++i) {
    IngameCharacterModel& npc = npcs.GetNPCModel(i);
    if (!Contains(npc)) runners.push_back(&npc);
  }
  // Stable, so equal distances keep index order from one run to the next.
  std::stable_sort(runners.begin(), runners.end(),
                   [&goalPos](const IngameCharacterModel* a, const IngameCharacterModel* b) {
                     // Straight-line distance with height included, not distance along the course.
                     return glm::distance(goalPos, a->CurrentPos) <
                            glm::distance(goalPos, b->CurrentPos);
                   });
  return runners;
}

void IngameGoalModel::OnPlayerGoal() {
  ModelManager::SeModel().playSE(SeModel::SENumber::GOAL);
  // Runs before the player's own ExecGoal, but with the player already in GoalModels.
  if (DelegateGoalPlayer) DelegateGoalPlayer();
}

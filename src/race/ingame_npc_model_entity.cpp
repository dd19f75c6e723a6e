#include "race/ingame_npc_model_entity.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "data/parameter_list_model.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "race/ingame_npc_model.h"
#include "race/racer_raycaster.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "util/game_context.h"

namespace {

// The gap to the player, in course units, inside which an NPC runs its base tuning; beyond it
// the tuning scales over the next 10 units.
constexpr float kRubberBandNear = 10;
constexpr float kRubberBandFar = 20;
// Far enough behind to be put next to the player.
constexpr float kCatchUpGap = 20;
// The leader type heads for the goal while this much nearer to it than the player.
constexpr float kLeadMargin = 5;
constexpr float kFixedGoalMoveTime = 5;

// Where a lagging NPC may land, relative to the player, in order of preference: behind it
// (+X is back along the course), then to either side.
const std::array<engine::Vec3, 9> kCatchUpOffsets = {
    engine::Vec3(5, 0, -2), engine::Vec3(5, 0, 0),  engine::Vec3(5, 0, 2),
    engine::Vec3(0, 0, 5),  engine::Vec3(2, 0, 5),  engine::Vec3(4, 0, 5),
    engine::Vec3(0, 0, -5), engine::Vec3(2, 0, -5), engine::Vec3(4, 0, -5)};
const engine::Vec3 kRayLift(0, 10, 0);
const engine::Vec3 kLandingLift(0, 0.1f, 0);

bool NameHasFloor(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("floor") != std::string::npos;
}

// How strongly an NPC runs, from its gap to the player (positive when behind): 1 near the
// player, growing without bound behind, shrinking below zero ahead.
float RubberBandFactor(float gap) {
  const float span = kRubberBandFar - kRubberBandNear;
  if (gap > kRubberBandNear) return ((std::abs(gap) - kRubberBandNear) / span) * 10;
  if (gap < -kRubberBandNear) return 1 - (std::abs(gap) - kRubberBandNear) / span;
  return 1;
}

}  // namespace

void IngameNPCModelEntity::Startup() {
  IngameCharacterModel::Startup();
  // Four or five seconds of running before each slide.
  CharageTimeMax = static_cast<float>(GameContext::random().Range(4, 6));
  SetupRandomMoveType();
  moveLastTime = 0;
  currentTime = 0;
  targetModel = nullptr;
  nextTime = 1;
  navMeshDir = Vec3(-1, 0, 0);
  SetupBaseTuning();
  isTargetGoal = false;
  isFixedTargetGoal = true;
}

void IngameNPCModelEntity::SetupRandomMoveType() {
  using ID = ParameterListModel::PARAMETER_ID;
  const ParameterListModel& params = ModelManager::ParameterListModel();
  const std::array<int, 4> weights = {
      params.GetIntParam(ID::NPC_AI_RATE_A), params.GetIntParam(ID::NPC_AI_RATE_B),
      params.GetIntParam(ID::NPC_AI_RATE_C), params.GetIntParam(ID::NPC_AI_RATE_D)};
  const int draw = GameContext::random().Range(1, 100);
  int64_t sum = 0;  // weights come from a table: no overflow whatever they are
  for (int i = 0; i < static_cast<int>(weights.size()); ++i) {
    sum += weights[i];
    if (draw <= sum) {
      NPCMoveType = i;
      return;
    }
  }
  // Weights summing below the draw leave last race's type.
}

void IngameNPCModelEntity::SetupBaseTuning() {
  // A lone rival runs a little nearer the player's pace and hits harder.
  const float t = IngameNPCModel::GetRaceNPCNum() < 2 ? 0.0f : 1.0f;
  const float f = engine::Lerp(NPC_SPEED_SCALE_MAX, NPC_SPEED_SCALE_MIN, t);
  NPC_DEFAULT_RUN_POWER = DEFAULT_RUN_POWER * f;
  NPC_DEFAULT_RUNSPEED_MAX = DEFAULT_RUNSPEED_MAX * f;
  NPC_DEFAULT_SLIDING_POWER = DEFAULT_SLIDING_POWER * f;
  NPC_DEFAULT_SLIDING_SPEED_MAX = DEFAULT_SLIDING_SPEED_MAX * f;
  BlowupScale = engine::Lerp(NPC_BLOWUP_POWER_SCALE_MAX, NPC_BLOWUP_POWER_SCALE_MIN, t);
}

void IngameNPCModelEntity::Update() {
  if (!isActive) return;
  const float dt = GameContext::clock().deltaTime();
  UpdateRubberBand();
  // The re-targeting clock stands still while sliding.
  if (SlidingTime <= 0) moveLastTime -= dt;
  UpdateTarget();
  if (ModelManager::IngameModel().IngameState() == IngameModel::State::Goal) SetActive(false);
  if (UpdateFinished(dt)) return;
  IngameCharacterModel::Update();
}

bool IngameNPCModelEntity::IsPowerCharaging() {
  return CharageTime < CharageTimeMax && SlidingInputWaitTime <= 0;
}

void IngameNPCModelEntity::UpdateRubberBand() {
  const float gap = GetGoalLength() - ModelManager::IngamePlayerModel().GetGoalLength();
  // Not clamped: far ahead the caps go to zero or below and the NPC is not pushed at all.
  const float k = RubberBandFactor(gap);
  RUN_POWER = NPC_DEFAULT_RUN_POWER * k;
  RUNSPEED_MAX = NPC_DEFAULT_RUNSPEED_MAX * k;
  SLIDING_POWER = NPC_DEFAULT_SLIDING_POWER * k;
  SLIDING_SPEED_MAX = NPC_DEFAULT_SLIDING_SPEED_MAX * k;
  if (gap > kCatchUpGap) CatchUpJump();
}

void IngameNPCModelEntity::CatchUpJump() {
  RacerRaycaster* raycaster = GetRaycaster();
  if (!raycaster) return;
  const Vec3 playerPos = ModelManager::IngamePlayerModel().CurrentPos;
  for (const Vec3& offset : kCatchUpOffsets) {
    const std::vector<RacerRayHit> hits =
        raycaster->RaycastAll(playerPos + offset + kRayLift, Vec3(0, -1, 0));
    for (const RacerRayHit& hit : hits) {
      if (!NameHasFloor(hit.objectName)) continue;
      // Out of the physics for the move, so nothing is hit on the way.
      SetIsKinematic(true);
      SetActiveCollide(false);
      if (DelegateFixedMove) DelegateFixedMove(hit.point + kLandingLift);
      SetActiveCollide(true);
      SetIsKinematic(false);
      if (DelegateResetNavPath) DelegateResetNavPath();
      return;
    }
  }
  // No floor near the player: stay behind and try again next frame.
}

void IngameNPCModelEntity::UpdateTarget() {
  if (isFixedTargetGoal) {
    MoveTargetPos = GoalPos;
    moveDir = navMeshDir;
    return;
  }
  const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  switch (NPCMoveType) {
    case MOVE_TYPE_WANDERER:
      // The bent direction is kept for three seconds, whatever the path does meanwhile.
      if (moveLastTime <= 0) {
        MoveTargetPos = GoalPos;
        const float angle = GameContext::random().Range(-RANDOM_ANGLE_MAX, RANDOM_ANGLE_MAX);
        moveDir = engine::Yaw(angle) * navMeshDir;
        moveLastTime = MOVE_MAX_TIME;
      }
      break;
    case MOVE_TYPE_PLAYER_CHASER:
      if (moveLastTime <= 0) {
        MoveTargetPos = player.CurrentPos;
        moveLastTime = MOVE_MAX_TIME;
      }
      moveDir = navMeshDir;
      break;
    case MOVE_TYPE_RANDOM_CHASER:
      if (moveLastTime <= 0) {
        targetModel = DrawOtherRacer();
        MoveTargetPos = targetModel->CurrentPos;
        moveLastTime = MOVE_MAX_TIME;
      }
      moveDir = navMeshDir;
      break;
    case MOVE_TYPE_LEADER:
      isTargetGoal = glm::distance(GoalPos, player.CurrentPos) >
                     glm::distance(GoalPos, CurrentPos) + kLeadMargin;
      moveLastTime = MOVE_MAX_TIME;
      MoveTargetPos = isTargetGoal ? GoalPos : player.CurrentPos;
      moveDir = navMeshDir;
      break;
    default:
      break;  // developer types beyond these steer nothing
  }
}

bool IngameNPCModelEntity::UpdateFinished(float deltaTime) {
  if (goalIndex < 0) return false;
  currentTime += deltaTime;
  if (currentTime <= nextTime) return false;
  SetActiveCollide(false);
  SetIsKinematic(true);
  return true;
}

IngameCharacterModel* IngameNPCModelEntity::DrawOtherRacer() {
  std::vector<IngameCharacterModel*> racers = {&ModelManager::IngamePlayerModel()};
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  for (int i = 0; i < IngameNPCModel::GetRaceNPCNum(); ++i) {
    IngameNPCModelEntity& npc = npcs.GetNPCModel(i);
    if (&npc != this) racers.push_back(&npc);
  }
  return racers[GameContext::random().Range(0, static_cast<int>(racers.size()))];
}

void IngameNPCModelEntity::StartTimerFixedGoalMove() {
  isFixedTargetGoal = true;
  timerDelegateManager.AddDelegate(kFixedGoalMoveTime, [this] {
    isFixedTargetGoal = false;
    return false;
  });
}

void IngameNPCModelEntity::SetNPCMoveType(int type) {
  NPCMoveType = type;
  moveLastTime = 0;
  if (type == MOVE_TYPE_PLAYER_CHASER) targetModel = &ModelManager::IngamePlayerModel();
  if (type == MOVE_TYPE_RANDOM_CHASER) targetModel = DrawOtherRacer();
}

// The stuck rule: a racer that keeps trying to move and gets no nearer the goal for five seconds
// is wedged (against a wall and an obstacle, in a corner the course should not have), so it is
// put back on the course the way a fallen racer is, onto open floor a little further on.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/trace.h"
#include "race/course_object_names.h"
#include "race/ingame_character_model.h"
#include "race/racer_raycaster.h"
#include "registry/model_manager.h"

namespace {

const engine::Vec3 kDown(0, -1, 0);
// The put-back looks across the course this far nearer the goal than the racer stands.
constexpr float kPutBackAhead = 2;
// Columns tried on either side of the racer's line, one metre apart.
constexpr int kPutBackColumns = 16;
constexpr float kRayHeight = 1000;
// A stick pushed at least this far (of 1) is the player's finger asking to go somewhere.
constexpr float kPushing = 0.3f;

using course_names::Has;
using course_names::Lower;

// Triggers and racers a put-back may drop through: coins, the goal line, the fall volume.
bool PassesThrough(const std::string& lowerName) {
  return Has(lowerName, "coin") || Has(lowerName, "goal") || Has(lowerName, "fall") ||
         Has(lowerName, "player");
}

bool StandsOn(const std::string& lowerName) {
  return Has(lowerName, "floor") || Has(lowerName, "accelerator") || Has(lowerName, "jumpbase");
}

// What a racer dropped down this column lands on first, when it is something to stand on.
std::optional<engine::Vec3> OpenFloorBelow(RacerRaycaster& raycaster, const engine::Vec3& top) {
  const RacerRayHit* nearest = nullptr;
  const std::vector<RacerRayHit> hits = raycaster.RaycastAll(top, kDown);
  for (const RacerRayHit& hit : hits) {
    if (PassesThrough(Lower(hit.objectName))) continue;
    if (!nearest || hit.distance < nearest->distance) nearest = &hit;
  }
  if (!nearest || !StandsOn(Lower(nearest->objectName))) return std::nullopt;
  return nearest->point;
}

}  // namespace

bool IngameCharacterModel::WantsToMove() {
  if (!IsPlayer()) return true;
  const TouchInput touch = CurrentTouch();
  return touch.isTouch && glm::length(touch.stickPower) > kPushing;
}

void IngameCharacterModel::CheckStuck(float deltaTime) {
  // Only the racers of the race: the player's runner and the computer racers, not the podium
  // and title characters that share the player's kind.
  if (IsPlayer() && this != &ModelManager::IngamePlayerModel()) return;
  const float toGoal = GetGoalLength();
  if (StuckGoalLength < 0 || toGoal < StuckGoalLength - STUCK_PROGRESS) {
    StuckGoalLength = toGoal;
    StuckTime = 0;
    return;
  }
  // A racer left alone by its player is not stuck, nor is one falling towards the fall volume.
  if (!WantsToMove() || onFall) return;
  StuckTime += deltaTime;
  // (Frame times summed in floats: a whisker short of the limit is the limit.)
  if (StuckTime < STUCK_TIME_MAX - 1e-4f) return;
  PutBackOnCourse();
}

void IngameCharacterModel::PutBackOnCourse() {
  engine::Vec3 ahead = GoalPos - CurrentPos;
  ahead.y = 0;
  ahead = glm::length(ahead) > 0.01f ? glm::normalize(ahead) : engine::Vec3(-1, 0, 0);
  const engine::Vec3 across(-ahead.z, 0, ahead.x);
  const engine::Vec3 centre = CurrentPos + ahead * kPutBackAhead + engine::Vec3(0, kRayHeight, 0);

  // The widest run of columns with open floor; of equal runs, the one nearest the racer's line.
  std::vector<std::optional<engine::Vec3>> columns;
  for (int i = -kPutBackColumns; i <= kPutBackColumns; ++i) {
    columns.push_back(raycaster_
                          ? OpenFloorBelow(*raycaster_, centre + across * static_cast<float>(i))
                          : std::nullopt);
  }
  int bestFrom = -1, bestTo = -1;
  auto distanceToLine = [](int from, int to) {
    if (from <= kPutBackColumns && to >= kPutBackColumns) return 0;
    return std::min(std::abs(from - kPutBackColumns), std::abs(to - kPutBackColumns));
  };
  for (int from = 0; from < static_cast<int>(columns.size());) {
    if (!columns[from]) {
      ++from;
      continue;
    }
    int to = from;
    while (to + 1 < static_cast<int>(columns.size()) && columns[to + 1]) ++to;
    const bool wider = bestFrom < 0 || to - from > bestTo - bestFrom;
    const bool nearer = to - from == bestTo - bestFrom &&
                        distanceToLine(from, to) < distanceToLine(bestFrom, bestTo);
    if (wider || nearer) {
      bestFrom = from;
      bestTo = to;
    }
    from = to + 1;
  }
  const engine::Vec3 floorPoint =
      bestFrom < 0 ? CurrentPos : *columns[static_cast<size_t>((bestFrom + bestTo) / 2)];
  ++StuckReturnCount;
  // Where racers get stuck is where a course needs mending: the trace says.
  if (engine::Trace::enabled()) {
    engine::Trace::Event("stuck", {{"racer", GetCharacterType()},
                                   {"x", std::round(CurrentPos.x * 10) / 10},
                                   {"y", std::round(CurrentPos.y * 10) / 10},
                                   {"z", std::round(CurrentPos.z * 10) / 10}});
  }
  DropBackOnto(floorPoint);
}

/*
 * Writes one "race" event to the trace when a race reaches its goal: the stage, the time, the
 * player's result and a list of the NPCs' results. Everything but the frame count is read from the
 * models at the moment of the call, so it must run while they still hold this race's figures.
 */
#include "app/race_trace.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/stage_info_model.h"
#include "engine/core/trace.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

namespace {

// Turns frames into seconds: 1000 frames are 33333.33 ms, rounded to 33333, so the event says
// 33.333.
constexpr double kFramesPerSecond = 30.0;

// 1-based place in the goal order, 0 for a racer that never got in.
int PlaceOf(const IngameCharacterModel& racer) {
  const std::vector<IngameCharacterModel*>& order = ModelManager::IngameGoalModel().GetGoalModels();
  // Racers are matched by address, not by name. The third pointer in the order is 2 past the
  // start, which gives place 3.
  const auto it = std::find(order.begin(), order.end(), &racer);
  return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
}

// Lists the NPCs by index, not by finishing order; each entry carries its own place. With npcNum 0
// the result is an empty array.
nlohmann::ordered_json Racers(int npcNum) {
  nlohmann::ordered_json racers = nlohmann::ordered_json::array();
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  for (int i = 0; i < npcNum; ++i) {
    const IngameNPCModelEntity& npc = npcs.GetNPCModel(i);
    racers.push_back({{"name", npc.Name},
                      {"move_type", npc.GetNPCMoveType()},
                      {"place", PlaceOf(npc)},
                      {"falls", npc.FallReturnCount},
                      {"stuck", npc.StuckReturnCount}});
  }
  return racers;
}

bool IsBonus(int stage) {
  // A stage without a row in the table counts as not a bonus stage.
  const StageInfoEntity* row = ModelManager::StageInfoModel().GetEntity(stage);
  return row && row->IsBonus();
}

}  // namespace

void TraceRaceGoal(int64_t framesPlaying) {
  // Leaves before any model is read or JSON built when nobody is tracing.
  if (!engine::Trace::enabled()) return;
  const int stage = ModelManager::UserDataModel().GetNextStage();
  // The same count goes into the event and bounds the racer list, so the two agree.
  const int npcNum = IngameNPCModel::GetRaceNPCNum();
  const IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  // Seconds to the millisecond: enough for a race, and the same text on every machine.
  const double seconds =
      std::round(static_cast<double>(framesPlaying) * 1000.0 / kFramesPerSecond) / 1000.0;
  engine::Trace::Event("race", {{"stage", stage},
                                {"bonus", IsBonus(stage)},
                                {"npcs", npcNum},
                                {"frames", framesPlaying},
                                {"time", seconds},
                                {"place", PlaceOf(player)},
                                {"coins", player.GetCoinNum()},
                                {"falls", player.FallReturnCount},
                                {"stuck", player.StuckReturnCount},
                                {"racers", Racers(npcNum)}});
}

#pragma once
// The computer racers: twenty entities made once, of which the first NPC-count take part in a
// race. Drives them every frame in index order.
#include <functional>
#include <memory>
#include <vector>

#include "race/ingame_npc_model_entity.h"

class IngameNPCModel {
 public:
  static constexpr int NPC_MODEL_MAX = 20;

  // Makes the twenty entities, named "NPC0" to "NPC19".
  IngameNPCModel();
  virtual ~IngameNPCModel() = default;
  IngameNPCModel(const IngameNPCModel&) = delete;
  IngameNPCModel& operator=(const IngameNPCModel&) = delete;

  // A race starts: entities beyond the NPC count sit out, then every entity is reset.
  void Startup();
  // One frame step of every entity, in index order.
  void Update();
  // The entity at `index`, 0 to 19.
  IngameNPCModelEntity& GetNPCModel(int index);
  // Runs `action` on every entity in index order.
  void CallAction(const std::function<void(IngameNPCModelEntity&)>& action);

  // How many computer racers this race has: the saved NPC count, kept within the twenty
  // entities there are.
  static int GetRaceNPCNum();

  std::vector<std::unique_ptr<IngameNPCModelEntity>> models;
};

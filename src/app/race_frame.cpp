/*
 * Runs one frame of the race by stepping the shared camera and coin models first, then the
 * controllers passed in by reference.
 */
#include "app/race_frame.h"

#include "presentation/effect_controller.h"
#include "presentation/npc_controller.h"
#include "presentation/player_controller.h"
#include "presentation/stage_controller.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_disp_coin_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

void UpdateRaceFrame(const RaceControllers& race) {
  ModelManager::IngameCameraModel().Update();
  IngameDispCoinModel& dispCoin = ModelManager::IngameDispCoinModel();
  // Set before Update(), so the counter's step works with this frame's saved total, not the last
  // one's.
  dispCoin.SetCoin(ModelManager::UserDataModel().GetCoin());
  dispCoin.Update();
  race.player.update();
  race.npcs.update();
  race.effects.update();
  race.stage.update();
}

/*
 * Owns the SePlayer and connects it to SeModel. createPlayer builds the player, loads the clip of
 * each table row and then binds callbacks that hold a raw pointer to it, so deletePlayer and the
 * destructor both clear them. Rows added to the table after createPlayer get no clip from here.
 */
#include "audio/se_player_controller.h"

#include "audio/se_model.h"
#include "registry/model_manager.h"

// Members are destroyed after this body, so the callbacks are gone before the player is. The
// registry is touched only while it is still initialized.
SePlayerController::~SePlayerController() {
  // The callbacks point at the player, which dies with this controller.
  if (sePlayer && ModelManager::initialized()) ClearCallbacks();
}

void SePlayerController::createPlayer(engine::World& world) {
  sePlayer = std::make_unique<SePlayer>(world);
  sePlayer->create();
  SeModel& model = ModelManager::SeModel();
  for (const SeParam& row : model.getSeParams()) sePlayer->loadAudipClip(row.name);

  SePlayer* player = sePlayer.get();
  model.DelegatePlaySE = [player](const SeParam& row) { player->playSE(row.name, row.loop); };
  model.DelegateStopSE = [player] { player->stopSE(); };
  model.DelegateStopLoopSE = [player] { player->stopLoopSE(); };
  model.DelegateSetSEVolume = [player](float volume) { player->setVolume(volume); };
  model.DelegateMuteSE = [player](bool mute) { player->setMute(mute); };
  model.DelegatePauesSE = [player] { player->pauseSE(); };
  model.DelegateResumeSE = [player] { player->resumeSE(); };
}

void SePlayerController::deletePlayer() {
  if (sePlayer) {
    // SePlayer has no destructor of its own that removes the scene object, so delete_ must come
    // before reset.
    sePlayer->delete_();
    sePlayer.reset();
  }
  ClearCallbacks();
}

void SePlayerController::ClearCallbacks() {
  SeModel& model = ModelManager::SeModel();
  model.DelegatePlaySE = nullptr;
  model.DelegateStopSE = nullptr;
  model.DelegateStopLoopSE = nullptr;
  model.DelegateSetSEVolume = nullptr;
  model.DelegateMuteSE = nullptr;
  model.DelegatePauesSE = nullptr;
  model.DelegateResumeSE = nullptr;
}

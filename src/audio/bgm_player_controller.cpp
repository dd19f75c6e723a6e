/*
 * Ties the music player's lifetime to the callbacks in BgmModel: bound on creation, cleared on
 * destruction.
 */
#include "audio/bgm_player_controller.h"

#include "audio/bgm_model.h"
#include "registry/model_manager.h"

// initialized() is asked first because ModelManager::BgmModel() would otherwise build a whole new
// registry during shutdown.
BgmPlayerController::~BgmPlayerController() {
  // The callbacks point at the player, which dies with this controller.
  if (!bgmPlayer || !ModelManager::initialized()) return;
  BgmModel& model = ModelManager::BgmModel();
  model.DelegatePlayBGM = nullptr;
  model.DelegateStopBGM = nullptr;
  model.DelegateSetBGMVolume = nullptr;
  model.DelegateMuteBGM = nullptr;
  model.DelegatePauesBGM = nullptr;
  model.DelegateResumeBGM = nullptr;
}

void BgmPlayerController::createPlayer(engine::World& world) {
  bgmPlayer = std::make_unique<BgmPlayer>(world);
  bgmPlayer->create();
  // The callbacks capture this raw pointer, not the controller, so they are good only as long as
  // bgmPlayer holds this same object.
  BgmPlayer* player = bgmPlayer.get();
  BgmModel& model = ModelManager::BgmModel();
  model.DelegatePlayBGM = [player](const std::string& name) { player->playBGM(name); };
  model.DelegateStopBGM = [player] { player->stopBGM(); };
  model.DelegateSetBGMVolume = [player](float volume) { player->setVolume(volume); };
  model.DelegateMuteBGM = [player](bool mute) { player->setMute(mute); };
  model.DelegatePauesBGM = [player] { player->pauseBGM(); };
  model.DelegateResumeBGM = [player] { player->resumeBGM(); };
}

void BgmPlayerController::deletePlayer() {
  if (bgmPlayer) bgmPlayer->delete_();
}

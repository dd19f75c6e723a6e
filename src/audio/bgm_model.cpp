/*
 * Stores the music state, then forwards each request to its callback if one is bound.
 */
#include "audio/bgm_model.h"

void BgmModel::playBGM(int id, float volume) {
  playBGM(getNameCurrentBGM(), id, volume);
}

void BgmModel::playBGM(const std::string& fileName, int id, float volume) {
  CurrentBGM = id;
  // The player reads Volume during this call and still gets the old value; setVolume() below then
  // sends the new one.
  if (DelegatePlayBGM) DelegatePlayBGM(fileName);
  setVolume(volume);
}

void BgmModel::setVolume(float volume) {
  Volume = volume;
  if (DelegateSetBGMVolume) DelegateSetBGMVolume(volume);
}

void BgmModel::setMute(bool mute) {
  Mute = mute;
  if (DelegateMuteBGM) DelegateMuteBGM(mute);
}

void BgmModel::stopBGM() {
  if (DelegateStopBGM) DelegateStopBGM();
}

void BgmModel::pauseBGM() {
  if (DelegatePauesBGM) DelegatePauesBGM();
}

void BgmModel::resumeBGM() {
  if (DelegateResumeBGM) DelegateResumeBGM();
}

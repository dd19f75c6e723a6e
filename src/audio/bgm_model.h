#pragma once
// Background music: the current track and its volume; BgmPlayerController binds the callbacks to
// the player. The race flow picks each screen's track by name (app/screen_music.h); "bgm001",
// the title's, is the fallback.
#include <functional>
#include <string>

class BgmModel {
 public:
  static constexpr float DEFAULT_VOLUME = 0.2f;

  int CurrentBGM = 1;
  float Volume = DEFAULT_VOLUME;  // 0..1
  bool Mute = false;

  std::function<void(const std::string&)> DelegatePlayBGM;
  std::function<void()> DelegateStopBGM;
  std::function<void(float)> DelegateSetBGMVolume;
  std::function<void(bool)> DelegateMuteBGM;
  std::function<void()> DelegatePauesBGM;
  std::function<void()> DelegateResumeBGM;

  std::string getNameCurrentBGM() const { return "bgm001"; }
  // Whatever the id, the track is "bgm001".
  void playBGM(int id, float volume);
  void playBGM(const std::string& fileName, int id, float volume);
  void setVolume(float volume);
  void setMute(bool mute);
  void stopBGM();
  void pauseBGM();
  void resumeBGM();
};

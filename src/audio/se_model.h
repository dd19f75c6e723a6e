#pragma once
// Sound effects: the table of effects and the playback rules. Every other part plays an effect
// with playSE of the registry's SeModel; SePlayerController binds the callbacks to the player.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/se_param_entity.h"

class SeModel {
 public:
  enum class SENumber : int32_t {
    TAP = 1,
    CHANGE = 2,
    RUN = 3,
    SLIDING = 4,
    SLIP = 5,
    COUNT = 6,
    START = 7,
    GOAL = 8,
    GET_COIN = 9,
    HIT_CHARACTER = 10,
    HIT_OBJECT = 11,
    GOAL_EFFECT = 12,
    JUMP = 13,
    ACCEL_BOARD = 14,
    CHARGE_FULL = 15,  // the charge gauge has just filled: let go now
    PURCHASE = 16,     // points spent on a costume
  };

  static constexpr float DEFAULT_VOLUME = 1.0f;

  float Volume = DEFAULT_VOLUME;  // 0..1
  bool Mute = false;

  std::function<void(const SeParam&)> DelegatePlaySE;
  std::function<void()> DelegateStopSE;
  std::function<void()> DelegateStopLoopSE;
  std::function<void(float)> DelegateSetSEVolume;
  std::function<void(bool)> DelegateMuteSE;
  std::function<void()> DelegatePauesSE;
  std::function<void()> DelegateResumeSE;

  // Start-up load of the table: a missing resource leaves it as it is, silently.
  void addSeData(std::string_view path);
  // The same load, with error lines for a missing resource too.
  void addJsonData(std::string_view path);

  // Nothing while the player's SE switch is off or the id has no row.
  void playSE(SENumber id);

  // The first row with this id, or null.
  const SeParam* getSeParam(int32_t id) const;
  // That row's clip name, or "".
  std::string getSeName(int32_t id) const;
  void addParam(const SeParam& param) { _entity.addParam(param); }
  const std::vector<SeParam>& GetParams() const { return _entity.getParams(); }
  const std::vector<SeParam>& getSeParams() const { return _entity.getParams(); }
  // The table in the file's format, indented.
  std::string ToJson() const;

  void setVolume(float volume);
  void setMute(bool mute);
  void stopSE();
  void stopLoopSE();
  void pauseSE();
  void resumeSE();

 private:
  SeParamEntity _entity;
};

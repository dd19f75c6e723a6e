/*
 * Maps the game state to a track name and hands it to BgmModel. Pausing and resuming are settled
 * from the old and new state before the track is requested.
 */
#include "app/screen_music.h"

#include "audio/bgm_model.h"
#include "data/stage_info_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

namespace {

// The tracks are levelled to -16 dB RMS: at half volume they sit about 6 dB under the effects.
constexpr float kMusicVolume = 0.5f;

bool OnBonusStage() {
  // A next stage without a row in the table counts as an ordinary one.
  const StageInfoEntity* stage =
      ModelManager::StageInfoModel().GetEntity(ModelManager::UserDataModel().GetNextStage());
  return stage && stage->IsBonus();
}

}  // namespace

const char* ScreenMusic(IngameModel::State state, bool bonusStage) {
  using S = IngameModel::State;
  switch (state) {
    case S::Start:
    case S::Playing:
    case S::Pause:
    case S::Continue:
    case S::Goal:
      return bonusStage ? "bgm003" : "bgm002";
    case S::Title:
    case S::Loading:
    case S::Result:
    case S::Evaluation:
      return "bgm001";
    case S::None:
      break;
  }
  return nullptr;
}

void PlayScreenMusic(IngameModel::State state, IngameModel::State previous) {
  BgmModel& music = ModelManager::BgmModel();
  // Pause maps to the same track as Playing, so the request below names the race's own tune and
  // does not swap it.
  if (state == IngameModel::State::Pause) music.pauseBGM();
  if (previous == IngameModel::State::Pause) music.resumeBGM();
  const char* track = ScreenMusic(state, OnBonusStage());
  if (track) music.playBGM(track, music.CurrentBGM, kMusicVolume);
}

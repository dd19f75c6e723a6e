/*
 * Lays out the matching timeline in Startup() as timers and lets Update() run them. The progress
 * comes from loadingTime, a separate countdown beside the timers.
 */
#include "screens/ingame_loading_ui_model.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

void IngameLoadingUIModel::Startup() {
  loadingTime = loadingTimeMax;
  const int count = std::min(ModelManager::UserDataModel().GetNpcNum(), 4);
  float sum = 0;
  for (int i = 0; i < count; ++i) {
    // The last rival always appears together with the OK message.
    float at = loadingTimeMax;
    if (i != count - 1) {
      // The gaps add up, so the rivals keep their order. With four rivals, three gaps reach 3.6 s
      // at most, still before the last one at 4 s.
      sum += GameContext::random().Range(NPC_GAP_MIN, NPC_GAP_MAX);
      at = sum;
    }
    timerDelegateManager.AddDelegate(at, [this, i] {
      if (auto callback = NPCActiveTimingDelegate) callback(i);
      return false;
    });
  }
  timerDelegateManager.AddDelegate(loadingTimeMax, [this] {
    if (auto callback = CountDownEndDelegate) callback();
    // Added only when the OK callback has run, so its second counts from that moment.
    timerDelegateManager.AddDelegate(endTimeMax, [this] {
      if (auto callback = LoadingEndDelegate) callback();
      return false;
    });
    return false;
  });
}

void IngameLoadingUIModel::Update() {
  timerDelegateManager.update();
  if (loadingTime > 0) loadingTime -= GameContext::clock().deltaTime();
  if (UpdateTimeRateDelegate) UpdateTimeRateDelegate(GetTimeRate());
}

float IngameLoadingUIModel::GetTimeRate() const {
  // The factor 0.25 is one over loadingTimeMax and must change with it: 3 s left give 0.25. The
  // clamp absorbs the last step below zero.
  return 1 - std::clamp(loadingTime * 0.25f, 0.0f, 1.0f);
}

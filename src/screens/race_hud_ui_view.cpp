/*
 * Finds the HUD's widgets once in create() and afterwards turns race values into text and anchor
 * positions. The place, coin and progress setters remember what they last wrote and return early
 * when it would be the same again. A widget that was not found is skipped, so a setter still
 * records its value without it.
 */
#include "screens/race_hud_ui_view.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {
constexpr int kProgressSteps = 500;  // finer than a pixel of the bar on any screen
}  // namespace

void RaceHudUIView::create() {
  prefab.Create(world_, PATH);
  placeGroup_ = prefab.Find("Canvas/Place");
  placeText_ = prefab.Widget<engine::Text>("Canvas/Place/Text_Place");
  racersText_ = prefab.Widget<engine::Text>("Canvas/Place/Text_Racers");
  coinText_ = prefab.Widget<engine::Text>("Canvas/Coins/Text_Coin");
  fill_ = prefab.Widget<engine::RectTransform>("Canvas/Progress/Fill");
  marker_ = prefab.Widget<engine::RectTransform>("Canvas/Progress/Marker");
  pause_ = prefab.Widget<engine::Button>("Canvas/Button_Pause");
  // No value the HUD shows is -1, so the first setter calls after a rebuild write into the new
  // widgets.
  place_ = racers_ = coins_ = progressStep_ = -1;
  prefab.SetActive(false);
}

std::string RaceHudUIView::Ordinal(int place) {
  const int lastTwo = place % 100;
  const int last = place % 10;
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" whatever their last digit: 112 leaves 12 and gives "112th", while 22
  // gives "22nd".
  if (lastTwo < 11 || lastTwo > 13) {
    if (last == 1) suffix = "st";
    if (last == 2) suffix = "nd";
    if (last == 3) suffix = "rd";
  }
  return std::to_string(place) + suffix;
}

void RaceHudUIView::SetPlace(int place, int racers) {
  if (place == place_ && racers == racers_) return;
  place_ = place;
  racers_ = racers;
  if (placeText_) placeText_->SetText(Ordinal(place));
  if (racersText_) racersText_->SetText("/ " + std::to_string(racers));
}

void RaceHudUIView::SetPlaceVisible(bool visible) {
  screens::SetActive(placeGroup_, visible);
}

void RaceHudUIView::SetCoins(int coins) {
  if (coins == coins_) return;
  coins_ = coins;
  if (coinText_) coinText_->SetText(std::to_string(coins));
}

void RaceHudUIView::SetProgress(float progress) {
  // Compared as a whole step, not as a float: 0.5004 becomes 250.2, rounds to 250 and is drawn as
  // 0.5, so a smaller move is dropped.
  const int step = static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * kProgressSteps));
  if (step == progressStep_) return;
  progressStep_ = step;
  const float p = static_cast<float>(step) / kProgressSteps;
  if (fill_) fill_->SetAnchorMax({p, 1});
  // Both anchors sit on one point, so the marker moves along the bar without stretching.
  if (marker_) marker_->SetAnchors({p, 0.5f}, {p, 0.5f});
}

void RaceHudUIView::SetPause(std::function<void()> action) {
  screens::OnTapped(pause_, std::move(action));
}

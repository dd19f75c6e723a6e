#pragma once
// The result screen: up to five rows of rank, name, flag, points and bonus label, the reward and
// the title buttons, and the review popup.
#include <array>
#include <functional>
#include <string>

#include "screens/icon_flags_ui_view.h"
#include "screens/screen_view.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ResultUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/Result_UIPrefab";
  static constexpr int ROW_NUM = 5;

  explicit ResultUIView(engine::World& world) : ScreenView(world, {&prefab}) {}
  void create();
  void delete_() override;
  // Replace the listeners added by code with the one action.
  void SetRewardButtonDelegate(std::function<void()> action);
  void SetTitleButtonDelegate(std::function<void()> action);
  void SetRankNumber(int row, int rank);
  void SetRankText(int row, const std::string& name);
  // The bonus label shows only when `show` and the rate is above 1.
  void SetBonus(int row, float rate, bool show);
  void SetBonusScale(int row, float scale);
  void SetPoint(int row, const std::string& text);
  void SetFlagID(int row, int flagId);
  void SetDispRewardButton(bool show);
  void SetDispTitleButton(bool show);
  void SetDispRewardTextRateup(bool show) { screens::SetActive(rewardTextRateup, show); }
  void SetDispRewardTextWinStraight(bool show) { screens::SetActive(rewardTextWinStraight, show); }
  void SetCanvasActive(bool active) { screens::SetActive(mainCanvas, active); }
  void SetBGAlpha(float alpha);

  screens::ViewInstance prefab;
  std::array<screens::WidgetRef<engine::Text>, ROW_NUM> ranks, names, points, rates;
  std::array<IconFlagsUIView, ROW_NUM> flags;
  screens::WidgetRef<engine::Button> rewardButton;
  screens::WidgetRef<engine::Button> titleButton;
  screens::WidgetRef<engine::SceneObject> mainCanvas;
  screens::WidgetRef<engine::Image> bg;
  screens::WidgetRef<engine::SceneObject> rewardTextRateup;
  screens::WidgetRef<engine::SceneObject> rewardTextWinStraight;

 private:
  static bool Row(int row) { return row >= 0 && row < ROW_NUM; }
  engine::SceneObject* BonusLabel(int row) const;
};

class ReviewUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/ReviewPopup_UIPrefab";
  explicit ReviewUIView(engine::World& world) : ScreenView(world, {&prefab}) {}
  void create();
  void SetYesButtonDelegate(std::function<void()> action);
  void SetNoButtonDelegate(std::function<void()> action);

  screens::ViewInstance prefab;
  screens::WidgetRef<engine::Button> yesButton;
  screens::WidgetRef<engine::Button> noButton;
};

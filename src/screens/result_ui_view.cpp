/*
 * Binds the result screen's widgets and the review popup's two buttons, and gives the controller
 * setters for them. create() fills the per-row arrays and hides the rows the race has no racer
 * for. The row setters then check the index and the widget before they write, so a row outside
 * 0..4 or a missing widget is ignored. The order of rows and the timing of what appears are left
 * to the caller.
 */
#include "screens/result_ui_view.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/string_util.h"

namespace {

// Rows count from 0 in code and from 1 in the template, with three digits: row 0 is
// Acquisition_UIPrefab_001.
std::string RowRoot(int row) {
  return StringUtil::Format("Canvas/Result/Acquisition_UIPrefab_{0:000}/Canvas", row + 1);
}

// Setting an action again does not stack it, so one tap runs one action.
void Replace(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick().ReplaceListeners(std::move(action));
}

// The last button in hierarchy order on an object with this name.
engine::Button* LastButtonNamed(engine::SceneObject* root, const std::string& name) {
  if (!root) return nullptr;
  std::vector<engine::Button*> buttons;
  root->GetComponentsInChildren(buttons, true);
  // The search goes on after a match, so a later button of the same name wins over an earlier one.
  engine::Button* found = nullptr;
  for (engine::Button* button : buttons)
    if (button->gameObject().name() == name) found = button;
  return found;
}

}  // namespace

void ResultUIView::create() {
  prefab.Create(world_, PATH, "Result_UIPrefab");
  for (int i = 0; i < ROW_NUM; ++i) {
    const std::string rowRoot = RowRoot(i);
    ranks[i] =
        prefab.Widget<engine::Text>(StringUtil::Format("Canvas/Result/Rank/Text_{0}", i + 1));
    names[i] = prefab.Widget<engine::Text>(rowRoot + "/Text_Name_001");
    points[i] = prefab.Widget<engine::Text>(rowRoot + "/Text_ObtainPoint_001");
    rates[i] = prefab.Widget<engine::Text>(rowRoot + "/Image_Bonus/Text_Bonus");
    flags[i].create(prefab.Find(rowRoot + "/Icon_Flags_UIPrefab"));
    // One row per racer of the race.
    const bool used = i < ModelManager::UserDataModel().GetNpcNum() + 1;
    // The rank numbers lie outside the row objects and have to be hidden on their own. With 2
    // computer racers, rows 0 to 2 stay and 3 and 4 go.
    if (ranks[i]) ranks[i]->gameObject().SetActive(used);
    if (engine::SceneObject* rowObject = prefab.Find(rowRoot)) {
      // rowRoot ends at the row's inner Canvas; its parent is the whole row, which is what gets
      // switched.
      if (engine::SceneObject* holder = rowObject->parent()) holder->SetActive(used);
    }
  }
  rewardButton = prefab.Widget<engine::Button>("Canvas/Result/Button_Reward");
  titleButton = prefab.Widget<engine::Button>("Canvas/Result/Button_Title");
  mainCanvas = prefab.Find("Canvas");
  bg = prefab.Widget<engine::Image>("CanvasBG/Result");
  rewardTextRateup = prefab.Find("Canvas/Result/Button_Reward/Reward_001");
  rewardTextWinStraight = prefab.Find("Canvas/Result/Button_Reward/Reward_002");
}

void ResultUIView::delete_() {
  // This destroys only the instance handed to the base class, `prefab`. The flags are views of
  // their own, so each is deleted separately.
  ScreenView::delete_();
  for (IconFlagsUIView& flag : flags) flag.delete_();
}

void ResultUIView::SetRewardButtonDelegate(std::function<void()> action) {
  Replace(rewardButton, std::move(action));
}

void ResultUIView::SetTitleButtonDelegate(std::function<void()> action) {
  Replace(titleButton, std::move(action));
}

void ResultUIView::SetRankNumber(int row, int rank) {
  // The range check must stay first: it keeps a bad row from indexing the array.
  if (Row(row) && ranks[row]) ranks[row]->SetText(StringUtil::Format("{0}.", rank));
}

void ResultUIView::SetRankText(int row, const std::string& name) {
  if (Row(row) && names[row]) names[row]->SetText(name);
}

// The label is the image around the bonus text, so hiding or scaling it takes the text along. Null
// for a row out of range or a text that was not found.
engine::SceneObject* ResultUIView::BonusLabel(int row) const {
  return Row(row) && rates[row] ? rates[row]->gameObject().parent() : nullptr;
}

void ResultUIView::SetBonus(int row, float rate, bool show) {
  // A rate of exactly 1 hides the label even when `show` is true; the text below is written either
  // way.
  screens::SetActive(BonusLabel(row), show && rate > 1);
  if (Row(row) && rates[row]) rates[row]->SetText(StringUtil::Format("BONUS x{0}", rate));
}

void ResultUIView::SetBonusScale(int row, float scale) {
  if (engine::SceneObject* label = BonusLabel(row))
    label->transform().SetLocalScale(engine::Vec3(scale));
}

void ResultUIView::SetPoint(int row, const std::string& text) {
  if (Row(row) && points[row]) points[row]->SetText(text);
}

void ResultUIView::SetFlagID(int row, int flagId) {
  if (Row(row)) flags[row].setActiveFlagID(flagId);
}

void ResultUIView::SetDispRewardButton(bool show) {
  if (rewardButton) rewardButton->gameObject().SetActive(show);
}

void ResultUIView::SetDispTitleButton(bool show) {
  if (titleButton) titleButton->gameObject().SetActive(show);
}

void ResultUIView::SetBGAlpha(float alpha) {
  if (bg) bg->SetAlpha(alpha);
}

void ReviewUIView::create() {
  prefab.Create(world_, PATH);
  yesButton = LastButtonNamed(prefab.root(), "Button_Yes");
  noButton = LastButtonNamed(prefab.root(), "Button_No");
  // Reported only when the popup itself exists, so a popup that could not be made does not also
  // count as two missing buttons.
  if (prefab.exists() && !yesButton) prefab.ReportMissing("Button_Yes", "button");
  if (prefab.exists() && !noButton) prefab.ReportMissing("Button_No", "button");
}

void ReviewUIView::SetYesButtonDelegate(std::function<void()> action) {
  Replace(yesButton, std::move(action));
}

void ReviewUIView::SetNoButtonDelegate(std::function<void()> action) {
  Replace(noButton, std::move(action));
}

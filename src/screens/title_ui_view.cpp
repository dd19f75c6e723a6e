/*
 * Builds the title screen from its prefab and then pushes names, flags, badges and button actions
 * into it. `create` has to run first: it fills the widget references that the setters use, and
 * without it a button action, a name or an end-edit callback is dropped without a word. The
 * references look their objects up again at each use, so a late setter call after the instance is
 * destroyed finds null.
 */
#include "screens/title_ui_view.h"

#include <algorithm>

#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "screens/icon_flags_ui_view.h"
#include "screens/ingame_title_ui_model.h"

namespace {
// A repeated call leaves one action on the button, so a tap does not fire twice. A missing button
// drops the action.
void Replace(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick().ReplaceListeners(std::move(action));
}
}  // namespace

void TitleUIView::create() {
  root.Create(world_, PATH);
  buttonStart = root.Widget<engine::Button>("Canvas/Title/Button_Start");
  buttonOption = root.Widget<engine::Button>("Canvas/Title/Button_Option");
  buttonChangeMask = root.Widget<engine::Button>("Canvas/Title/Button_Change");
  buttonSelectFlag =
      root.Widget<engine::Button>("Canvas/Title/Image_Input_Select/Image_Base/Button_Select_Flags");
  screens::BindCanvasToMainCamera(root, "Canvas", 0.5f);
  screens::BindCanvasToMainCamera(root, "CanvasBG", IngameTitleUIModel::PLANE_DISTANCE_UI_BG);
  engine::SceneObject* top = root.root();
  // Found by component type, not by path, so the miss is reported by hand. When the prefab itself
  // failed to load, `Create` has logged that and this stays quiet.
  inputField = top ? top->GetComponentInChildren<engine::InputField>(true) : nullptr;
  if (top && !inputField) root.ReportMissing("", "InputField");
  flags = screens::FindFlagImages(root.Find(FLAGS_PATH));
  const bool japanese = engine::Platform::Get().device.systemLanguage == "Japanese";
  screens::SetActive(root.Find("Canvas/Title/TitleLogo/Image_TitleLogo_001"), japanese);
  screens::SetActive(root.Find("Canvas/Title/TitleLogo/Image_TitleLogo_002"), !japanese);
  bonus = root.Find("Canvas/Title/Image_Icon_BonusStage");
  straightWins = root.Find("Canvas/Title/StraightWins");
  straightWinsText = root.Widget<engine::Text>("Canvas/Title/StraightWins/Text_StraightWins");
}

void TitleUIView::setButtonStartAction(std::function<void()> action) {
  Replace(buttonStart, std::move(action));
}
void TitleUIView::setButtonOptionAction(std::function<void()> action) {
  Replace(buttonOption, std::move(action));
}
void TitleUIView::setButtonMaskChangeAction(std::function<void()> action) {
  Replace(buttonChangeMask, std::move(action));
}
void TitleUIView::setButtonSelectFlagAction(std::function<void()> action) {
  Replace(buttonSelectFlag, std::move(action));
}

void TitleUIView::SetName(const std::string& name) {
  if (inputField) inputField->SetText(name);
}

void TitleUIView::addEndEditName(std::function<void(const std::string&)> callback) {
  // Adds where the button setters replace: two calls on one instance give two notifications per
  // edit.
  if (inputField) inputField->onEndEdit().AddListener(std::move(callback));
}

void TitleUIView::setActiveFlagID(int id) {
  screens::ShowFlag(flags, id);
}

void TitleUIView::setActiveBonus(bool active) {
  screens::SetActive(bonus, active);
}

void TitleUIView::setNumberStraightWins(int num) {
  // With 1 the badge hides and its old text stays; 2 shows "2" and 150 shows "99".
  const bool show = num >= 2;
  screens::SetActive(straightWins, show);
  if (show && straightWinsText)
    straightWinsText->SetText(std::to_string(std::min(num, STRAIGHT_WINS_MAX)));
}

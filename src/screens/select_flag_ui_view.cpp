/*
 * Builds the flag buttons and handles their taps: a tap moves the check mark first and then passes
 * the flag's number, counted from 1, to `DelegateChangeFlagId`.
 */
#include "screens/select_flag_ui_view.h"

#include "engine/ui/button.h"
#include "util/string_util.h"

void SelectFlagUIView::create() {
  root.Create(world_, PATH);
  buttons.clear();
  checkBoxs.clear();
  for (int n = 1; n <= FLAG_NUM; ++n) {
    const std::string path =
        StringUtil::Format("Canvas/Panel_SelectFlags/Image_Window/Flag_{0:000}", n);
    engine::Button* button = root.Widget<engine::Button>(path);
    // Stored even when null, so that index i always belongs to flag i + 1, as `SetId` expects.
    buttons.push_back(button);
    checkBoxs.push_back(root.Find(path + "/Image_CheckBox"));
    if (!button) continue;
    button->onClick().AddListener([this, n] {
      SetId(n);
      // Called through a copy, because the callback may delete this view, and `delete_` clears the
      // delegate while it is still running.
      if (auto callback = DelegateChangeFlagId) callback(n);
    });
  }
}

void SelectFlagUIView::delete_() {
  DelegateChangeFlagId = nullptr;
  ScreenView::delete_();
}

void SelectFlagUIView::SetId(int id) {
  for (size_t i = 0; i < checkBoxs.size(); ++i)
    screens::SetActive(checkBoxs[i], static_cast<int>(i) + 1 == id);
}

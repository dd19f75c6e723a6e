/*
 * Builds the option popup, sets its two toggles from the saved user data and writes each change
 * straight back. create has to run before setButtonReturn, which otherwise finds no button and
 * drops the action.
 */
#include "screens/option_ui_view.h"

#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

void OptionUIView::create() {
  root.Create(world_, PATH);
  buttonReturn = root.Widget<engine::Button>("Canvas/Panel_Option/Button_Return");
  toggleSE = root.Widget<engine::Toggle>("Canvas/Panel_Option/Image_Window/Toggle_Se_Switch");
  toggleVib =
      root.Widget<engine::Toggle>("Canvas/Panel_Option/Image_Window/Toggle_Vibration_Switch");
  UserDataModel& user = ModelManager::UserDataModel();
  // The listeners come after the initial values: opening the popup plays and changes nothing.
  if (toggleSE) {
    toggleSE->SetIsOnWithoutNotify(user.GetSEOn());
    toggleSE->onValueChanged().AddListener([](bool on) {
      // The setting is stored before the feedback is requested, so the feedback for this tap
      // already meets the new value.
      ModelManager::UserDataModel().SetSEOn(on);
      screens::PlayTapFeedback();
    });
  }
  if (toggleVib) {
    toggleVib->SetIsOnWithoutNotify(user.GetVibOn());
    toggleVib->onValueChanged().AddListener([](bool on) {
      ModelManager::UserDataModel().SetVibOn(on);
      screens::PlayTapFeedback();
    });
  }
}

void OptionUIView::setButtonReturn(std::function<void()> action) {
  // Replaces instead of adding, so setting the action again leaves one action per tap, not two.
  if (buttonReturn) buttonReturn->onClick().ReplaceListeners(std::move(action));
}

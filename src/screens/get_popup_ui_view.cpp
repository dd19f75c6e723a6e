/*
 * Presents one queued costume per create() and wires the two buttons. create() takes the next id
 * from the result model, finds its catalogue entry, lets SetupView() show price and icon, and then
 * stores the purchase in BuyDelegate. The OK button looks BuyDelegate up at press time instead of
 * holding the purchase itself, so delete_() disarms it by clearing that one member.
 */
#include "screens/get_popup_ui_view.h"

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/costume_kind.h"
#include "screens/head_body_list_ui_view.h"
#include "screens/ingame_result_ui_model.h"
#include "util/string_util.h"

namespace {

constexpr const char* kWindow = "Canvas/Panel_Get/Image_Window/";

// The next queued costume: a mask first, else tights, else a motion; null when none is left.
const CostumeKind* PopNext(int& id) {
  IngameResultUIModel& result = ModelManager::IngameResultUIModel();
  // A pop removes the id it returns, and -1 means that queue is empty. Returning at the first hit
  // leaves the other queues untouched for later popups.
  if ((id = result.PopNewHead()) != -1) return &CostumeKind::Mask();
  if ((id = result.PopNewBody()) != -1) return &CostumeKind::Tights();
  if ((id = result.PopNewMotion()) != -1) return &CostumeKind::Motion();
  return nullptr;
}

}  // namespace

void GetPopupUIView::create() {
  root.Create(world_, PATH, "GetPopup_UIPrefab");
  okButton = root.Widget<engine::Button>(std::string(kWindow) + "Button_Purchase");
  cancelButton = root.Widget<engine::Button>(std::string(kWindow) + "Button_Cancel");
  // Cleared before the early return below, so a popup without an entry can't keep the purchase of
  // the one before.
  BuyDelegate = nullptr;
  int id = -1;
  const CostumeKind* kind = PopNext(id);
  CostumeEntry entry;
  if (!kind || !kind->Find(id, entry)) return;
  SetupView(entry.price, entry.spritePath);
  // The entry is a local and is captured by copy; the kind is captured as a pointer and must
  // outlive the popup.
  BuyDelegate = [this, kind, entry] {
    // Only a paid costume becomes owned: the button is disabled when points are short, and a
    // purchase never runs twice.
    if (screens::SpendPoints(entry.price)) kind->addOwn(entry.id);
    if (okButton) okButton->SetInteractable(false);
    if (cancelButton) cancelButton->SetInteractable(false);
  };
}

void GetPopupUIView::delete_() {
  ScreenView::delete_();
  BuyDelegate = nullptr;
}

void GetPopupUIView::SetOkButtonDelegate(std::function<void()> action) {
  if (!okButton) return;
  // Starting from an empty list means a second call replaces the purchase listener instead of
  // adding another, which would buy twice.
  okButton->onClick().RemoveAllListeners();
  okButton->onClick().AddListener([this] {
    if (auto buy = BuyDelegate) buy();
  });
  okButton->onClick().AddListener(std::move(action));
}

void GetPopupUIView::SetCancelButtonDelegate(std::function<void()> action) {
  if (cancelButton) cancelButton->onClick().ReplaceListeners(std::move(action));
}

void GetPopupUIView::SetupView(int price, const std::string& iconName) {
  engine::SceneObject* purchase = root.Find(std::string(kWindow) + "Button_Purchase");
  auto* label = root.Widget<engine::Text>(std::string(kWindow) + "Button_Purchase/Text_Purchase");
  if (price <= 0) {
    screens::SetActive(purchase, false);
  } else {
    // Exactly enough is enough: 100 points leave a price of 100 enabled, 99 grey the button and
    // disable it.
    if (ModelManager::UserDataModel().GetCoin() < price) {
      if (auto* image = purchase ? purchase->GetComponent<engine::Image>() : nullptr)
        image->SetColor({0.5f, 0.5f, 0.5f, 1});
      if (label)
        label->SetColor({HeadBodyListUIView::SHORT_R, HeadBodyListUIView::SHORT_G,
                         HeadBodyListUIView::SHORT_B, 1});
      if (okButton) okButton->SetInteractable(false);
    }
    if (label) label->SetText(StringUtil::Format("{0} P", price));
  }
  const char* sets[2][2] = {{"Icon_Mask_UIPrefab", "Icon_Mask_UIPrefab/Canvas/Mask"},
                            {"Icon_Tights_UIPrefab", "Icon_Tights_UIPrefab/Canvas/Tights"}};
  // The kind isn't passed in, so the icon name decides: both sets are hidden, and the one whose
  // group holds an image of that name is shown again.
  for (const auto& set : sets) screens::SetActive(root.Find(std::string(kWindow) + set[0]), false);
  for (const auto& set : sets) {
    engine::SceneObject* group = root.Find(std::string(kWindow) + set[1]);
    const bool matched = screens::ShowNamedImage(group, iconName);
    if (matched) screens::SetActive(root.Find(std::string(kWindow) + set[0]), true);
  }
}

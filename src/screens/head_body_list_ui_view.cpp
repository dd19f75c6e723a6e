/*
 * Builds the three costume lists and keeps their buttons in step through broadcast lists. create()
 * binds the widgets, then gives each kind a receiver that dresses the characters and lets
 * BuildList() add a button, with receivers of its own, per unlocked entry. A press goes to
 * OnCostumeClick(), which updates ownership and the current id and then calls BroadcastCurrent(),
 * so checks, price colours and worn costumes are refreshed in one pass. The receivers hold raw
 * pointers to scene objects, which is why delete_() empties the lists before the base class
 * removes the screen.
 */
#include "screens/head_body_list_ui_view.h"

#include "audio/vibrate_util.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_title_ui_model.h"
#include "screens/ingame_ui_characters_model.h"

using screens::SetActive;

namespace {

const char* const kListPaths[3] = {
    "Canvas/Panel_Change/Image_Window/ScrollViews/Mask Scroll View/Viewport/Content",
    "Canvas/Panel_Change/Image_Window/ScrollViews/Tights Scroll View/Viewport/Content",
    "Canvas/Panel_Change/Image_Window/ScrollViews/Motion Scroll View/Viewport/Content"};

void Send(const HeadBodyListUIView::IdBroadcast& broadcast, int id) {
  const auto receivers = broadcast;  // a receiver may not change the list while it runs
  for (const auto& receiver : receivers) receiver(id);
}

}  // namespace

void HeadBodyListUIView::create() {
  root.Create(world_, PATH);
  buttonReturn = root.Widget<engine::Button>("Canvas/Panel_Change/Button_Return");
  toggleMask = root.Widget<engine::Toggle>(
      "Canvas/Panel_Change/Image_Window/Toggle_Change/Toggle_ChangeMask");
  toggleTights = root.Widget<engine::Toggle>(
      "Canvas/Panel_Change/Image_Window/Toggle_Change/Toggle_ChangeTights");
  toggleMotion = root.Widget<engine::Toggle>(
      "Canvas/Panel_Change/Image_Window/Toggle_Change/Toggle_ChangeMotion");
  topMask = root.Find(kListPaths[0]);
  topTights = root.Find(kListPaths[1]);
  topMotion = root.Find(kListPaths[2]);
  screens::BindCanvasToMainCamera(root, "CanvasBG", IngameTitleUIModel::PLANE_DISTANCE_UI_BG);

  // The tab listeners run on a change only, so the first visibility is taken from the toggles'
  // state in the template. A missing toggle leaves its list hidden.
  SetActive(topMask, toggleMask && toggleMask->isOn());
  SetActive(topTights, toggleTights && toggleTights->isOn());
  SetActive(topMotion, toggleMotion && toggleMotion->isOn());
  BindTab(toggleMask, topMask, topTights, topMotion);
  BindTab(toggleTights, topTights, topMask, topMotion);
  BindTab(toggleMotion, topMotion, topMask, topTights);

  std::shared_ptr<engine::Template> buttonTemplate;
  if (PreLoadResourceManager* cache = ResourceManager::preLoadResourceManager())
    buttonTemplate = cache->Load(BUTTON_PATH);
  // All three lists add their price receivers to this one, so it is cleared once, before the loop.
  // Clearing it inside would drop the receivers of the lists already built.
  coinUpdateDelegate.clear();
  const struct {
    const CostumeKind& kind;
    engine::SceneObject* content;
    // A reference, so that the receivers land in the view's own members and not in a copy that
    // dies with this array.
    IdBroadcast& broadcast;
  } lists[] = {{CostumeKind::Mask(), topMask, headUpdateDelegate},
               {CostumeKind::Tights(), topTights, bodyUpdateDelegate},
               {CostumeKind::Motion(), topMotion, motionUpdateDelegate}};
  for (const auto& list : lists) {
    list.broadcast.clear();
    const CostumeKind* kind = &list.kind;
    // First receiver: dress the race player and the podium character.
    list.broadcast.push_back([kind](int id) {
      kind->dress(ModelManager::IngamePlayerModel(), id);
      kind->dress(ModelManager::IngameUICharactersModel().GetPlayerModel(), id);
    });
    if (buttonTemplate) BuildList(list.kind, list.content, list.broadcast, *buttonTemplate);
  }
  // Without the template the lists stay empty, but the dressing receivers are already in place and
  // the broadcast below still dresses both characters.
  if (!buttonTemplate) root.ReportMissing(BUTTON_PATH, "template");
  // The buttons are built without a check state or a price colour; this first broadcast sets both,
  // so it has to follow the building.
  BroadcastCurrent();
}

void HeadBodyListUIView::BindTab(engine::Toggle* toggle, engine::SceneObject* own,
                                 engine::SceneObject* other1, engine::SceneObject* other2) {
  if (!toggle) return;
  toggle->onValueChanged().AddListener([own, other1, other2](bool on) {
    screens::PlayTapFeedback();
    SetActive(own, on);
    SetActive(other1, !on);
    SetActive(other2, !on);
  });
}

void HeadBodyListUIView::BuildList(const CostumeKind& kind, engine::SceneObject* content,
                                   IdBroadcast& broadcast, const engine::Template& buttonTemplate) {
  if (!content) return;
  for (const CostumeEntry& entry : kind.entries()) {
    // A locked costume gets neither a button nor receivers. The test runs only while building, so
    // a later unlock shows up at the next create().
    if (!kind.isUnlock(entry.id)) continue;
    engine::SceneObject* button = engine::Instantiate(world_, &buttonTemplate, content);
    if (!button) continue;
    // Named by its icon, so each costume can be told apart (and tapped by path).
    button->SetName("Button_" + entry.spritePath);
    SetupButton(button, entry, kind, broadcast);
  }
}

void HeadBodyListUIView::SetupButton(engine::SceneObject* button, const CostumeEntry& entry,
                                     const CostumeKind& kind, IdBroadcast& broadcast) {
  // The button template is shared by the three kinds and carries an icon set for each, so all are
  // hidden before the right one is shown.
  for (const CostumeKind* each :
       {&CostumeKind::Mask(), &CostumeKind::Tights(), &CostumeKind::Motion()})
    SetActive(button->Find(each->iconSet), false);
  SetActive(button->Find(kind.iconSet), true);
  if (engine::SceneObject* canvas = button->Find(std::string(kind.iconSet) + "/Canvas"))
    canvas->transform().SetLocalPosition({0, 0, 0});
  screens::ShowNamedImage(button->Find(kind.imageGroup), entry.spritePath);

  engine::SceneObject* check = button->Find("Image_CheckBox");
  const int id = entry.id;
  // Each button of the kind hears the new current id and compares it with its own, so the check on
  // the costume worn before goes away without anyone remembering which it was.
  broadcast.push_back([check, id](int current) { SetActive(check, current == id); });
  auto* priceText = button->Find("Text_AmountPoint")
                        ? button->Find("Text_AmountPoint")->GetComponent<engine::Text>()
                        : nullptr;
  const int price = entry.price;
  // Owned costumes get this receiver too; their price text is merely hidden by UpdateButtonView().
  // A balance equal to the price counts as enough and stays white.
  coinUpdateDelegate.push_back([priceText, price](int64_t balance) {
    if (!priceText) return;
    priceText->SetColor(balance >= price ? engine::ColorRGBA{1, 1, 1, 1}
                                         : engine::ColorRGBA{SHORT_R, SHORT_G, SHORT_B, 1});
  });
  UpdateButtonView(button, kind.isNew(id), !kind.isOwn(id), price);
  if (auto* widget = button->GetComponent<engine::Button>()) {
    const CostumeKind* k = &kind;
    // The entry is copied because the vector BuildList() walks is a temporary that is gone by the
    // time of a press. The kind is kept by address and must outlive the button.
    widget->onClick().AddListener([this, button, entry, k] { OnCostumeClick(button, entry, *k); });
  }
}

void HeadBodyListUIView::UpdateButtonView(engine::SceneObject* button, bool showNew, bool showPrice,
                                          int price) {
  SetActive(button->Find("Image_New"), showNew);
  engine::SceneObject* priceObject = button->Find("Text_AmountPoint");
  SetActive(priceObject, showPrice);
  if (auto* text = priceObject ? priceObject->GetComponent<engine::Text>() : nullptr)
    text->SetText(std::to_string(price));
}

void HeadBodyListUIView::OnCostumeClick(engine::SceneObject* button, const CostumeEntry& entry,
                                        const CostumeKind& kind) {
  bool equip = false;
  // Ownership is tested first, so a costume already owned is equipped without being charged again.
  if (kind.isOwn(entry.id)) {
    screens::PlayTapFeedback();
    equip = true;
  } else if (screens::SpendPoints(entry.price)) {
    VibrateUtil::UITap();
    kind.addOwn(entry.id);
    equip = true;
  }
  if (equip) {
    kind.setCurrent(entry.id);
    // Both flags are read again after addOwn and setCurrent, so the price disappears in the same
    // press that bought the costume.
    UpdateButtonView(button, kind.isNew(entry.id), !kind.isOwn(entry.id), entry.price);
  }
  // The other buttons need this as well: with 300 points, buying for 200 leaves 100 and turns a
  // price of 150 red. After a failed purchase it just sends the unchanged values again.
  BroadcastCurrent();
}

void HeadBodyListUIView::BroadcastCurrent() {
  Send(headUpdateDelegate, CostumeKind::Mask().getCurrent());
  Send(bodyUpdateDelegate, CostumeKind::Tights().getCurrent());
  Send(motionUpdateDelegate, CostumeKind::Motion().getCurrent());
  const int64_t balance = ModelManager::UserDataModel().GetCoin();
  // Copied for the same reason as in Send(), which only takes the id lists.
  const auto receivers = coinUpdateDelegate;
  for (const auto& receiver : receivers) receiver(balance);
}

void HeadBodyListUIView::delete_() {
  headUpdateDelegate.clear();
  bodyUpdateDelegate.clear();
  motionUpdateDelegate.clear();
  coinUpdateDelegate.clear();
  ScreenView::delete_();
}

void HeadBodyListUIView::setButtonReturn(std::function<void()> action) {
  if (buttonReturn) buttonReturn->onClick().ReplaceListeners(std::move(action));
}

/*
 * Decides what the bot presses on the menu screens. Enter draws random plans when a screen or
 * popup appears, Pressable collects the widgets that can be pressed now, and Choose picks one by
 * following the plan or drawing odds. An empty choice means wait, and the caller asks again in a
 * later frame. The choices use the plans up, so Enter has to run before Choose on a new screen.
 * Draws come from one generator, so adding or reordering them changes how a given seed plays out.
 */
#include "app/autoplay_menus.h"

#include <algorithm>

#include "app/autoplay_widgets.h"
#include "engine/core/charconv.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"

namespace autoplay {
namespace {

constexpr const char* kStart = "Title_UIPrefab/Canvas/Title/Button_Start";
constexpr const char* kChange = "Title_UIPrefab/Canvas/Title/Button_Change";
constexpr const char* kOption = "Title_UIPrefab/Canvas/Title/Button_Option";
constexpr const char* kFlags =
    "Title_UIPrefab/Canvas/Title/Image_Input_Select/Image_Base/Button_Select_Flags";
constexpr const char* kChangeReturn = "ChangePopup_UIPrefab/Canvas/Panel_Change/Button_Return";
constexpr const char* kChangeTabs[] = {
    "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/Toggle_Change/Toggle_ChangeMask",
    "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/Toggle_Change/Toggle_ChangeTights",
    "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/Toggle_Change/Toggle_ChangeMotion"};
constexpr const char* kCostumeLists[] = {
    "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/ScrollViews/Mask Scroll "
    "View/Viewport/Content",
    "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/ScrollViews/Tights Scroll "
    "View/Viewport/Content",
    "ChangePopup_UIPrefab/Canvas/Panel_Change/Image_Window/ScrollViews/Motion Scroll "
    "View/Viewport/Content"};
constexpr const char* kOptionReturn = "OptionPopup_UIPrefab/Canvas/Panel_Option/Button_Return";
constexpr const char* kOptionToggles[] = {
    "OptionPopup_UIPrefab/Canvas/Panel_Option/Image_Window/Toggle_Se_Switch",
    "OptionPopup_UIPrefab/Canvas/Panel_Option/Image_Window/Toggle_Vibration_Switch"};
constexpr const char* kFlagWindow =
    "SelectFlagsPopup_UIPrefab/Canvas/Panel_SelectFlags/Image_Window";
constexpr const char* kPurchase = "GetPopup_UIPrefab/Canvas/Panel_Get/Image_Window/Button_Purchase";
constexpr const char* kCancel = "GetPopup_UIPrefab/Canvas/Panel_Get/Image_Window/Button_Cancel";
constexpr const char* kReviewYes =
    "ReviewPopup_UIPrefab/Canvas/Panel_Review/Image_Window/Button_Yes";
constexpr const char* kReviewNo = "ReviewPopup_UIPrefab/Canvas/Panel_Review/Image_Window/Button_No";
constexpr const char* kResultTitle = "Result_UIPrefab/Canvas/Result/Button_Title";
constexpr const char* kReward = "Result_UIPrefab/Canvas/Result/Button_Reward";
constexpr const char* kResume = "PausePopup_UIPrefab/Canvas/Panel_Pause/Image_Window/Button_Resume";
constexpr const char* kGoalPanel = "GoalCanvasPrefab";  // the goal screen's full-screen panel

// How often a visit of the title looks at each side screen, and the other choices' odds.
constexpr float kChangeChance = 0.25f;
constexpr float kFlagsChance = 0.15f;
constexpr float kOptionChance = 0.1f;
constexpr float kToggleChance = 0.5f;
constexpr float kTabChance = 0.3f;
constexpr float kBuyCostumeChance = 0.5f;
constexpr float kScrollChance = 0.3f;
constexpr float kBuyUnlockChance = 0.6f;
constexpr float kReviewYesChance = 0.5f;
constexpr float kRewardChance = 0.3f;

void AddIfPressable(engine::World& world, const std::string& path, std::vector<Press>& out) {
  if (auto at = PressPoint(world, path)) out.push_back({path, *at});
}

// Returns a pointer into the given vector, valid while that vector is unchanged, or null when the
// path is not on offer.
const Press* Find(const std::vector<Press>& pressable, const std::string& path) {
  for (const Press& p : pressable) {
    if (p.path == path) return &p;
  }
  return nullptr;
}

// rfind with start 0 can match only at the beginning, so the rest of the text is not searched.
bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The list must not be empty: the index is drawn from 0 up to, but not including, its size.
template <class T>
const T& Pick(AutoplayRandom& random, const std::vector<T>& items) {
  return items[static_cast<size_t>(random.Range(0, static_cast<int>(items.size())))];
}

// A Fisher-Yates shuffle from the back: with three items, slot 2 swaps with one of 0 to 2, then
// slot 1 with 0 or 1. A list of none or one draws nothing.
template <class T>
void Shuffle(AutoplayRandom& random, std::vector<T>& items) {
  for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
    std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(random.Range(0, i + 1))]);
  }
}

// A costume button's price while it is not owned (its price label shows), else none.
std::optional<int> CostumePrice(const engine::SceneObject& button) {
  const engine::SceneObject* label = button.Find("Text_AmountPoint");
  if (!label || !label->activeInHierarchy()) return std::nullopt;
  const auto* text = label->GetComponent<engine::Text>();
  int price = 0;
  // A visible label without a Text component counts as price 0, not as owned.
  if (!text) return 0;
  const std::string& s = text->text();
  engine::FromChars(s.data(), s.data() + s.size(), price);
  return price;
}

// A button that has no check mark object counts as not worn.
bool CostumeWorn(const engine::SceneObject& button) {
  const engine::SceneObject* check = button.Find("Image_CheckBox");
  return check && check->activeInHierarchy();
}

// Somewhere in the middle of the screen, where the goal screen's panel takes the press.
Press GoalPress(engine::World& world, AutoplayRandom& random) {
  // The size used in a world without a UiSystem. With it the press falls between 192 and 448 in x
  // and between 340.8 and 681.6 in y.
  engine::Vec2 screen{640, 1136};
  if (auto* ui = engine::UiSystem::Find(world)) screen = ui->screenSize();
  return {kGoalPanel, {screen.x * random.Range(0.3f, 0.7f), screen.y * random.Range(0.3f, 0.6f)}};
}

}  // namespace

// Plans are drawn on a change only, so one visit keeps its decisions across frames. A popup that
// opens and closes over the title leaves titleSteps_ alone, and the bot goes on with the steps
// that remain.
void MenuPlayer::Enter(const ScreenView& previous, const ScreenView& view) {
  if (view.screen == Screen::Title && previous.screen != Screen::Title) PlanTitleVisit();
  if (view.screen == Screen::Result && previous.screen != Screen::Result) {
    wantsReward_ = random_.Chance(kRewardChance);
  }
  if (!view.popup.empty() && view.popup != previous.popup) PlanPopup(view.popup);
}

void MenuPlayer::PlanTitleVisit() {
  titleSteps_.clear();
  if (random_.Chance(kChangeChance)) titleSteps_.push_back(kChange);
  if (random_.Chance(kFlagsChance)) titleSteps_.push_back(kFlags);
  if (random_.Chance(kOptionChance)) titleSteps_.push_back(kOption);
  // Start is added after the shuffle so that it stays last; a visit may become Option, Change,
  // Start.
  Shuffle(random_, titleSteps_);
  titleSteps_.push_back(kStart);
}

void MenuPlayer::PlanPopup(const std::string& popup) {
  // One to three actions, as the upper bound is left out. A tab change or a scroll uses one up
  // too.
  if (popup == "ChangePopup") costumePicks_ = random_.Range(1, 4);
  if (popup == "OptionPopup") {
    optionSteps_.clear();
    for (const char* toggle : kOptionToggles) {
      if (random_.Chance(kToggleChance)) optionSteps_.push_back(toggle);
    }
    optionSteps_.push_back(kOptionReturn);
  }
}

// Popups are tested before screens, because a popup lies over a screen that is still reported
// beneath it.
std::vector<Press> MenuPlayer::Pressable(const ScreenView& view, engine::World& world) const {
  std::vector<Press> out;
  auto add = [&](const std::string& path) { AddIfPressable(world, path, out); };
  auto addChildren = [&](const std::string& parent) {
    for (const std::string& path : PressableChildren(world, parent)) add(path);
  };
  if (view.popup == "ChangePopup") {
    add(kChangeReturn);
    for (const char* tab : kChangeTabs) add(tab);
    for (const char* list : kCostumeLists) addChildren(list);
  } else if (view.popup == "OptionPopup") {
    add(kOptionReturn);
    for (const char* toggle : kOptionToggles) add(toggle);
  } else if (view.popup == "SelectFlagsPopup") {
    addChildren(kFlagWindow);
  } else if (view.popup == "GetPopup") {
    add(kPurchase);
    add(kCancel);
  } else if (view.popup == "ReviewPopup") {
    add(kReviewYes);
    add(kReviewNo);
  } else if (view.popup == "PausePopup") {
    add(kResume);  // the bot plays on: it never gives up
  } else if (view.screen == Screen::Title) {
    for (const char* path : {kStart, kChange, kOption, kFlags}) add(path);
  } else if (view.screen == Screen::Result) {
    add(kReward);
    add(kResultTitle);
  } else if (view.screen == Screen::Goal && Shown(world, kGoalPanel)) {
    // A press anywhere ends the goal screen: the panel is its one button.
    out.push_back({kGoalPanel, {0, 0}});
  }
  return out;
}

std::optional<Press> MenuPlayer::Choose(const ScreenView& view, engine::World& world,
                                        const std::vector<Press>& pressable) {
  if (pressable.empty()) return std::nullopt;
  if (view.popup == "ChangePopup") return ChooseCostume(world, pressable);
  if (view.popup == "OptionPopup") return ChooseInOrder(optionSteps_, pressable);
  if (view.popup == "SelectFlagsPopup") return Pick(random_, pressable);
  // Resume is the one widget Pressable offers here, so the front is that button.
  if (view.popup == "PausePopup") return pressable.front();
  if (view.screen == Screen::Title) return ChooseOnTitle(pressable);
  if (view.screen == Screen::Result) return ChooseOnResult(view, pressable);
  // Pressable lists the panel at (0, 0) just to show that it is there; the point really pressed is
  // drawn here.
  if (view.screen == Screen::Goal) return GoalPress(world, random_);
  return std::nullopt;
}

// Takes the first step on offer and drops those before it. With Flags and Start planned and Start
// alone on offer, Flags is removed and Start is pressed. The last step stays until it can be
// pressed, and the result is empty meanwhile.
std::optional<Press> MenuPlayer::ChooseInOrder(std::vector<std::string>& steps,
                                               const std::vector<Press>& pressable) {
  while (!steps.empty()) {
    if (const Press* p = Find(pressable, steps.front())) {
      Press press = *p;
      steps.erase(steps.begin());
      return press;
    }
    // A side screen that is not offered now is skipped; Start and Return are waited for.
    if (steps.size() == 1) return std::nullopt;
    steps.erase(steps.begin());
  }
  return std::nullopt;
}

std::optional<Press> MenuPlayer::ChooseOnTitle(const std::vector<Press>& pressable) {
  // The plan is empty when Start was already chosen and the title is still there; Start is then
  // tried again.
  if (titleSteps_.empty()) titleSteps_.push_back(kStart);
  return ChooseInOrder(titleSteps_, pressable);
}

std::optional<Press> MenuPlayer::ChooseCostume(engine::World& world,
                                               const std::vector<Press>& pressable) {
  // With the budget used up, the return button is the one choice left; while it is not on offer,
  // the bot waits.
  if (costumePicks_ <= 0) {
    const Press* back = Find(pressable, kChangeReturn);
    return back ? std::optional<Press>(*back) : std::nullopt;
  }
  --costumePicks_;
  std::vector<Press> tabs, wear, buy;
  const int64_t coin = ModelManager::UserDataModel().GetCoin();
  for (const Press& p : pressable) {
    // Tabs are sorted out first, as they are not costumes. The one that is already on is left out,
    // since its list is the one showing.
    if (StartsWith(p.path, kChangeTabs[0]) || StartsWith(p.path, kChangeTabs[1]) ||
        StartsWith(p.path, kChangeTabs[2])) {
      const engine::SceneObject* tab = engine::Find(world, p.path);
      const auto* toggle = tab ? tab->GetComponent<engine::Toggle>() : nullptr;
      if (toggle && !toggle->isOn()) tabs.push_back(p);
      continue;
    }
    const engine::SceneObject* button = engine::Find(world, p.path);
    if (!button || p.path == kChangeReturn) continue;
    const std::optional<int> price = CostumePrice(*button);
    // No price means the costume is owned, so it can be put on unless it is worn already. A price
    // equal to the balance still counts as affordable: 500 with 500 coins passes.
    if (!price && !CostumeWorn(*button)) wear.push_back(p);
    if (price && *price <= coin) buy.push_back(p);
  }
  if (!tabs.empty() && random_.Chance(kTabChance)) return Pick(random_, tabs);
  if (random_.Chance(kScrollChance)) {
    // An empty result means there is nothing to scroll, and the choice falls through to the
    // costumes.
    if (auto scroll = ScrollCostumes(world)) return scroll;
  }
  // With nothing to wear, buying needs no draw. With both lists filled the odds decide, and a lost
  // draw leads to wearing.
  if (!buy.empty() && (wear.empty() || random_.Chance(kBuyCostumeChance))) {
    return Pick(random_, buy);
  }
  if (!wear.empty()) return Pick(random_, wear);
  if (!tabs.empty()) return Pick(random_, tabs);
  // Nothing is left to choose: clearing the budget makes the second call take the first branch, so
  // the recursion goes one level deep and yields the return button or nothing.
  costumePicks_ = 0;
  return ChooseCostume(world, pressable);
}

// Works on the first list that is active and has costumes. The press carries the list's path and a
// drag, and AutoplayInputSource::Press treats a non-zero drag as a scroll instead of a tap.
std::optional<Press> MenuPlayer::ScrollCostumes(engine::World& world) {
  for (const char* list : kCostumeLists) {
    const engine::SceneObject* content = engine::Find(world, list);
    if (!content || !content->activeInHierarchy() || content->childCount() == 0) continue;
    const size_t shown = PressableChildren(world, list).size();
    // As many children can be pressed as the list holds, so no costume is out of view.
    if (shown == content->childCount()) return std::nullopt;
    // The scroll view is the content's grandparent (Scroll View/Viewport/Content).
    const engine::SceneObject* view = content->parent() ? content->parent()->parent() : nullptr;
    const auto* rect = view ? view->GetComponent<engine::RectTransform>() : nullptr;
    // Without a finished layout there is no screen rectangle to aim at.
    if (!rect || !rect->hasLayout()) return std::nullopt;
    const engine::Rect area = rect->ScreenRect();
    // Up shows the costumes further down the list; down when the last one is in view.
    const bool lastShown = PressPoint(*content->GetChild(content->childCount() - 1)).has_value();
    // A fifth to two fifths of the view's height: 120 to 240 for a height of 600.
    const float distance = area.height * random_.Range(0.2f, 0.4f);
    return Press{list, area.center(), {0, lastShown ? -distance : distance}};
  }
  return std::nullopt;
}

std::optional<Press> MenuPlayer::ChooseOnResult(const ScreenView& view,
                                                const std::vector<Press>& pressable) {
  auto pick = [&](const char* path) {
    const Press* p = Find(pressable, path);
    return p ? std::optional<Press>(*p) : std::nullopt;
  };
  if (view.popup == "GetPopup") {
    // The odds are drawn only if the purchase is on offer; a lost draw goes on to cancel.
    if (auto buy = pick(kPurchase); buy && random_.Chance(kBuyUnlockChance)) return buy;
    return pick(kCancel);
  }
  if (view.popup == "ReviewPopup") {
    // If the drawn button is not on offer the result is empty, and the next call draws again.
    return pick(random_.Chance(kReviewYesChance) ? kReviewYes : kReviewNo);
  }
  // The wish is drawn once in Enter and cleared when it is carried out, so the reward is not
  // chosen here twice. While its button is not on offer the wish stays and the title button is
  // chosen instead.
  if (wantsReward_) {
    if (auto reward = pick(kReward)) {
      wantsReward_ = false;
      return reward;
    }
  }
  return pick(kResultTitle);
}

}  // namespace autoplay

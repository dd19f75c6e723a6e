/*
 * Turns the race flow's state and the widgets on show into one ScreenView that can be compared and
 * printed. CurrentScreen folds the state into a Screen, then looks only for the popups that screen
 * can carry. Nothing is kept between calls, so a view describes the moment it was asked for.
 */
#include "app/autoplay_screen.h"

#include "app/autoplay_widgets.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"

namespace autoplay {
namespace {

Screen FromState(IngameModel::State state) {
  using S = IngameModel::State;
  switch (state) {
    case S::Title:
      return Screen::Title;
    case S::Loading:
      return Screen::Matching;
    case S::Start:
      return Screen::Countdown;
    // A paused race is still Race; the PausePopup in the view is what tells it from a running one.
    case S::Playing:
    case S::Pause:
    case S::Continue:
      return Screen::Race;
    case S::Goal:
      return Screen::Goal;
    case S::Result:
      return Screen::Result;
    case S::Evaluation:
      return Screen::Evaluation;
    // States not listed, such as None, give no screen, and CurrentScreen then looks for no popup.
    default:
      return Screen::None;
  }
}

// The popups each screen can show, by the name of their template root ("<name>_UIPrefab").
constexpr const char* kTitlePopups[] = {"ChangePopup", "OptionPopup", "SelectFlagsPopup"};
constexpr const char* kResultPopups[] = {"GetPopup", "ReviewPopup"};
constexpr const char* kRacePopups[] = {"PausePopup"};

}  // namespace

const char* ToString(Screen screen) {
  switch (screen) {
    case Screen::None:
      return "None";
    case Screen::Title:
      return "Title";
    case Screen::Matching:
      return "Matching";
    case Screen::Countdown:
      return "Countdown";
    case Screen::Race:
      return "Race";
    case Screen::Goal:
      return "Goal";
    case Screen::Result:
      return "Result";
    case Screen::Evaluation:
      return "Evaluation";
  }
  // Reached only by a value outside the enumerators; with no default label, compilers can warn
  // when a new Screen lacks a case.
  return "None";
}

std::string ScreenView::Describe() const {
  std::string text = "the ";
  if (!popup.empty()) {
    text += popup;
    text += " of the ";
  }
  text += ToString(screen);
  text += " screen";
  return text;
}

ScreenView CurrentScreen(engine::World& world) {
  ScreenView view;
  if (!ModelManager::initialized()) return view;
  view.screen = FromState(ModelManager::IngameModel().IngameState());
  auto findPopup = [&](const auto& names) {
    // The first name shown wins, so the table's order decides if two popups are up at once.
    for (const char* name : names) {
      if (Shown(world, std::string(name) + "_UIPrefab")) {
        view.popup = name;
        return;
      }
    }
  };
  if (view.screen == Screen::Title) findPopup(kTitlePopups);
  if (view.screen == Screen::Result) findPopup(kResultPopups);
  if (view.screen == Screen::Race) findPopup(kRacePopups);
  return view;
}

}  // namespace autoplay

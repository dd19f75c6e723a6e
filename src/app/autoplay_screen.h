#pragma once
// Which screen the game shows, as the bot names it: the race flow's phase and the popup over it.
#include <string>

namespace engine {
class World;
}

namespace autoplay {

enum class Screen { None, Title, Matching, Countdown, Race, Goal, Result, Evaluation };

struct ScreenView {
  Screen screen = Screen::None;
  std::string popup;  // the popup's template name ("GetPopup"), empty when none is up

  bool operator==(const ScreenView&) const = default;
  // "the Result screen", "the GetPopup of the Result screen".
  std::string Describe() const;
};

const char* ToString(Screen screen);

// The screen now, from the race flow's phase and the popups shown.
ScreenView CurrentScreen(engine::World& world);

}  // namespace autoplay

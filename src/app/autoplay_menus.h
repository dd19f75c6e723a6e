#pragma once
// How the bot answers the screens around the races: which of the shown widgets it presses next.
// On the title it now and then changes its costume, its flag or the options before Start; on
// the result it buys an unlock it can afford now and then, answers the review request either
// way and now and then takes the reward before the title button.
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_random.h"
#include "app/autoplay_screen.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace autoplay {

struct Press {
  std::string path;      // the widget's path from the world's roots
  engine::Vec2 at;       // screen pixels, origin bottom-left
  engine::Vec2 drag{0};  // a drag from `at` by this much (a scroll), or none: a tap
};

class MenuPlayer {
 public:
  explicit MenuPlayer(AutoplayRandom& random) : random_(random) {}

  // The screen changed from `previous`: a new visit draws its plan (what to look at before
  // moving on); back from a side screen, the title's plan goes on.
  void Enter(const ScreenView& previous, const ScreenView& view);
  // Every widget of this screen a finger could press now (none: the screen offers nothing).
  std::vector<Press> Pressable(const ScreenView& view, engine::World& world) const;
  // The next press by the screen's plan, taken from `pressable`; none when the plan waits for
  // something not shown yet.
  std::optional<Press> Choose(const ScreenView& view, engine::World& world,
                              const std::vector<Press>& pressable);

 private:
  std::optional<Press> ChooseOnTitle(const std::vector<Press>& pressable);
  std::optional<Press> ChooseCostume(engine::World& world, const std::vector<Press>& pressable);
  // A drag through the shown costume list when some of its costumes are out of view.
  std::optional<Press> ScrollCostumes(engine::World& world);
  std::optional<Press> ChooseOnResult(const ScreenView& view, const std::vector<Press>& pressable);
  void PlanTitleVisit();
  void PlanPopup(const std::string& popup);
  std::optional<Press> ChooseInOrder(std::vector<std::string>& steps,
                                     const std::vector<Press>& pressable);

  AutoplayRandom& random_;
  std::vector<std::string> titleSteps_;   // buttons to press before Start, in order
  std::vector<std::string> optionSteps_;  // toggles to flip, then Return
  int costumePicks_ = 0;                  // costume presses left before Return
  bool wantsReward_ = false;              // take the reward at this result
};

}  // namespace autoplay

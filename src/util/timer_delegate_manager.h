#pragma once
// The timed callbacks of one waiting object (a screen's delays, a racer's goal pause), polled
// once per frame by its owner. A callback returning true repeats after the same interval.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "util/timer_delegate.h"

class TimerDelegateManager {
 public:
  // Appends an entry; one added from inside a callback is first polled on the next pass.
  void AddDelegate(float t, std::function<bool()> a);
  // One pass over the entries registered before it began, in registration order.
  void update();
  // Removes every entry. Called from a callback, it also ends the current pass.
  void Clear();

  std::size_t Count() const { return delegates_.size(); }

 private:
  // Entries in registration order; owned one by one so a callback can add entries (and so
  // grow the list) while its own entry is running.
  std::vector<std::unique_ptr<TimerDelegate>> delegates_;
  // Entries cleared while a pass runs: one of them may be running its callback right now, so
  // they are kept alive until the pass is over.
  std::vector<std::unique_ptr<TimerDelegate>> retired_;
  bool updating_ = false;
  bool clearedDuringPass_ = false;
};

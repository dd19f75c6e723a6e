#include "util/timer_delegate_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

void TimerDelegateManager::AddDelegate(float t, std::function<bool()> a) {
  delegates_.push_back(std::make_unique<TimerDelegate>(t, std::move(a)));
}

void TimerDelegateManager::update() {
  // A callback polling its own manager again would tick entries twice in one frame.
  if (updating_) return;
  updating_ = true;
  clearedDuringPass_ = false;

  // Entries added by callbacks lie beyond `count`: chained delays start on the next pass.
  const std::size_t count = delegates_.size();
  std::vector<const TimerDelegate*> finished;
  for (std::size_t i = 0; i < count; ++i) {
    TimerDelegate* entry = delegates_[i].get();
    if (entry->update()) finished.push_back(entry);
    if (clearedDuringPass_) break;  // the list was emptied; what was collected is gone already
  }

  if (!clearedDuringPass_ && !finished.empty()) {
    std::erase_if(delegates_, [&finished](const std::unique_ptr<TimerDelegate>& entry) {
      return std::find(finished.begin(), finished.end(), entry.get()) != finished.end();
    });
  }
  updating_ = false;
  retired_.clear();
}

void TimerDelegateManager::Clear() {
  if (!updating_) {
    delegates_.clear();
    return;
  }
  std::move(delegates_.begin(), delegates_.end(), std::back_inserter(retired_));
  delegates_.clear();
  clearedDuringPass_ = true;
}

#pragma once
// A widget's event (a button's click, a toggle's value change). Listeners come from two places:
// the template ("persistent", kept for the widget's life) and code. RemoveAllListeners removes
// the code listeners only, so a screen can replace what it added without touching what the
// template wired. Listeners run template ones first, then code ones in the order added; a
// listener may add or remove listeners while the event is sent (changes apply to the next send).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener (never 0).
  int AddListener(Listener listener) {
    codeListeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(codeListeners_, [id](auto& e) { return e.id == id; });
  }
  // Every listener added by code; the template's stay.
  void RemoveAllListeners() { codeListeners_.clear(); }
  // Removes the code listeners and adds `listener` as the only one.
  void ReplaceListeners(Listener listener) {
    RemoveAllListeners();
    AddListener(std::move(listener));
  }
  void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }

  size_t codeListenerCount() const { return codeListeners_.size(); }
  size_t persistentListenerCount() const { return persistent_.size(); }

  void Invoke(Args... args) {
    auto persistent = persistent_;
    auto code = codeListeners_;
    for (auto& listener : persistent) listener(args...);
    for (auto& entry : code) entry.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Listener> persistent_;
  std::vector<Entry> codeListeners_;
  int nextId_ = 1;
};

}  // namespace engine

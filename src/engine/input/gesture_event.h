#pragma once
// The handlers of one gesture event ("pressed", "flicked", ...). A handler may subscribe or
// unsubscribe handlers while the event is being sent: one removed during a send is not called
// afterwards, one added during a send first hears the next event.
#include <functional>
#include <map>
#include <vector>

namespace engine {

template <class... Args>
class GestureEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Unsubscribe (never 0).
  int Subscribe(Handler handler) {
    handlers_.emplace(nextId_, std::move(handler));
    return nextId_++;
  }
  void Unsubscribe(int id) { handlers_.erase(id); }
  size_t handlerCount() const { return handlers_.size(); }

  void Invoke(const Args&... args) {
    std::vector<int> ids;
    ids.reserve(handlers_.size());
    for (const auto& entry : handlers_) ids.push_back(entry.first);
    for (int id : ids) {
      auto it = handlers_.find(id);
      if (it == handlers_.end()) continue;
      Handler handler = it->second;  // a copy: the handler may unsubscribe itself
      handler(args...);
    }
  }

 private:
  std::map<int, Handler> handlers_;
  int nextId_ = 1;
};

}  // namespace engine

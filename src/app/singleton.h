#pragma once
// A lazily created shared instance of T. Nothing in the game derives from it; kept for tools.
#include <memory>
#include <mutex>

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!_instance) {
      std::lock_guard<std::mutex> lock(_sync_obj);
      if (!_instance) _instance = std::make_unique<T>();
    }
    return *_instance;
  }

 private:
  static inline std::unique_ptr<T> _instance;
  static inline std::mutex _sync_obj;
};

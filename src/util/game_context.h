#pragma once
// Everything the game keeps for one run beside the World, in one owner: the model registry, the
// application's controllers and handles, the template cache, and the state of the game-wide
// helpers (the vibration pulses waiting to fire, the mouse/touch state, the text buffer). Each
// piece is a part of the context, made on first use and kept until the context is reset.
// AppMain::initialize starts a fresh context next to the World; AppMain::reset and
// ModelManager::reset end it while the World still exists, so nothing of one run (or test)
// reaches the next. The game's clock and generator are those of the World it runs in.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Clock;
class Random;
class World;
}  // namespace engine

class GameContext {
 public:
  // The World the game runs in (AppMain::initialize attaches it, Reset forgets it): its clock
  // and generator are the game's frame time and draws.
  static void AttachWorld(engine::World& world);
  static engine::World* world();
  // The attached World's clock and generator. With no World attached (a model's own test) they
  // are stand-ins that belong to the context, fresh after every Reset.
  static engine::Clock& clock();
  static engine::Random& random();

  // The part of type T, made (default-constructed) on first use.
  template <class T>
  static T& Part() {
    const std::size_t slot = SlotOf<T>();
    Parts& parts = Get();
    if (slot < parts.slots.size() && parts.slots[slot]) {
      return static_cast<Holder<T>&>(*parts.slots[slot]).value;
    }
    auto holder = std::make_unique<Holder<T>>();
    T& value = holder->value;
    Install(slot, std::move(holder));
    return value;
  }
  // The part of type T if it has been made, else null.
  template <class T>
  static T* Find() {
    const std::size_t slot = SlotOf<T>();
    Parts& parts = Get();
    if (slot >= parts.slots.size() || !parts.slots[slot]) return nullptr;
    return &static_cast<Holder<T>&>(*parts.slots[slot]).value;
  }
  // Destroys every part, the last made first (controllers before the models they use).
  static void Reset();

 private:
  struct PartBase {
    virtual ~PartBase() = default;
  };
  template <class T>
  struct Holder : PartBase {
    T value;
  };
  struct Parts {
    std::vector<std::unique_ptr<PartBase>> slots;  // by part type
    std::vector<std::size_t> madeOrder;            // slots in the order their parts were made
    engine::World* world = nullptr;
  };

  template <class T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();  // a number per part type, not state of a run
    return slot;
  }
  static std::size_t NextSlot();
  static Parts& Get();
  static void Install(std::size_t slot, std::unique_ptr<PartBase> part);
};

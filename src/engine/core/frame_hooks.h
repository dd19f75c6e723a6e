#pragma once
// Apart from component.h so that scene_object.h and the registry can work out a type's hooks
// without the Component class itself (T brings it where Of<T> is used).
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// Which per-frame hooks a component's class overrides, worked out from its type where it is made
// (AddComponent, the registry), so that each pass of the frame visits only the components with
// work in it. A component made where its type is not known keeps every hook.
struct FrameHooks {
  static constexpr uint8_t kFixedUpdate = 1;
  static constexpr uint8_t kUpdate = 2;
  static constexpr uint8_t kLateUpdate = 4;
  static constexpr uint8_t kAll = 0xff;

  // `&T::Update` names Component's own hook, typed as Component's member, unless T or a class
  // between them overrides it.
  template <class T>
  static constexpr uint8_t Of() {
    using Hook = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kLateUpdate;
    return hooks;
  }
};

}  // namespace engine

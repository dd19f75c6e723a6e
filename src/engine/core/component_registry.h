#pragma once
// Creates components by type name, so that templates can name them. Each engine subsystem
// registers its own types (called by the host, engine/host/engine_components.h); the game adds its
// components at start-up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/frame_hooks.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // `frameHooks`: the FrameHooks bits of what the factory makes (by default every hook).
  static void Register(const std::string& typeName, Factory factory,
                       uint8_t frameHooks = FrameHooks::kAll);
  template <class T>
  static void Register(const std::string& typeName) {
    Register(
        typeName, [] { return std::make_unique<T>(); }, FrameHooks::Of<T>());
  }
  // Null for a name nobody registered.
  static std::unique_ptr<Component> Create(const std::string& typeName);
  static bool Has(const std::string& typeName);
  static std::vector<std::string> Names();
};

}  // namespace engine

#pragma once
// The engine components of the application frame.
#include <cstdint>
#include <functional>
#include <optional>

#include "app/game_components.h"
#include "engine/core/component.h"

// Placed in the first scene: starts the application once, then removes itself.
class BootApp : public engine::Component {
 public:
  // Headless runs fix the seed; otherwise it comes from the clock. Given at construction,
  // because start-up runs in Awake, as the component is added.
  explicit BootApp(std::optional<uint32_t> seed = std::nullopt) : seedOverride(seed) {}
  std::optional<uint32_t> seedOverride;
  void Awake() override;
  void Update() override;
};

// On the persistent "GameSceneController" object: drives the scene loop every frame.
class GameSceneController : public engine::Component {
 public:
  void Update() override;
};

// Calls its action when the application quits; nothing in the game attaches one.
class AppQuitDelegate : public engine::Component {
 public:
  void setAppQuitDelegate(std::function<void()> action) { _action = std::move(action); }
  void OnApplicationQuit() override {
    if (_action) _action();
  }

 private:
  std::function<void()> _action;
};

#pragma once
// One coin of the course: its object, its animation ("Default" spins it, "GetCoin" plays the
// pickup), and whether it was collected through ExecGetCoin.
#include "engine/core/handle.h"

namespace engine {
class Animator;
class SceneObject;
class World;
}  // namespace engine

class CoinView {
 public:
  // Takes the coin's object and the first animator on it or below it.
  explicit CoinView(engine::SceneObject& coin);

  // Shown again, spinning in its "Default" state, not collected.
  void Startup();
  // Shown, playing the pickup, collected: Update hides it once the pickup has played.
  void ExecGetCoin();
  void Update();
  // The pickup animation alone (the course's touch path leaves the coin uncollected).
  void SetTrigger(const char* trigger);

  // The coin's object, or null once it is gone.
  engine::SceneObject* Coin() const;
  engine::Animator* animator() const;
  bool isGetCoin() const { return isGetCoin_; }

 private:
  engine::World* world_;
  engine::ObjectHandle coin_;
  engine::ObjectHandle animatorObject_;  // the object that carries the animator
  bool isGetCoin_ = false;
};

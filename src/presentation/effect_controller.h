#pragma once
// The race's short effects: one impact flash, and pools of ten coin bursts and ten hammer
// strikes, played where the effect model asks. The 21 views are made with the controller and
// reused; a request that finds every view of its pool still playing is dropped.
#include <array>
#include <memory>

#include "engine/core/math.h"
#include "presentation/effect_view.h"

namespace engine {
class World;
}

class EffectController {
 public:
  static constexpr int POOL_SIZE = 10;
  static constexpr const char* IMPACT_EFFECT_PATH = "Prefab/Effect/Eff_Impact_001";
  static constexpr const char* GET_COIN_EFFECT_PATH = "Prefab/Effect/Eff_GetCoin_001";
  static constexpr const char* HAMMER_EFFECT_PATH = "Prefab/Effect/Eff_Hammer_001";

  explicit EffectController(engine::World& world);
  ~EffectController();
  EffectController(const EffectController&) = delete;
  EffectController& operator=(const EffectController&) = delete;

  // Builds the effects and installs the effect model's callbacks.
  void createView();
  void update() {}
  // Destroys the effects and clears the effect model's callbacks; harmless without effects.
  void deleteView();

  // A new impact restarts the one impact effect at the new place.
  void PlayImpactEffect(const engine::Vec3& pos);
  void PlayGetCoinEffect(const engine::Vec3& pos);
  void PlayHammerEffect(const engine::Vec3& pos);

  EffectView& impactEffectView() { return impactEffectView_; }
  std::array<EffectView, POOL_SIZE>& getCoinEffectViews() { return getCoinEffectViews_; }
  std::array<EffectView, POOL_SIZE>& impactHammerEffectViews() { return impactHammerEffectViews_; }

 private:
  using Pool = std::array<EffectView, POOL_SIZE>;
  static void PlayFromPool(Pool& pool, const engine::Vec3& pos);

  engine::World& world_;
  EffectView impactEffectView_;
  Pool getCoinEffectViews_;
  Pool impactHammerEffectViews_;
  // The model's callbacks hold this weakly: one that outlives the controller does nothing.
  std::shared_ptr<EffectController*> self_;
};

#pragma once
// The one place through which race models ask for a visual effect at a world position: an
// impact flash, a coin burst, a hammer strike. It forwards each request to the effect views'
// callback and remembers the last impact and hammer positions.
#include <functional>

#include "engine/core/math.h"

class IngameEffectModel {
 public:
  virtual ~IngameEffectModel() = default;

  void ExecImpactEffect(const engine::Vec3& pos);
  void ExecGetCoinEffect(const engine::Vec3& pos);
  void ExecHammerEffect(const engine::Vec3& pos);
  // Prepares the effect views for a race.
  void Startup();
  virtual void ClearDelegate();

  engine::Vec3 ImpactEffectPos{0, 0, 0};
  std::function<void(const engine::Vec3&)> ImpactEffectDelegate;
  std::function<void(const engine::Vec3&)> GetCoinEffectDelegate;
  engine::Vec3 HammerEffectPos{0, 0, 0};
  std::function<void(const engine::Vec3&)> HammerEffectDelegate;
  std::function<void()> StartDelegate;
};

/*
 * Connects the effect model's requests to reusable effect views. createView builds the views and
 * installs callbacks that lead to the Play methods, which either restart the single impact view or
 * take an idle one from a pool. deleteView destroys the views and clears the callbacks, so
 * createView has to run again before effects can play.
 */
#include "presentation/effect_controller.h"

#include "race/ingame_effect_model.h"
#include "registry/model_manager.h"

EffectController::EffectController(engine::World& world)
    : world_(world), self_(std::make_shared<EffectController*>(this)) {}

EffectController::~EffectController() = default;

void EffectController::createView() {
  IngameEffectModel& effects = ModelManager::IngameEffectModel();
  std::weak_ptr<EffectController*> weak = self_;
  // Wraps a member function as a position callback. The weak pointer is locked on each call, so
  // the callback can tell whether the controller still exists.
  auto bind = [weak](void (EffectController::*play)(const engine::Vec3&)) {
    return [weak, play](const engine::Vec3& pos) {
      if (auto self = weak.lock()) ((*self)->*play)(pos);
    };
  };
  impactEffectView_.create(world_, IMPACT_EFFECT_PATH);
  // The countdown's set-up stops an impact left over from the previous race.
  effects.StartDelegate = [weak] {
    if (auto self = weak.lock()) (*self)->impactEffectView_.StopEffect();
  };
  effects.ImpactEffectDelegate = bind(&EffectController::PlayImpactEffect);
  for (EffectView& view : getCoinEffectViews_) view.create(world_, GET_COIN_EFFECT_PATH);
  effects.GetCoinEffectDelegate = bind(&EffectController::PlayGetCoinEffect);
  for (EffectView& view : impactHammerEffectViews_) view.create(world_, HAMMER_EFFECT_PATH);
  effects.HammerEffectDelegate = bind(&EffectController::PlayHammerEffect);
}

void EffectController::deleteView() {
  impactEffectView_.delete_();
  for (EffectView& view : getCoinEffectViews_) view.delete_();
  for (EffectView& view : impactHammerEffectViews_) view.delete_();
  ModelManager::IngameEffectModel().ClearDelegate();
}

void EffectController::PlayImpactEffect(const engine::Vec3& pos) {
  impactEffectView_.PlayEffect();
  impactEffectView_.SetPos(pos);
}

void EffectController::PlayGetCoinEffect(const engine::Vec3& pos) {
  PlayFromPool(getCoinEffectViews_, pos);
}

void EffectController::PlayHammerEffect(const engine::Vec3& pos) {
  PlayFromPool(impactHammerEffectViews_, pos);
}

void EffectController::PlayFromPool(Pool& pool, const engine::Vec3& pos) {
  for (EffectView& view : pool) {
    // The first idle view in array order is taken: with views 0 to 2 still playing, the request
    // goes to view 3. A view without a prefab also counts as idle, and playing it shows nothing.
    if (view.IsAliveEffect()) continue;
    view.PlayEffect();
    view.SetPos(pos);
    return;
  }
}

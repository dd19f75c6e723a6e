/*
 * Runs a coin's pickup through its animator's triggers and a collected flag. The coin and the
 * animator's object are kept as handles and resolved on each use, so an object that has gone is
 * skipped. ExecGetCoin sets the flag, and Update acts only while it is set.
 */
#include "presentation/coin_view.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"

namespace {

constexpr const char* kDefault = "Default";
constexpr const char* kGetCoin = "GetCoin";

}  // namespace

CoinView::CoinView(engine::SceneObject& coin) : world_(&coin.world()), coin_(coin.handle()) {
  if (auto* anim = coin.GetComponentInChildren<engine::Animator>()) {
    animatorObject_ = anim->gameObject().handle();
  }
}

engine::SceneObject* CoinView::Coin() const {
  return engine::Resolve(*world_, coin_);
}

engine::Animator* CoinView::animator() const {
  if (engine::SceneObject* o = engine::Resolve(*world_, animatorObject_)) {
    return o->GetComponent<engine::Animator>();
  }
  return nullptr;
}

void CoinView::SetTrigger(const char* trigger) {
  if (engine::Animator* anim = animator()) anim->SetTrigger(trigger);
}

void CoinView::Startup() {
  // Update may have left the coin inactive, so it is shown before its trigger is set.
  if (engine::SceneObject* coin = Coin()) coin->SetActive(true);
  SetTrigger(kDefault);
  isGetCoin_ = false;
}

void CoinView::ExecGetCoin() {
  if (engine::SceneObject* coin = Coin()) coin->SetActive(true);
  SetTrigger(kGetCoin);
  isGetCoin_ = true;
}

void CoinView::Update() {
  if (!isGetCoin_) return;
  engine::Animator* anim = animator();
  if (anim && anim->GetCurrentStateNormalizedTime(0) >= 1) {
    // The flag stays set after hiding, so isGetCoin remains true until the next Startup.
    if (engine::SceneObject* coin = Coin()) coin->SetActive(false);
  }
}

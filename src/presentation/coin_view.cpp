#include "presentation/coin_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

#if __has_include("engine/anim/animator.h")
#include "engine/anim/animator.h"
#define SLIDERUN_HAS_ANIMATOR 1
#endif

namespace {

constexpr const char* kDefault = "Default";
constexpr const char* kGetCoin = "GetCoin";

}  // namespace

CoinView::CoinView(engine::SceneObject& coin) : world_(&coin.world()), coin_(coin.handle()) {
#ifdef SLIDERUN_HAS_ANIMATOR
  if (auto* anim = coin.GetComponentInChildren<engine::Animator>()) {
    animatorObject_ = anim->gameObject().handle();
  }
#endif
}

engine::SceneObject* CoinView::Coin() const {
  return world_->Resolve(coin_);
}

engine::Animator* CoinView::animator() const {
#ifdef SLIDERUN_HAS_ANIMATOR
  if (engine::SceneObject* o = world_->Resolve(animatorObject_)) {
    return o->GetComponent<engine::Animator>();
  }
#endif
  return nullptr;
}

void CoinView::SetTrigger(const char* trigger) {
#ifdef SLIDERUN_HAS_ANIMATOR
  if (engine::Animator* anim = animator()) anim->SetTrigger(trigger);
#else
  (void)trigger;
#endif
}

void CoinView::Startup() {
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
#ifdef SLIDERUN_HAS_ANIMATOR
  engine::Animator* anim = animator();
  if (anim && anim->GetCurrentStateNormalizedTime(0) >= 1) {
    if (engine::SceneObject* coin = Coin()) coin->SetActive(false);
  }
#endif
}

// The race's effects: the impact flash, the pools of ten coin bursts and ten hammer strikes, the
// hammer's animation event and the coin's pickup, on the shipped effect, coin and hammer assets.
#include "presentation/effect_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "engine/anim/animator.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "presentation/coin_view.h"
#include "presentation/exec_effect_component.h"
#include "race/ingame_effect_model.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "test_support.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;

class EffectTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
    GameContext::clock().Reset();
    RegisterGameComponents();
    ModelManager::reset();
    ModelManager::initialize();
  }
  void TearDown() override {
    controller.deleteView();
    ModelManager::reset();
    engine::Resources::SetRoot(previousRoot_);
  }
  void Frames(int n) { test::RunFrames(world, n); }
  static IngameEffectModel& Effects() { return ModelManager::IngameEffectModel(); }

  std::string previousRoot_ = engine::Resources::Root();
  engine::World world;
  EffectController controller{world};
};

Vec3 PosOf(EffectView& view) {
  return view.prefab()->transform().position();
}

TEST_F(EffectTest, ViewsStartStoppedWithNothingLoopingAndTheModelIsBound) {
  controller.createView();
  std::vector<EffectView*> all{&controller.impactEffectView()};
  for (EffectView& v : controller.getCoinEffectViews()) all.push_back(&v);
  for (EffectView& v : controller.impactHammerEffectViews()) all.push_back(&v);
  ASSERT_EQ(all.size(), 21u);
  for (EffectView* view : all) {
    ASSERT_NE(view->prefab(), nullptr);
    EXPECT_TRUE(view->prefab()->activeSelf());
    EXPECT_FALSE(view->effects().empty());
    EXPECT_FALSE(view->IsAliveEffect());
    for (const engine::ParticleSystem* fx : view->effects()) EXPECT_FALSE(fx->looping());
  }
  EXPECT_TRUE(Effects().ImpactEffectDelegate);
  EXPECT_TRUE(Effects().GetCoinEffectDelegate);
  EXPECT_TRUE(Effects().HammerEffectDelegate);
  EXPECT_TRUE(Effects().StartDelegate);

  controller.deleteView();
  controller.deleteView();  // harmless the second time
  EXPECT_FALSE(Effects().ImpactEffectDelegate);
  EXPECT_FALSE(Effects().StartDelegate);
  Effects().ExecImpactEffect(Vec3(1, 2, 3));  // dropped without a listener
  Frames(1);
  EXPECT_EQ(world.roots().size(), 0u) << "every effect object is gone";
}

struct PoolCase {
  const char* name;
  std::function<void(const Vec3&)> request;
  std::function<std::array<EffectView, EffectController::POOL_SIZE>&(EffectController&)> pool;
};

TEST_F(EffectTest, TenOfAKindPlayAtOnceTheEleventhIsDroppedAndTheFirstToFinishIsReused) {
  controller.createView();
  const PoolCase cases[] = {{"coin", [](const Vec3& p) { Effects().ExecGetCoinEffect(p); },
                             [](EffectController & c) -> auto& {return c.getCoinEffectViews();
}
}  // namespace
, {"hammer", [](const Vec3& p) { Effects().ExecHammerEffect(p); },
   [](EffectController& c) -> auto& {return c.impactHammerEffectViews();
}
}
,
}
;
for (const PoolCase& c : cases) {
  SCOPED_TRACE(c.name);
  auto& pool = c.pool(controller);
  for (int i = 0; i < 11; ++i) c.request(Vec3(-2.0f * i, 0, 1));
  for (int i = 0; i < EffectController::POOL_SIZE; ++i) {
    EXPECT_TRUE(pool[i].IsAliveEffect()) << i;
    EXPECT_EQ(PosOf(pool[i]), Vec3(-2.0f * i, 0, 1)) << i;
  }
  Frames(3);
  c.request(Vec3(-50, 0, 0));  // all ten still playing: nowhere to show it
  for (EffectView& view : pool) EXPECT_NE(PosOf(view), Vec3(-50, 0, 0));
  // Once they have played out, the first view in the pool shows the next one.
  Frames(60);
  for (EffectView& view : pool) EXPECT_FALSE(view.IsAliveEffect());
  c.request(Vec3(7, 0, 7));
  EXPECT_EQ(PosOf(pool[0]), Vec3(7, 0, 7));
  EXPECT_TRUE(pool[0].IsAliveEffect());
  EXPECT_FALSE(pool[1].IsAliveEffect());
}
}

TEST_F(EffectTest, ASecondImpactMovesAndRestartsTheOneImpactEffect) {
  controller.createView();
  EffectView& impact = controller.impactEffectView();
  Effects().ExecImpactEffect(Vec3(-10, 0.5f, 2));
  Frames(3);
  ASSERT_TRUE(impact.IsAliveEffect());
  Effects().ExecImpactEffect(Vec3(-20, 0.5f, -2));
  EXPECT_EQ(PosOf(impact), Vec3(-20, 0.5f, -2));
  EXPECT_EQ(Effects().ImpactEffectPos, Vec3(-20, 0.5f, -2));
  // Restarted: it lives on for a whole effect from the second request.
  Frames(5);
  EXPECT_TRUE(impact.IsAliveEffect());
  // The countdown's set-up puts a leftover impact away.
  Effects().Startup();
  EXPECT_FALSE(impact.prefab()->activeSelf());
  EXPECT_FALSE(impact.IsAliveEffect());
}

TEST_F(EffectTest, AHammerStrikeAsksForItsEffectWhereTheHammerLands) {
  // The hammer of the courses: its clip's "HammerEffect" event at the strike reaches the
  // component on the animated object, which names its parent's place (the strike point).
  engine::SceneObject* strike = world.CreateObject("Hammer_01");
  strike->transform().SetPosition(Vec3(-30, 0, 1.7f));
  engine::SceneObject* hammer = world.CreateObject("Hammer", strike);
  hammer->transform().SetLocalPosition(Vec3(0, 0.7f, 4.75f));
  world.CreateObject("Arm", hammer);
  hammer->AddComponent<ExecEffectComponent>();
  auto* animator = hammer->AddComponent<engine::Animator>();
  animator->Configure({{"controller", "Prefab/Stage/Anim/AC_Hammer_P0"}});
  std::vector<Vec3> strikes;
  Effects().HammerEffectDelegate = [&](const Vec3& p) { strikes.push_back(p); };
  Frames(30 * 3);  // one swing
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0], Vec3(-30, 0, 1.7f));
  EXPECT_EQ(Effects().HammerEffectPos, Vec3(-30, 0, 1.7f));
  // Other events are not the hammer's.
  hammer->GetComponent<ExecEffectComponent>()->OnAnimationEvent("Footstep");
  EXPECT_EQ(strikes.size(), 1u);
}

TEST_F(EffectTest, ACollectedCoinPlaysItsPickupAndHidesWhenItHasPlayed) {
  engine::SceneObject* coin = world.Instantiate("Prefab/Stage/Parts/CoinPrefab");
  ASSERT_NE(coin, nullptr);
  CoinView view(*coin);
  ASSERT_NE(view.animator(), nullptr);
  Frames(1);
  EXPECT_TRUE(view.animator()->IsInState("Default"));
  view.ExecGetCoin();
  view.Update();
  Frames(1);
  EXPECT_TRUE(view.animator()->IsInState("GetCoin"));
  EXPECT_TRUE(coin->activeSelf()) << "shown while the pickup plays";
  for (int i = 0; i < 20; ++i) {
    view.Update();
    Frames(1);
  }
  view.Update();
  EXPECT_FALSE(coin->activeSelf());
  // A new race shows it again, spinning.
  view.Startup();
  Frames(1);
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_FALSE(view.isGetCoin());
  EXPECT_TRUE(view.animator()->IsInState("Default"));
}

}  // namespace

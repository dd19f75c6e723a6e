/*
 * Checks that effect requests go straight to the callbacks set on the model, in call order and
 * with their position. One case records what the callbacks receive; the other clears them first
 * and shows that the impact and hammer positions are stored whether or not anything listens.
 */
#include "race/ingame_effect_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec3;

TEST(IngameEffectModel, RequestsReachTheViewsAndPositionsAreKept) {
  IngameEffectModel m;
  std::vector<std::string> seen;
  m.ImpactEffectDelegate = [&](const Vec3& p) { seen.push_back("impact " + std::to_string(p.x)); };
  m.GetCoinEffectDelegate = [&](const Vec3& p) { seen.push_back("coin " + std::to_string(p.x)); };
  m.HammerEffectDelegate = [&](const Vec3& p) { seen.push_back("hammer " + std::to_string(p.x)); };
  m.StartDelegate = [&] { seen.push_back("start"); };
  m.Startup();
  m.ExecImpactEffect({1, 0, 0});
  m.ExecGetCoinEffect({2, 0, 0});
  m.ExecHammerEffect({3, 0, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "impact 1.000000", "coin 2.000000",
                                            "hammer 3.000000"}));
  EXPECT_EQ(m.ImpactEffectPos, Vec3(1, 0, 0));
  EXPECT_EQ(m.HammerEffectPos, Vec3(3, 0, 0));
}

TEST(IngameEffectModel, WithoutListenersRequestsAreDroppedAfterStoring) {
  IngameEffectModel m;
  int calls = 0;
  m.ImpactEffectDelegate = [&](const Vec3&) { ++calls; };
  m.GetCoinEffectDelegate = [&](const Vec3&) { ++calls; };
  m.HammerEffectDelegate = [&](const Vec3&) { ++calls; };
  m.StartDelegate = [&] { ++calls; };
  // All four callbacks are set before the clear, so one that survived it would raise the count
  // above zero in the requests below.
  m.ClearDelegate();
  m.Startup();
  m.ExecImpactEffect({4, 5, 6});
  m.ExecGetCoinEffect({1, 1, 1});
  m.ExecHammerEffect({7, 8, 9});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(m.ImpactEffectPos, Vec3(4, 5, 6));
  EXPECT_EQ(m.HammerEffectPos, Vec3(7, 8, 9));
}

}  // namespace

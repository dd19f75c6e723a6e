#include "race/ingame_disp_coin_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "util/game_context.h"

namespace {

class DispCoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::clock().Reset();
    model.DelegateUpdateDispCoin = [this](int64_t v) { shown.push_back(v); };
  }
  void TearDown() override { GameContext::clock().Reset(); }
  // One frame of `dt` seconds; returns the value sent.
  int64_t Step(float dt) {
    GameContext::clock().BeginFrame(dt);
    model.Update();
    return shown.back();
  }
  IngameDispCoinModel model;
  std::vector<int64_t> shown;
};

TEST_F(DispCoinTest, CountsFromZeroToHundredOverHalfASecond) {
  model.SetCoin(100);
  ASSERT_EQ(shown, std::vector<int64_t>{0});  // the count starts from what is shown
  EXPECT_EQ(Step(0.125f), 25);
  EXPECT_EQ(Step(0.125f), 50);
  EXPECT_EQ(Step(0.25f), 100);
  // Every later frame still sends the value.
  EXPECT_EQ(Step(0.125f), 100);
  EXPECT_EQ(shown.size(), 5u);
}

TEST_F(DispCoinTest, SameTargetRestartsNothing) {
  model.SetCoin(100);
  Step(0.25f);
  model.SetCoin(100);
  EXPECT_EQ(shown.size(), 2u);  // no callback, no restart
  EXPECT_EQ(Step(0.25f), 100);
}

TEST_F(DispCoinTest, NewTargetMidCountContinuesFromShownValueOverFreshHalfSecond) {
  model.SetCoin(100);
  Step(0.25f);  // shows 50
  model.SetCoin(200);
  EXPECT_EQ(shown.back(), 50);
  EXPECT_EQ(model.prevCoin, 50);
  EXPECT_EQ(Step(0.25f), 125);
  EXPECT_EQ(Step(0.25f), 200);
}

TEST_F(DispCoinTest, InitCoinShowsAtOnceAndCountsDown) {
  model.InitCoin(300);
  EXPECT_EQ(shown, std::vector<int64_t>{300});
  EXPECT_EQ(Step(0.1f), 300);  // already at rest
  model.SetCoin(100);
  EXPECT_EQ(Step(0.25f), 200);
  // Truncation towards zero, also below zero.
  model.InitCoin(0);
  model.SetCoin(-3);
  EXPECT_EQ(Step(0.25f), -1);  // -1.5 shows -1
}

TEST_F(DispCoinTest, LargeCountsInterpolateInSinglePrecision) {
  const int64_t big = (int64_t{1} << 24) + 1;  // not a float
  model.SetCoin(big);
  EXPECT_EQ(Step(0.5f), big - 1);
  model.InitCoin(0);
  model.SetCoin(INT64_MAX);
  EXPECT_EQ(Step(0.5f), INT64_MAX);  // the float end of the range, held at the largest value
}

}  // namespace

// The matching screen's timeline and the podium characters' slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "screen_test_support.h"
#include "screens/ingame_loading_ui_model.h"
#include "screens/ingame_ui_characters_model.h"
#include "util/game_context.h"

namespace {

// Runs the matching screen's model frame by frame and records its callbacks as a list of events,
// then checks their order and timing. Run is the shared driver: it sets the rival count, hooks the
// delegates, starts the model and steps the clock before each Update. The character tests further
// down need no timeline; they check the slot list, the model lookup and the offset callbacks
// directly.
class LoadingUIModelTest : public ScreenModelTest {
 protected:
  struct Event {
    int frame;
    int npc;  // -1: OK message, -2: end
  };
  // Frames count from 1 and the lambdas read the loop's counter by reference, so an event at frame
  // 0 would have fired inside Startup. Events of the same frame keep their call order.
  std::vector<Event> Run(int npcNum, int frames, std::vector<float>* rates = nullptr) {
    user().SetNpcNum(npcNum);
    IngameLoadingUIModel& loading = ModelManager::IngameLoadingUIModel();
    std::vector<Event> events;
    int frame = 0;
    loading.NPCActiveTimingDelegate = [&](int i) { events.push_back({frame, i}); };
    loading.CountDownEndDelegate = [&] { events.push_back({frame, -1}); };
    loading.LoadingEndDelegate = [&] { events.push_back({frame, -2}); };
    if (rates) loading.UpdateTimeRateDelegate = [&](float r) { rates->push_back(r); };
    loading.Startup();
    for (frame = 1; frame <= frames; ++frame) {
      GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
      loading.Update();
    }
    // The lambdas hold references to this call's locals, while the model stays in ModelManager
    // after the return; left in place, they would dangle.
    loading.NPCActiveTimingDelegate = nullptr;
    loading.CountDownEndDelegate = nullptr;
    loading.LoadingEndDelegate = nullptr;
    loading.UpdateTimeRateDelegate = nullptr;
    return events;
  }
};

TEST_F(LoadingUIModelTest, RivalsAppearInOrderAndTheLastWithTheOkMessage) {
  // A fixed seed keeps the random gaps the same from run to run.
  GameContext::random().InitState(7);
  const std::vector<Event> events = Run(4, 200);
  ASSERT_EQ(events.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(events[static_cast<size_t>(i)].npc, i);
  // Gaps of 0.5 to 1.2 s between the first three.
  for (int i = 1; i < 3; ++i) {
    // At 30 frames a second, 0.5 s is 15 frames and 1.2 s is 36; the bounds add one frame either
    // way. The last rival's gap is left out because it is tied to the OK message at four seconds.
    const int gap = events[static_cast<size_t>(i)].frame - events[static_cast<size_t>(i - 1)].frame;
    EXPECT_GE(gap, 14);
    EXPECT_LE(gap, 37);
  }
  EXPECT_NEAR(events[3].frame, 120, 1);
  EXPECT_EQ(events[4].npc, -1) << "the last rival comes just before the OK message";
  EXPECT_EQ(events[4].frame, events[3].frame);
  EXPECT_EQ(events[5].npc, -2);
  EXPECT_NEAR(events[5].frame, 150, 1);
}

TEST_F(LoadingUIModelTest, WithoutRivalsOnlyTheOkMessageAndTheEnd) {
  const std::vector<Event> events = Run(0, 200);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].npc, -1);
  EXPECT_EQ(events[1].npc, -2);
}

TEST_F(LoadingUIModelTest, ProgressRunsFromZeroToOneOverFourSeconds) {
  std::vector<float> rates;
  Run(1, 150, &rates);
  // One rate per Update, so index n holds the rate after frame n + 1: index 59 is 60 / 120 = 0.5.
  ASSERT_EQ(rates.size(), 150u);
  EXPECT_NEAR(rates[0], 1.0f / 120, 1e-4);
  EXPECT_NEAR(rates[59], 0.5f, 1e-4) << "half after two seconds";
  // Frame 126 lies past the four seconds, so the rate must stop at 1 and not run on.
  EXPECT_FLOAT_EQ(rates[125], 1.0f);
  EXPECT_FLOAT_EQ(rates.back(), 1.0f);
  EXPECT_FLOAT_EQ(ModelManager::IngameLoadingUIModel().GetTimeRate(), 1.0f);
}

class UICharactersModelTest : public ScreenModelTest {};

TEST_F(UICharactersModelTest, IndexesAboveFourUseTheFifthModel) {
  IngameUICharactersModel& characters = ModelManager::IngameUICharactersModel();
  EXPECT_EQ(&characters.GetModel(7), &characters.GetModel(4));
  EXPECT_EQ(&characters.GetPlayerModel(),
            &characters.GetModel(IngameUICharactersModel::CharacterIndex::PLAYER));
  EXPECT_EQ(characters.GetModel(2).PosOffset, IngameUICharacterModel::POS_OFFSET_DEFAULT);
  EXPECT_EQ(characters.GetModel(2).RotOffset, engine::Vec3(0, 180, 0));
}

TEST_F(UICharactersModelTest, ShuffledSlotsHoldEachSlotOnceAndWidenOnWideScreens) {
  struct Case {
    int npcNum, width, height;
    size_t slots;
    float widen;
  };
  // Slots are the rivals plus the player, at most five, so nine rivals still give 5. The widening
  // is the screen's width / height over 9:16: 1440 x 1920 gives 0.75 * 16 / 9 = 4 / 3.
  const Case cases[] = {{0, 1080, 1920, 1, 1.0f},
                        {1, 1080, 1920, 2, 1.0f},
                        {3, 1080, 1920, 4, 1.0f},
                        {4, 1440, 1920, 5, 4.0f / 3},
                        {9, 640, 1136, 5, 1.7777778f * 640 / 1136}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.npcNum);
    // Screen size and rival count both shape the list, so they are set before it is fetched.
    engine::Platform::Get().device.screenWidth = c.width;
    engine::Platform::Get().device.screenHeight = c.height;
    user().SetNpcNum(c.npcNum);
    std::vector<engine::Vec3> got =
        ModelManager::IngameUICharactersModel().GetLoadingRandomPosList();
    std::vector<engine::Vec3> want = IngameUICharactersModel::SlotsFor(c.npcNum);
    ASSERT_EQ(got.size(), c.slots);
    for (engine::Vec3& slot : want) slot.x *= c.widen;
    // The shuffle makes the order unpredictable; sorting both lists the same way lets them be
    // compared slot by slot, which also catches a slot that is doubled or left out.
    const auto less = [](const engine::Vec3& a, const engine::Vec3& b) {
      return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    };
    std::sort(got.begin(), got.end(), less);
    std::sort(want.begin(), want.end(), less);
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-4);
      EXPECT_FLOAT_EQ(got[i].y, want[i].y);
      EXPECT_FLOAT_EQ(got[i].z, want[i].z);
    }
  }
  EXPECT_EQ(IngameUICharactersModel::SlotsFor(0)[0], engine::Vec3(0, -0.223f, 5.687f));
}

TEST_F(UICharactersModelTest, UpdateReappliesTheOffsetsThroughTheCallbacks) {
  IngameUICharacterModel& model = ModelManager::IngameUICharactersModel().GetModel(1);
  std::vector<engine::Vec3> placed;
  model.UpdatePosOffsetDelegate = [&](const engine::Vec3& p) { placed.push_back(p); };
  // The callback is already hooked here, so the single call expected below covers both this setter
  // and Update.
  model.SetOffsetPosRot({1, 2, 3}, {0, 90, 0});
  ModelManager::IngameUICharactersModel().Update();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], engine::Vec3(1, 2, 3));
  // Clearing through the collection must also empty the callback of a single model.
  ModelManager::IngameUICharactersModel().ClearDelegate();
  EXPECT_FALSE(model.UpdatePosOffsetDelegate);
}

}  // namespace

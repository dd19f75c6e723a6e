// Sound effects end to end on the recording device: SeModel's rules, the controller's bindings
// and SePlayer's two channels.
#include "audio/se_player.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "audio/se_model.h"
#include "audio/se_player_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "test_support.h"
#include "util/game_context.h"

namespace {

using SE = SeModel::SENumber;

// Set-up loads the effect table but leaves the player to CreatePlayer, because clips are loaded
// when the player is created. A test that needs extra rows adds them first.
class SePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::clock().Reset();
    ModelManager::initialize();
  }
  void TearDown() override {
    // The controller goes while the registry and the world still exist.
    controller.reset();
    ModelManager::reset();
  }
  void CreatePlayer() {
    controller = std::make_unique<SePlayerController>();
    controller->createPlayer(world);
  }
  SeModel& se() { return ModelManager::SeModel(); }
  // Valid from CreatePlayer until deletePlayer, which leaves sePlayer null.
  SePlayer& player() { return *controller->sePlayer; }
  engine::RecordingAudioDevice& device() {
    return dynamic_cast<engine::RecordingAudioDevice&>(engine::AudioSystem::Of(world).device());
  }
  // The pointers lead into the device's own list of voices, so collect them again after anything
  // that starts or ends a voice.
  std::vector<const engine::RecordingAudioDevice::Voice*> VoicesOf(const std::string& clip) {
    std::vector<const engine::RecordingAudioDevice::Voice*> out;
    for (const auto& v : device().voices()) {
      if (v.clip->path == clip) out.push_back(&v);
    }
    return out;
  }

  engine::World world;
  std::unique_ptr<SePlayerController> controller;
};

TEST_F(SePlayerTest, TheSwitchOffSilencesEveryEffectAndLeavesTheVolumeAlone) {
  CreatePlayer();
  // Writing the field skips setVolume, so the channels are not told. Model and channels now hold
  // different values, 0.6 and 0.3, which shows whether a play has touched the channels.
  se().Volume = 0.6f;
  player().oneShotChannel()->SetVolume(0.3f);
  player().loopChannel()->SetVolume(0.3f);
  ModelManager::UserDataModel().SetSEOn(false);
  engine::TraceCapture trace;
  for (int id = 1; id <= 14; ++id) se().playSE(static_cast<SE>(id));
  EXPECT_TRUE(device().played().empty());
  EXPECT_TRUE(trace.OfType("se").empty());
  EXPECT_FLOAT_EQ(player().oneShotChannel()->volume(), 0.3f);
  EXPECT_FLOAT_EQ(player().loopChannel()->volume(), 0.3f);
  EXPECT_FLOAT_EQ(se().Volume, 0.6f);

  ModelManager::UserDataModel().SetSEOn(true);
  se().playSE(SE::TAP);
  EXPECT_EQ(device().played().size(), 1u) << "read on every call";
  EXPECT_FLOAT_EQ(player().oneShotChannel()->volume(), 0.6f) << "playing reapplies the volume";
}

// After every effect played (a one-shot, a loop, a row whose clip is missing) the effect volume
// and mute are set again on both channels: the player sets them from the model, and the model
// passes its volume on once more through the controller's binding, whatever changed a channel in
// between.
TEST_F(SePlayerTest, EveryPlayAppliesTheEffectVolumeAgainToBothChannels) {
  se().addParam({20, "run", true});
  se().addParam({21, "no_such_clip", false});
  CreatePlayer();
  // Keeps the controller's binding so that the wrapper below can pass the volume on. The wrapper
  // has to be installed after CreatePlayer, which is what makes that binding.
  const auto bound = se().DelegateSetSEVolume;
  std::vector<float> passedOn;
  std::vector<float> setByThePlayer;  // the channels' volumes as the model passes its own on
  se().DelegateSetSEVolume = [&](float volume) {
    passedOn.push_back(volume);
    setByThePlayer = {player().oneShotChannel()->volume(), player().loopChannel()->volume()};
    bound(volume);
  };
  for (const int id : {static_cast<int>(SE::TAP), 20, 21}) {
    SCOPED_TRACE("effect " + std::to_string(id));
    se().setVolume(0.4f);
    // setVolume has just gone through the wrapper itself, so its call is dropped to count only
    // those made by playSE.
    passedOn.clear();
    for (engine::AudioSource* channel : {player().oneShotChannel(), player().loopChannel()}) {
      // Puts both channels out of step with the model, so the values checked below can come only
      // from the play.
      channel->SetVolume(0.9f);
      channel->SetMute(true);
    }
    se().playSE(static_cast<SE>(id));
    EXPECT_EQ(passedOn, std::vector<float>{0.4f}) << "the model applies its volume once more";
    // The wrapper reads the channels before calling the controller's binding. They stood at 0.9,
    // so finding 0.4 there means the player had already set them.
    EXPECT_EQ(setByThePlayer, (std::vector<float>{0.4f, 0.4f})) << "the player set it first";
    for (engine::AudioSource* channel : {player().oneShotChannel(), player().loopChannel()}) {
      EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
      EXPECT_FALSE(channel->mute());
    }
  }
}

TEST_F(SePlayerTest, AnIdWithoutARowOrAClipIsSilent) {
  se().addParam({50, "no_such_clip", false});
  CreatePlayer();
  EXPECT_FALSE(player().hasClip("no_such_clip"));
  // Id 99 has no row at all, while 50 has a row whose clip cannot be loaded. Both end without a
  // voice.
  se().playSE(static_cast<SE>(99));
  se().playSE(static_cast<SE>(50));
  EXPECT_TRUE(device().played().empty());
}

TEST_F(SePlayerTest, TwoQuickTapsOverlap) {
  CreatePlayer();
  engine::TraceCapture trace;
  se().playSE(SE::TAP);
  test::RunFrames(world, 1);
  se().playSE(SE::TAP);
  const auto taps = VoicesOf("Sound/SE/tap");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_TRUE(taps[0]->audible() && taps[1]->audible());
  EXPECT_GT(taps[0]->position, 0.0) << "the first goes on";
  const auto events = trace.OfType("se");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["id"], 1);
  EXPECT_EQ(events[1]["clip"], "tap");
  // The first tap came on frame 0 and one frame has run since.
  EXPECT_EQ(events[1]["frame"], 1);
}

TEST_F(SePlayerTest, ALoopReplacesTheLoopAndOutlastsTheSwitch) {
  se().addParam({20, "run", true});
  se().addParam({21, "sliding", true});
  CreatePlayer();
  se().playSE(static_cast<SE>(20));
  test::RunFrames(world, 5);
  se().playSE(SE::TAP);
  se().playSE(static_cast<SE>(21));
  // The loop channel holds one clip at a time, so starting "sliding" ends "run".
  EXPECT_TRUE(VoicesOf("Sound/SE/run").empty());
  ASSERT_EQ(VoicesOf("Sound/SE/sliding").size(), 1u);
  EXPECT_EQ(VoicesOf("Sound/SE/sliding")[0]->position, 0.0) << "from its beginning";
  EXPECT_EQ(VoicesOf("Sound/SE/tap").size(), 1u) << "one-shots are on the other channel";

  ModelManager::UserDataModel().SetSEOn(false);
  // With the switch off this request is ignored, so it neither starts "run" nor disturbs the loop
  // already playing.
  se().playSE(static_cast<SE>(20));
  test::RunFrames(world, 90);  // three seconds, three times the clip
  ASSERT_EQ(VoicesOf("Sound/SE/sliding").size(), 1u);
  EXPECT_TRUE(VoicesOf("Sound/SE/sliding")[0]->audible());
  EXPECT_TRUE(player().loopChannel()->isPlaying());

  se().stopLoopSE();
  // The tap has run out during the 90 frames, so ending the loop leaves no voice.
  EXPECT_TRUE(device().voices().empty());
}

TEST_F(SePlayerTest, ClipsLoadOnceAndTheFirstRowOfAnIdWins) {
  se().addParam({30, "count", false});
  se().addParam({30, "goal", false});
  se().addParam({31, "count", false});
  std::set<std::string> clips;
  // A set, because rows may share a clip: "count" appears in two of the added rows but is loaded
  // once.
  for (const SeParam& row : se().getSeParams()) clips.insert(row.name);
  // The counter is static and includes loads made earlier in the run, so only the difference is
  // compared.
  const int before = engine::Resources::fileLoads();
  CreatePlayer();
  EXPECT_EQ(engine::Resources::fileLoads() - before, 1 + static_cast<int>(clips.size()))
      << "the template and each clip once";
  se().playSE(static_cast<SE>(30));
  // Id 30 was added with "count" and then with "goal"; the earlier row is the one that plays.
  ASSERT_EQ(device().played().size(), 1u);
  EXPECT_EQ(device().played()[0].clip, "Sound/SE/count");
}

TEST_F(SePlayerTest, VolumeMutePauseAndStopReachBothChannels) {
  se().addParam({20, "run", true});
  CreatePlayer();
  se().setVolume(0.5f);
  // setVolume reaches the channels at once, without waiting for a play.
  EXPECT_FLOAT_EQ(player().loopChannel()->volume(), 0.5f);
  se().playSE(static_cast<SE>(20));
  se().playSE(SE::GET_COIN);
  for (const auto& v : device().voices()) EXPECT_FLOAT_EQ(v.volume, 0.5f);

  se().setMute(true);
  EXPECT_TRUE(se().Mute);
  // A play applies the model's mute again, so an effect started while muted is silent as well.
  se().playSE(SE::TAP);
  for (const auto& v : device().voices()) EXPECT_FALSE(v.audible());
  se().setMute(false);

  se().pauseSE();
  EXPECT_TRUE(player().oneShotChannel()->isPaused() && player().loopChannel()->isPaused());
  se().resumeSE();
  EXPECT_TRUE(player().loopChannel()->isPlaying());
  se().stopSE();
  // stopSE ends the one-shots only; a loop needs stopLoopSE.
  EXPECT_EQ(player().oneShotChannel()->playingOneShots(), 0);
  EXPECT_TRUE(player().loopChannel()->isPlaying()) << "stopSE leaves the loop";
}

TEST_F(SePlayerTest, DeletingThePlayerClearsTheCallbacks) {
  CreatePlayer();
  controller->deletePlayer();
  // The music controller keeps its callbacks after deletion, but here all seven are emptied. The
  // playSE below shows that the model copes without them.
  EXPECT_FALSE(se().DelegatePlaySE || se().DelegateStopSE || se().DelegateStopLoopSE ||
               se().DelegateSetSEVolume || se().DelegateMuteSE || se().DelegatePauesSE ||
               se().DelegateResumeSE);
  EXPECT_EQ(controller->sePlayer, nullptr);
  se().playSE(SE::TAP);
  test::RunFrames(world, 1);
  EXPECT_EQ(world.Find("SEPlayer"), nullptr);
  EXPECT_TRUE(device().played().empty());
}

}  // namespace

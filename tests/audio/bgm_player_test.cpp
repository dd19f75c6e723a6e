// Music on the recording device, with a fixture tree holding two tracks.
#include "audio/bgm_player.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/bgm_model.h"
#include "audio/bgm_player_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "registry/model_manager.h"
#include "test_support.h"
#include "util/game_context.h"

namespace {

// The registry is reset before the player is created, so the controller binds its callbacks to a
// fresh BgmModel. The world comes before the controller and the fixture tree before both, so the
// tree outlasts them.
class BgmPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::clock().Reset();
    ModelManager::reset();
    controller.createPlayer(world);
  }
  void TearDown() override { ModelManager::reset(); }
  BgmModel& bgm() { return ModelManager::BgmModel(); }
  // Usable only while the player exists; after deletePlayer the tests look at the device and the
  // model instead.
  engine::AudioSource& source() { return *controller.bgmPlayer->source(); }
  engine::RecordingAudioDevice& device() {
    return dynamic_cast<engine::RecordingAudioDevice&>(engine::AudioSystem::Of(world).device());
  }
  // Call this only while a track is on, paused or muted included. The count is an EXPECT because a
  // function that returns a value cannot use ASSERT, so front() is still reached when the check
  // fails.
  const engine::RecordingAudioDevice::Voice& music() {
    EXPECT_EQ(device().voices().size(), 1u);
    return device().voices().front();
  }

  test::FixtureResources root;
  engine::World world;
  BgmPlayerController controller;
};

TEST_F(BgmPlayerTest, TheTemplateStartsTheMusicLoopingAtItsOwnVolume) {
  engine::TraceCapture trace;
  // Creating the player does not start the music; the first frame does.
  EXPECT_FALSE(source().isPlaying());
  test::RunFrames(world, 1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(music().clip->path, "Sound/BGM/bgm001");
  EXPECT_TRUE(music().loop);
  EXPECT_FLOAT_EQ(music().volume, 0.2f);
  const auto plays = trace.OfType("audio_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]["object"], "BGMPlayer");
  EXPECT_EQ(plays[0]["frame"], 1);
  test::RunFrames(world, 90);  // 3 s of a 2 s track
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(BgmPlayerTest, TheSameTrackIsNotRestartedAnotherStartsFromItsBeginning) {
  test::RunFrames(world, 30);
  bgm().playBGM(5, 0.4f);
  EXPECT_EQ(device().played().size(), 1u) << "bgm001 is on already";
  // The track began on frame 1, so after 30 frames it is about a second in. A restart would have
  // put the position back to 0, while the new volume is still taken over.
  EXPECT_GT(music().position, 0.9);
  EXPECT_FLOAT_EQ(music().volume, 0.4f);
  EXPECT_EQ(bgm().CurrentBGM, 5);

  bgm().playBGM("bgm002", 2, 0.5f);
  ASSERT_EQ(device().played().size(), 2u);
  EXPECT_EQ(music().clip->path, "Sound/BGM/bgm002");
  // Exactly 0, because no frame has run since the track changed.
  EXPECT_EQ(music().position, 0.0);
  EXPECT_TRUE(music().loop);
  EXPECT_FLOAT_EQ(music().volume, 0.5f);

  bgm().playBGM(1, 0.2f);  // any id means bgm001
  EXPECT_EQ(music().clip->path, "Sound/BGM/bgm001");
  EXPECT_EQ(device().played().size(), 3u);
}

TEST_F(BgmPlayerTest, AMissingTrackFallsBackToTheFirstWithOneErrorLine) {
  // Stopping also drops the clip, so the next request has to start a voice whatever track it ends
  // up with.
  controller.bgmPlayer->stopBGM();
  EXPECT_EQ(source().clip(), nullptr);
  EXPECT_TRUE(device().voices().empty());
  engine::LogCapture log;
  bgm().playBGM("bgm404", 3, 0.2f);
  EXPECT_EQ(music().clip->path, "Sound/BGM/bgm001");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.Lines()[0].message.find("Sound/BGM/bgm404"), std::string::npos);
}

TEST_F(BgmPlayerTest, ModelCallbacksReachTheSource) {
  test::RunFrames(world, 1);
  bgm().setMute(true);
  // Muting keeps the voice and only makes it inaudible, and pausing keeps it too. Stopping is what
  // removes it from the device.
  EXPECT_FALSE(music().audible());
  bgm().setMute(false);
  bgm().setVolume(0.7f);
  EXPECT_FLOAT_EQ(music().volume, 0.7f);
  bgm().pauseBGM();
  EXPECT_TRUE(music().paused);
  bgm().resumeBGM();
  EXPECT_FALSE(music().paused);
  bgm().stopBGM();
  EXPECT_TRUE(device().voices().empty());
}

TEST_F(BgmPlayerTest, AfterDeletingThePlayerTheCallbacksStayAndDoNothing) {
  test::RunFrames(world, 1);
  controller.deletePlayer();
  test::RunFrames(world, 1);
  EXPECT_EQ(world.Find("BGMPlayer"), nullptr);
  EXPECT_TRUE(device().voices().empty()) << "the music ends with its object";
  // Unlike the effects' controller, this one leaves its callbacks bound, so they must cope with a
  // player that is gone.
  EXPECT_TRUE(bgm().DelegatePlayBGM);
  bgm().playBGM(1, 0.2f);
  bgm().setMute(true);
  bgm().stopBGM();
  EXPECT_TRUE(device().voices().empty());
}

TEST(BgmModelTest, WithoutCallbacksOnlyTheStateChanges) {
  // Built directly rather than taken from the registry, so no controller has bound anything to it.
  BgmModel model;
  EXPECT_EQ(model.CurrentBGM, 1);
  EXPECT_FLOAT_EQ(model.Volume, BgmModel::DEFAULT_VOLUME);
  model.playBGM(4, 0.9f);
  model.setMute(true);
  model.stopBGM();
  model.pauseBGM();
  model.resumeBGM();
  // The id and volume are stored without a callback, and stopping does not put them back. The id
  // does not choose the track either: with 4 stored, the name is still bgm001.
  EXPECT_EQ(model.CurrentBGM, 4);
  EXPECT_FLOAT_EQ(model.Volume, 0.9f);
  EXPECT_TRUE(model.Mute);
  EXPECT_EQ(model.getNameCurrentBGM(), "bgm001");
}

}  // namespace

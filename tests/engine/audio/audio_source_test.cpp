/*
 * Plays clips through AudioSource in a real world and checks the outcome on a recording device
 * instead of by ear. The device keeps two views: the voices sounding now, and a history of what
 * was played. Running frames moves the voices on by a thirtieth of a second each, so the frame
 * counts are chosen against the fixture clips, 0.25 s for the blip and 1.5 s for the loop. Other
 * tests cover reading clip files, sources set up by a template, and replacing the device.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "test_support.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Resources;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class AudioSourceTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so the tests can use both clips
  // without checking them again.
  void SetUp() override {
    blip = Resources::Load<AudioClip>("Sound/blip");
    loop = Resources::Load<AudioClip>("Sound/loop");
    ASSERT_TRUE(blip && loop);
    source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
  }
  engine::RecordingAudioDevice& device() {
    // Casting to a reference throws if the world has any other kind of device, so a wrong setup
    // shows at once.
    return dynamic_cast<engine::RecordingAudioDevice&>(engine::AudioSystem::Of(world).device());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }

  test::FixtureResources root;
  engine::World world;
  std::shared_ptr<AudioClip> blip, loop;
  AudioSource* source = nullptr;
};

TEST(AudioClipTest, ReadsRateChannelsAndLengthFromTheHeader) {
  test::FixtureResources root;
  struct Case {
    const char* path;
    int frequency, channels;
    float length;
  } cases[] = {{"Sound/blip", 8000, 1, 0.25f},
               {"Sound/stereo", 8000, 2, 0.1f},
               {"Sound/loop", 22050, 1, 1.5f}};
  for (const Case& c : cases) {
    auto clip = Resources::Load<AudioClip>(c.path);
    ASSERT_TRUE(clip) << c.path;
    EXPECT_EQ(clip->frequency, c.frequency) << c.path;
    EXPECT_EQ(clip->channels, c.channels) << c.path;
    EXPECT_NEAR(clip->length(), c.length, 0.001f) << c.path;
    EXPECT_EQ(clip->path, c.path);
  }
  EXPECT_EQ(Resources::Load<AudioClip>("Sound/loop")->name(), "loop");

  engine::LogCapture log;
  EXPECT_EQ(Resources::Load<AudioClip>("Sound/broken"), nullptr);
  EXPECT_EQ(AudioClip::FromBytes("RIFF\x04\0\0\0WAVE", "x"), nullptr);
  EXPECT_EQ(AudioClip::FromBytes("OggS", "x"), nullptr);
  // One error for each of the three loads that failed.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClipUntilTheyEnd) {
  source->SetClip(loop);
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(blip);
  Frames(2);
  source->PlayOneShot(blip, 0.5f);
  EXPECT_EQ(source->playingOneShots(), 2);
  ASSERT_EQ(device().voices().size(), 3u);
  EXPECT_FLOAT_EQ(device().voices()[2].volume, 0.5f);

  // The first blip has now run 8 frames, about 0.267 s, and the second 6 frames, 0.2 s. Three more
  // frames bring the second to 0.3 s.
  Frames(6);  // 0.27 s: the first blip (0.25 s) is over, the second is not
  EXPECT_EQ(source->playingOneShots(), 1);
  Frames(3);
  EXPECT_EQ(source->playingOneShots(), 0);
  EXPECT_TRUE(source->isPlaying()) << "the loop goes on";

  source->PlayOneShot(blip);
  // Stop ends the one-shots along with the clip, so no voice is left.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(device().voices().empty());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndANewClipStopsTheOldOne) {
  source->SetClip(loop);
  source->SetLoop(true);
  source->Play();
  Frames(10);
  source->Play();
  // Playing again replaces the clip's voice and starts it from 0, unlike one-shots, which add
  // voices.
  ASSERT_EQ(device().voices().size(), 1u);
  EXPECT_EQ(device().voices()[0].position, 0.0);

  source->SetClip(blip);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(device().voices().empty());
  source->SetLoop(false);
  source->Play();
  Frames(8);
  EXPECT_FALSE(source->isPlaying()) << "a clip without loop ends";
  // The history keeps voices that have ended: the loop twice, then the blip.
  ASSERT_EQ(device().played().size(), 3u);
  EXPECT_EQ(device().played()[2].clip, "Sound/blip");
}

TEST_F(AudioSourceTest, VolumeMuteAndPauseActOnEveryVoice) {
  source->SetClip(loop);
  source->Play();
  source->PlayOneShot(blip, 0.5f);
  source->SetVolume(0.4f);
  EXPECT_FLOAT_EQ(device().voices()[0].volume, 0.4f);
  // A one-shot's own volume is multiplied by the source's: 0.5 × 0.4 = 0.2.
  EXPECT_FLOAT_EQ(device().voices()[1].volume, 0.2f);

  source->SetMute(true);
  for (const auto& v : device().voices()) EXPECT_FALSE(v.audible());
  source->PlayOneShot(blip);
  EXPECT_FLOAT_EQ(device().voices()[2].volume, 0.0f) << "muted voices still play, silently";
  source->SetMute(false);
  EXPECT_FLOAT_EQ(device().voices()[2].volume, 0.4f);

  source->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);

  source->Pause();
  // A full second, four times the blip's length, so both one-shots would be over if pausing did
  // not hold them.
  Frames(30);
  EXPECT_EQ(source->playingOneShots(), 2) << "paused one-shots do not run out";
  EXPECT_FALSE(source->isPlaying());
  source->Resume();
  EXPECT_TRUE(source->isPlaying());
  Frames(10);
  EXPECT_EQ(source->playingOneShots(), 0);
}

TEST_F(AudioSourceTest, DisabledSourcesStayQuietAndDisablingStopsThem) {
  source->SetClip(loop);
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_TRUE(device().voices().empty());
  source->Play();
  source->PlayOneShot(blip);
  EXPECT_TRUE(device().voices().empty());
}

TEST_F(AudioSourceTest, TemplateSettingsPlayOnAwakeAndOnStart) {
  engine::TraceCapture trace;
  engine::SceneObject* box = world.Instantiate("Sound/MusicBox");
  ASSERT_TRUE(box);
  std::vector<AudioSource*> sources;
  box->GetComponentsInChildren(sources);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_TRUE(sources[0]->loop());
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.2f);
  EXPECT_FLOAT_EQ(sources[1]->volume(), 1.0f);
  EXPECT_TRUE(sources[1]->mute());
  EXPECT_FALSE(sources[0]->isPlaying()) << "play on start waits for the first frame";
  EXPECT_TRUE(sources[1]->isPlaying()) << "play on awake starts at once";

  Frames(1);
  EXPECT_TRUE(sources[0]->isPlaying());
  Frames(60);  // two seconds: longer than the clip, which loops
  EXPECT_TRUE(sources[0]->isPlaying());
  // The trace is in order of playing, the reverse of the sources: entry 0 is the play on awake and
  // entry 1 the play on start in frame 1. Two entries after two seconds also show that a loop
  // starting over is not a new play.
  const auto plays = trace.OfType("audio_play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1]["object"], "MusicBox");
  EXPECT_EQ(plays[1]["clip"], "Sound/loop");
  EXPECT_EQ(plays[1]["loop"], true);
  EXPECT_EQ(plays[1]["frame"], 1);
}

TEST_F(AudioSourceTest, ANewDeviceForgetsTheVoicesOfTheOldOne) {
  source->SetClip(loop);
  source->Play();
  engine::AudioSystem::InstallDevice(world, std::make_unique<engine::RecordingAudioDevice>());
  // The source's voice went with the old device. Keeping its id would be dangerous, as the new
  // device may give the same one to another source.
  EXPECT_FALSE(source->isPlaying());
  AudioSource* other = world.CreateObject("Other")->AddComponent<AudioSource>();
  other->SetClip(loop);
  other->Play();
  source->Stop();  // must not stop the other source's voice, which may carry the same id
  EXPECT_TRUE(other->isPlaying());
}

// A headless session plays for hours: the silent device remembers its recent plays, not all.
TEST_F(AudioSourceTest, TheSilentDeviceRemembersOnlyItsRecentPlays) {
  engine::RecordingAudioDevice silent;
  constexpr size_t kept = engine::RecordingAudioDevice::PLAYED_KEPT;
  // Counting from 0, plays 0 to 9 drop out and play 10 is the oldest left; it is even, hence a
  // blip. The newest being the loop relies on the number kept being even.
  for (size_t i = 0; i < kept + 10; ++i) silent.Play(i % 2 == 0 ? blip : loop, false, 1.0f);
  ASSERT_EQ(silent.played().size(), kept);
  EXPECT_EQ(silent.played().front().clip, "Sound/blip") << "play 11 is the oldest kept";
  EXPECT_EQ(silent.played().back().clip, "Sound/loop");
  silent.Play(blip, true, 0.5f);
  EXPECT_EQ(silent.played().size(), kept);
  EXPECT_TRUE(silent.played().back().loop);
}

}  // namespace

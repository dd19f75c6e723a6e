// The sound card path through SDL2_mixer, on SDL's disk driver (which writes the mix to a file)
// so that it runs without a sound card.
#include "engine/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/recording_audio_device.h"
#include "engine/audio/scoped_env.h"
#include "engine/core/log.h"
#include "test_support.h"

namespace {

// Forty-three voices sound at once here, far past SDL2_mixer's default of 8 channels, so the
// device has to add channels rather than drop or replace a voice.
TEST(SdlAudioDeviceTest, LoopsKeepTheirChannelsWhileOneShotsPileUp) {
  test::FixtureResources root;
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("sliderun_mix_" + std::to_string(::getpid()));
  {
    // Both variables must be set before Open, since SDL reads them while it opens the audio
    // device. The device is declared after them, so it is destroyed before they are restored.
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
    auto device = engine::SdlAudioDevice::Open();
    // Without this check the test could pass on the silent recording device that Open falls back
    // to.
    ASSERT_EQ(dynamic_cast<engine::RecordingAudioDevice*>(device.get()), nullptr);
    auto loop = engine::Resources::Load<engine::AudioClip>("Sound/loop");
    auto blip = engine::Resources::Load<engine::AudioClip>("Sound/blip");
    std::vector<engine::VoiceId> loops;
    for (int i = 0; i < 3; ++i) loops.push_back(device->Play(loop, true, 0.1f));
    std::vector<engine::VoiceId> shots;
    for (int i = 0; i < 40; ++i) shots.push_back(device->Play(blip, false, 0.1f));
    for (engine::VoiceId v : loops) EXPECT_TRUE(device->IsActive(v));
    for (engine::VoiceId v : shots) EXPECT_TRUE(device->IsActive(v)) << "more channels on demand";

    // Ending the middle loop and starting another must not cut off the two loops that still play.
    device->Stop(loops[1]);
    EXPECT_FALSE(device->IsActive(loops[1]));
    const engine::VoiceId again = device->Play(loop, true, 0.1f);
    EXPECT_TRUE(device->IsActive(again));
    EXPECT_TRUE(device->IsActive(loops[0]) && device->IsActive(loops[2]));
    device->Pause(again);
    EXPECT_TRUE(device->IsActive(again)) << "paused is not over";
    EXPECT_EQ(device->Play(nullptr, false, 1.0f), 0u);
  }
  std::filesystem::remove(out);
}

TEST(SdlAudioDeviceTest, NoSoundCardMeansSilenceAndOneInformationLine) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  engine::LogCapture log;
  auto device = engine::SdlAudioDevice::Open();
  EXPECT_NE(dynamic_cast<engine::RecordingAudioDevice*>(device.get()), nullptr);
  // Running without sound is a supported case, so it is told as information and not as an error.
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace

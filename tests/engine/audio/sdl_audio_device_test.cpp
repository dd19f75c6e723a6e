// The sound card path through SDL2_mixer, on SDL's disk driver (which writes the mix to a file)
// so that it runs without a sound card.
#include "engine/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/log.h"

namespace {

// Sets an environment variable while alive.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i)
    peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("sliderun_audio_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    out = dir / "mix.raw";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  audio_test::FixtureRoot root;
  std::filesystem::path dir, out;
};

TEST_F(SdlAudioDeviceTest, ASoundEffectReachesTheMixedOutput) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
  {
    engine::World world;
    auto device = engine::SdlAudioDevice::Open();
    ASSERT_EQ(dynamic_cast<engine::RecordingAudioDevice*>(device.get()), nullptr)
        << "the disk driver counts as a sound card";
    engine::AudioSystem::InstallDevice(world, std::move(device));
    auto* source = world.CreateObject("SE")->AddComponent<engine::AudioSource>();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    source->PlayOneShot(engine::Resources::Load<engine::AudioClip>("Sound/blip"));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }  // closing the device flushes the file
  const std::vector<int16_t> samples = ReadSamples(out);
  ASSERT_GT(samples.size(), 44100u / 4) << "a quarter second of stereo output at least";
  EXPECT_EQ(Peak(samples, 0, 1024), 0) << "silence before the effect";
  EXPECT_GT(Peak(samples, 0, samples.size()), 8000) << "the blip is at half volume";
}

TEST_F(SdlAudioDeviceTest, LoopsKeepTheirChannelsWhileOneShotsPileUp) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
  auto device = engine::SdlAudioDevice::Open();
  auto loop = engine::Resources::Load<engine::AudioClip>("Sound/loop");
  auto blip = engine::Resources::Load<engine::AudioClip>("Sound/blip");
  std::vector<engine::VoiceId> loops;
  for (int i = 0; i < 3; ++i) loops.push_back(device->Play(loop, true, 0.1f));
  std::vector<engine::VoiceId> shots;
  for (int i = 0; i < 40; ++i) shots.push_back(device->Play(blip, false, 0.1f));
  for (engine::VoiceId v : loops) EXPECT_TRUE(device->IsActive(v));
  for (engine::VoiceId v : shots) EXPECT_TRUE(device->IsActive(v));
  device->Stop(loops[1]);
  EXPECT_FALSE(device->IsActive(loops[1]));
  const engine::VoiceId again = device->Play(loop, true, 0.1f);
  EXPECT_TRUE(device->IsActive(again));
  EXPECT_TRUE(device->IsActive(loops[0]) && device->IsActive(loops[2]));
  device->Pause(again);
  EXPECT_TRUE(device->IsActive(again)) << "paused is not over";
}

TEST_F(SdlAudioDeviceTest, NoSoundCardMeansSilenceAndOneInformationLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  engine::LogCapture log;
  auto device = engine::SdlAudioDevice::Open();
  EXPECT_NE(dynamic_cast<engine::RecordingAudioDevice*>(device.get()), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace

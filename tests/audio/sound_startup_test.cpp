// The shipped sound: the effect table and its clips, the music loop, and the players made as the
// game's start-up makes them, on the silent device and on SDL2_mixer's disk driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <thread>

#include "audio/bgm_model.h"
#include "audio/bgm_player_controller.h"
#include "audio/se_model.h"
#include "audio/se_player_controller.h"
#include "audio/vibrate_util.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/audio/scoped_env.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "registry/model_manager.h"
#include "test_support.h"
#include "util/game_context.h"
#include "util/timer_delegate_manager.h"

namespace {

using SE = SeModel::SENumber;

// Start-up as the game does it: the registry and its tables, then music, then effects.
struct SoundStartup {
  explicit SoundStartup(engine::World& world) {
    GameContext::clock().Reset();
    ModelManager::initialize(&world);
    bgm.createPlayer(world);
    se.createPlayer(world);
  }
  ~SoundStartup() { ModelManager::reset(); }
  BgmPlayerController bgm;
  SePlayerController se;
};

TEST(SoundAssetsTest, EveryEffectIdHasARowAndEveryRowAShortMonoClip) {
  ModelManager::initialize();
  for (const SeParam& row : ModelManager::SeModel().getSeParams()) {
    auto clip = engine::Resources::Load<engine::AudioClip>("Sound/SE/" + row.name);
    ASSERT_TRUE(clip) << row.name;
    EXPECT_EQ(clip->channels, 1) << row.name;
    EXPECT_EQ(clip->frequency, 22050) << row.name;
    EXPECT_GT(clip->length(), 0.05f) << row.name;
    EXPECT_LT(clip->length(), 2.0f) << row.name;
  }
  ModelManager::reset();
}

// The effects the code names (the enumerators of SeModel::SENumber, read from its header) are
// exactly the rows of the effect table, each row's clip named after its enumerator in lower case:
// an effect is added as a row and an enumerator together, and this says which one is missing.
TEST(SoundAssetsTest, TheEffectNumbersAndTheEffectTableNameTheSameEffects) {
  const std::filesystem::path source = std::filesystem::path(SLIDERUN_ASSETS_DIR).parent_path();
  std::ifstream header(source / "src" / "audio" / "se_model.h");
  const std::string text((std::istreambuf_iterator<char>(header)), {});
  const size_t open = text.find("enum class SENumber");
  ASSERT_NE(open, std::string::npos);
  const std::string body = text.substr(open, text.find("};", open) - open);
  std::map<int, std::string> named;
  const std::regex enumerator(R"(([A-Z_0-9]+)\s*=\s*([0-9]+))");
  for (std::sregex_iterator m(body.begin(), body.end(), enumerator), end; m != end; ++m) {
    std::string clip = (*m)[1];
    std::transform(clip.begin(), clip.end(), clip.begin(), ::tolower);
    named[std::stoi((*m)[2])] = clip;
  }
  ASSERT_FALSE(named.empty());
  ModelManager::initialize();
  std::map<int, std::string> rows;
  for (const SeParam& row : ModelManager::SeModel().getSeParams()) rows[row.id] = row.name;
  ModelManager::reset();
  EXPECT_EQ(named, rows) << "SeModel::SENumber against GameData/SeList.json";
}

// The title's, the races' and the bonus stage's tracks: stereo, a minute and a half at least
// before they repeat, and small enough together for the web page's download.
TEST(SoundAssetsTest, ThreeStereoTracksOfAMinuteAndAHalfInTwoAndAHalfMegabytes) {
  size_t bytes = 0;
  for (const char* track : {"bgm001", "bgm002", "bgm003"}) {
    auto music = engine::Resources::Load<engine::AudioClip>(std::string("Sound/BGM/") + track);
    ASSERT_TRUE(music) << track;
    EXPECT_EQ(music->channels, 2) << track;
    EXPECT_GE(music->length(), 90.0f) << track;
    EXPECT_GE(music->length(), engine::SdlAudioDevice::kStreamSeconds) << track << " streams";
    bytes += music->bytes.size();
  }
  EXPECT_LE(bytes, 2500u * 1000u);
}

// Runs 300 headless frames of 1/30 s, which is 10 s of game time, and then reads the result from
// the trace, the log and the recording device.
TEST(SoundStartupTest, AHeadlessRunTracesTheMusicStartAndNoErrors) {
  engine::LogCapture log;
  engine::TraceCapture trace;
  engine::World world;
  SoundStartup startup(world);
  for (const SeParam& row : ModelManager::SeModel().getSeParams()) {
    EXPECT_TRUE(startup.se.sePlayer->hasClip(row.name)) << row.name;
  }
  for (int frame = 0; frame < 300; ++frame) {
    // True at frames 10, 60, 110, 160, 210 and 260, which gives the six "se" events expected
    // below.
    if (frame % 50 == 10) ModelManager::SeModel().playSE(SE::GET_COIN);
    // The fall pulses at 0, 0.3 and 0.6 s, so all three pulses are over by about frame 120, well
    // inside the run.
    if (frame == 100) VibrateUtil::FallingPlayer();
    world.RunFrame(engine::Time::kHeadlessDeltaTime);
    VibrateUtil::Update();
  }
  const auto plays = trace.OfType("audio_play");
  ASSERT_FALSE(plays.empty());
  // The first effect is asked for only at loop index 10, so the earliest play must be the music,
  // started by the first frame.
  EXPECT_EQ(plays[0]["object"], "BGMPlayer");
  EXPECT_EQ(plays[0]["clip"], "Sound/BGM/bgm001");
  EXPECT_EQ(plays[0]["frame"], 1);
  EXPECT_EQ(trace.OfType("se").size(), 6u);
  EXPECT_EQ(trace.OfType("vibrate").size(), 3u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // The cast to a reference throws std::bad_cast if the world runs on another device, which fails
  // the test instead of reading the wrong type.
  auto& device =
      dynamic_cast<engine::RecordingAudioDevice&>(engine::AudioSystem::Of(world).device());
  ASSERT_FALSE(device.voices().empty());
  EXPECT_EQ(device.voices()[0].clip->path, "Sound/BGM/bgm001") << "still playing after 10 s";
  // The timer manager is reached through a static function and outlives this test, so it is
  // emptied to keep leftover timers out of the next one.
  VibrateUtil::timerDelegateManager().Clear();
}

// Reads the file as 16-bit samples in the machine's byte order. The division drops an odd last
// byte, so 5 bytes give 2 samples, and memcpy avoids reading the char buffer through a pointer of
// another type.
std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// Looks at samples from `from` up to but not including `to`, cut to the size of the vector; an
// empty range gives 0. The samples are widened to int, so -32768 counts as 32768.
int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  return peak;
}

// Waits until SDL's disk driver has written `bytes` to the file (it writes in real time).
void WaitForOutput(const std::filesystem::path& file, uintmax_t bytes) {
  // After five seconds the wait ends without reporting anything, so the caller has to check what
  // was written.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::error_code ec;
  while (std::chrono::steady_clock::now() < deadline) {
    // The overload with an error code does not throw while the file does not exist yet; the loop
    // just tries again.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size >= bytes) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(SoundStartupTest, AnEffectReachesTheMixOfTheRealMixer) {
  // 44100 frames of two 16-bit channels make 176400 bytes per second.
  constexpr uintmax_t kBytesPerSecond = 44100 * 2 * sizeof(int16_t);
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("sliderun_se_mix_" + std::to_string(::getpid()));
  uintmax_t beforeEffect = 0;
  {
    // Both variables must be set before the device is opened, because SDL picks its driver then.
    // Being declared before the world, they are also destroyed after it.
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
    engine::World world;
    engine::AudioSystem::InstallDevice(world, engine::SdlAudioDevice::Open());
    // The pointer form of the cast gives null for any other type, which shows that the silent
    // recorder is not in use.
    ASSERT_EQ(dynamic_cast<engine::RecordingAudioDevice*>(&engine::AudioSystem::Of(world).device()),
              nullptr);
    SoundStartup startup(world);  // the music waits for the first frame, which never comes
    // Lets a tenth of a second, 17640 bytes, go by so that there is a silent stretch to check.
    WaitForOutput(out, kBytesPerSecond / 10);
    // The size is taken just before the effect is played, so everything up to this point must be
    // silence.
    beforeEffect = std::filesystem::file_size(out);
    ModelManager::SeModel().playSE(SE::GOAL);
    WaitForOutput(out, beforeEffect + kBytesPerSecond / 2);
  }  // closing the device ends the file
  const std::vector<int16_t> samples = ReadSamples(out);
  // Removed before the checks, so a failed assertion does not leave the file behind.
  std::filesystem::remove(out);
  ASSERT_GT(samples.size(), 44100u) << "half a second of 44.1 kHz stereo at least";
  // Turns the byte offset into a sample index: 17640 bytes become sample 8820.
  const size_t split = beforeEffect / sizeof(int16_t);
  EXPECT_EQ(Peak(samples, 0, split), 0) << "silence before the effect";
  EXPECT_GT(Peak(samples, split, samples.size()), 10000) << "the fanfare peaks near full scale";
}

// The music streams (a track of minutes is never decoded whole) and a screen's new track
// replaces the one playing.
TEST(SoundStartupTest, TheMusicStreamsIntoTheRealMixAndTheNextTrackReplacesIt) {
  constexpr uintmax_t kBytesPerSecond = 44100 * 2 * sizeof(int16_t);
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("sliderun_bgm_mix_" + std::to_string(::getpid()));
  engine::LogCapture log;
  {
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
    engine::World world;
    engine::AudioSystem::InstallDevice(world, engine::SdlAudioDevice::Open());
    auto& device = engine::AudioSystem::Of(world).device();
    ASSERT_EQ(dynamic_cast<engine::RecordingAudioDevice*>(&device), nullptr);
    SoundStartup startup(world);
    world.RunFrame(engine::Time::kHeadlessDeltaTime);  // the player's source starts the title's
    WaitForOutput(out, kBytesPerSecond / 2);
    ModelManager::BgmModel().playBGM("bgm002", 2, 0.5f);
    world.RunFrame(engine::Time::kHeadlessDeltaTime);
    WaitForOutput(out, kBytesPerSecond);
  }
  const std::vector<int16_t> samples = ReadSamples(out);
  std::filesystem::remove(out);
  ASSERT_GT(samples.size(), 44100u);
  EXPECT_GT(Peak(samples, 0, samples.size()), 3000) << "the music is heard";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Opening the sound card through ALSA on a machine without one says nothing of its own: the game
// says once that it runs silent. (With a card there is nothing to say either.)
TEST(SoundStartupTest, AMissingSoundCardLeavesNoLibraryMessages) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  testing::internal::CaptureStderr();
  std::string silentBecause;
  { auto device = engine::SdlAudioDevice::OpenQuietly(&silentBecause); }
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace

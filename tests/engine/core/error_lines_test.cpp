// Error lines say where: every one names its file (template, clip, sound, folder), a cause
// repeated by many objects is said once with a count, and values in a clip or sound that cannot
// be played are clamped with one line each. (Template settings: settings_reader_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/file_system.h"
#include "engine/render/model.h"
#include "test_support.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

struct AssetCase {
  const char* path;
  const char* says;
  std::function<bool()> load;  // true when the asset still loads for the game to use
};

TEST(ErrorLinesOfAssets, HostileClipsAndSoundsSayWhatIsWrongOnce) {
  test::FixtureResources resources;
  engine::World world;
  const auto clip = [&world](const char* path) {
    return [&world, path] { return !!engine::LoadAnimationClip(world, path); };
  };
  const auto sound = [](const char* path) {
    return [path] { return !!engine::Resources::Load<engine::AudioClip>(path); };
  };
  const AssetCase cases[] = {
      {"Hostile/ClipNoLength", "lasts 0 s", clip("Hostile/ClipNoLength")},
      {"Hostile/ClipForever", "clamped", clip("Hostile/ClipForever")},
      {"Hostile/ClipUnsorted", "out of time order", clip("Hostile/ClipUnsorted")},
      {"Hostile/lying", "claims 1048576 bytes", sound("Hostile/lying")},
      {"Hostile/cut", "holds no sound", sound("Hostile/cut")},
  };
  for (const AssetCase& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_TRUE(c.load());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says)) << log.Lines()[0].message;
  }
  const auto forever = engine::LoadAnimationClip(world, "Hostile/ClipForever");
  EXPECT_LE(forever->length, 3600);
}

TEST(ErrorLinesOfAssets, AMissingMeshAskedForByManyObjectsIsSaidWithACount) {
  test::FixtureResources resources;
  engine::World world;
  LogCapture log;
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(engine::LoadModelMesh(world, "Model/Test/Walker#Arrow"), nullptr);
  }
  ASSERT_EQ(log.Count(LogLevel::Error), 2);  // the first time, and the tenth with its count
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Model/Test/Walker#Arrow"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "(asked for 10 times)"));
}

// "Read-only file system" and "Not a directory" alone do not say which folder.
TEST(ErrorLinesOfFiles, FolderFailuresNameTheFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir =
      fs::temp_directory_path() / ("sliderun_error_lines_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // next step. A plain file in the middle of a path makes creating a folder below it fail whatever
  // the user's permissions.
  std::ofstream(dir / "plain") << "a file";
  engine::DiskFileSystem files(dir.string());
  std::string error;
  EXPECT_FALSE(files.CreateDirectory((dir / "plain" / "DataBase").string(), &error));
  // The whole path must be in the message, not just its last part.
  EXPECT_NE(error.find((dir / "plain" / "DataBase").string()), std::string::npos) << error;
  fs::remove_all(dir);
}

// A template that does not parse is read and said once, both lines naming it, however many
// objects include it (a course of sixty coins of one broken coin); mended, it loads again.
TEST(ErrorLinesOfFiles, ATemplateThatDoesNotParseIsSaidOnceNamingItInBothLines) {
  test::TempResources resources("sliderun_unparsable_", "assets");
  std::filesystem::create_directories(resources.root() / "T");
  std::ofstream(resources.root() / "T" / "Coin.json") << "";
  std::string course = R"({"name": "Course", "children": [)";
  for (int i = 0; i < 60; ++i) course += std::string(i ? "," : "") + R"({"template": "T/Coin"})";
  std::ofstream(resources.root() / "T" / "Course.json") << course + "]}";
  engine::World world;
  LogCapture log;
  const int loadsBefore = engine::Resources::fileLoads();
  for (int race = 0; race < 2; ++race) ASSERT_NE(world.Instantiate("T/Course"), nullptr);
  EXPECT_EQ(engine::Resources::fileLoads() - loadsBefore, 3) << "two courses, one coin";
  ASSERT_EQ(log.Count(LogLevel::Error), 2);
  for (const auto& line : log.Lines()) {
    EXPECT_NE(line.message.find("Template \"T/Coin\": "), std::string::npos) << line.message;
  }
  std::ofstream(resources.root() / "T" / "Coin.json") << R"({"name": "Coin"})";
  EXPECT_NE(world.Instantiate("T/Coin"), nullptr);
}

}  // namespace

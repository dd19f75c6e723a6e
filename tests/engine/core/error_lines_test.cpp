// Error lines say where: every one names its file (template, clip, sound, folder), a cause
// repeated by many objects is said once with a count, and values that cannot be drawn or
// played are clamped with one line each.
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
#include "engine/render/render_components.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "test_support.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

using ErrorLines = test::UiFixture;

struct UiCase {
  const char* component;  // a UI component's settings, as a template writes them
  const char* says;       // in its one error line, besides the template's path
  std::function<bool(engine::SceneObject&)> sound;
};

TEST_F(ErrorLines, UiValuesNameTheTemplateAndAreClamped) {
  using O = engine::SceneObject&;
  const auto rect = [](O o) { return o.GetComponent<engine::RectTransform>(); };
  const UiCase cases[] = {
      {R"({"type": "RectTransform", "sizeDelta": "wide"})", "\"sizeDelta\" has the wrong type",
       [&](O o) { return rect(o)->sizeDelta() == engine::Vec2(100, 100); }},
      {R"({"type": "RectTransform", "sizeDelta": [1e30, 20]})", "1e+30",
       [&](O o) { return rect(o)->sizeDelta() == engine::Vec2(1e6f, 20); }},
      {R"({"type": "RectTransform", "sizeDelta": [10, 1e308]})", "1e+308",
       [&](O o) { return rect(o)->sizeDelta() == engine::Vec2(10, 1e6f); }},
      {R"({"type": "RectTransform", "anchoredPosition": [-1e9, 0]})", "-1e+09",
       [&](O o) { return rect(o)->anchoredPosition() == engine::Vec2(-1e6f, 0); }},
      {R"({"type": "Text", "fontSize": 1e9})", "\"fontSize\"",
       [](O o) { return o.GetComponent<engine::Text>()->fontSize() == 512; }},
      {R"({"type": "Text", "fontSize": -50})", "\"fontSize\"",
       [](O o) { return o.GetComponent<engine::Text>()->fontSize() == 1; }},
      {R"({"type": "Image", "pixelsPerUnit": 0})", "\"pixelsPerUnit\"",
       [](O o) { return o.GetComponent<engine::Image>()->pixelsPerUnit() == 1; }},
      {R"({"type": "InputField", "characterLimit": -1})", "\"characterLimit\"",
       [](O o) { return o.GetComponent<engine::InputField>()->characterLimit() == 0; }},
  };
  for (const UiCase& c : cases) {
    SCOPED_TRACE(c.component);
    LogCapture log;
    const std::string json = std::string(R"({"name": "Widget", "components": [)") +
                             (std::string(c.component).find("RectTransform") == std::string::npos
                                  ? R"({"type": "RectTransform", "sizeDelta": [100, 100]}, )"
                                  : "") +
                             c.component + "]}";
    engine::SceneObject* o = Build(json);
    ASSERT_TRUE(o);
    EXPECT_TRUE(c.sound(*o));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template \"Test/Inline\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says)) << log.Lines()[0].message;
    world->DestroyImmediate(o);
  }
}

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
  const fs::path dir =
      fs::temp_directory_path() / ("sliderun_error_lines_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "plain") << "a file";
  engine::DiskFileSystem files(dir.string());
  std::string error;
  EXPECT_FALSE(files.CreateDirectory((dir / "plain" / "DataBase").string(), &error));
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

/*
 * Checks which resource paths are accepted and what loading a text gives back. Paths are relative,
 * split by single forward slashes, and may not contain dot segments. A load that fails returns
 * null and logs an error.
 */
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "test_support.h"

namespace {

TEST(Resources, RefusesPathsOutsideTheTree) {
  struct Case {
    const char* path;
    bool safe;
  };
  const Case cases[] = {
      {"GameData/StageList", true},
      {"Prefab/Test/Leaf", true},
      {"a", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"Prefab/../../x", false},
      {"Prefab//Leaf", false},
      {"Prefab/./Leaf", false},
      {"C:/x", false},
      {"Prefab\\Leaf", false},
      {"Prefab/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Resources::IsSafePath(c.path), c.safe) << c.path;
}

// The asset keeps the path it was asked for, without the extension.
TEST(Resources, LoadsTextWithoutExtensionAndLogsFailures) {
  test::FixtureResources resources;
  engine::LogCapture log;
  auto text = engine::Resources::Load<engine::TextAsset>("Prefab/Test/Leaf");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text.find("\"Leaf\""), std::string::npos);
  EXPECT_EQ(text->path, "Prefab/Test/Leaf");
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Prefab/Test/Nope"), nullptr);
  // This path leads back into the fixture tree, so it is refused for its form and not because the
  // file is absent.
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("../fixtures/Prefab/Test/Leaf"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace

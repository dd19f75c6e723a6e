// Hostile templates: trees too deep for the builder, templates that include themselves,
// instantiations that would create without bound, and settings nested past any reader. Only the
// offending part is left out, with one error line; the rest of the template builds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// A resource root of its own with generated templates.
class TemplateLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(resources_.root() / "T"); }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(resources_.root() / "T" / (name + ".json")) << json;
  }
  // One object with `depth` levels of single children below it.
  static std::string Chain(int depth) {
    std::string json;
    for (int i = 0; i < depth; ++i) json += R"({"name":"n","children":[)";
    json += R"({"name":"leaf"})";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json;
  }

  test::TempResources resources_{"sliderun_tmpl_", "assets"};
};

TEST_F(TemplateLimitsTest, TreesDeeperThanTheLimitLoseOnlyTheirDeepestLevels) {
  struct Case {
    int depth;
    bool whole;
  };
  for (const Case c : {Case{10, true}, Case{63, true}, Case{64, false}, Case{20000, false}}) {
    SCOPED_TRACE(c.depth);
    Write("Deep", Chain(c.depth));
    engine::World world;
    engine::LogCapture log;
    engine::SceneObject* root = world.Instantiate("T/Deep");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.whole ? 0 : 1);
    EXPECT_EQ(world.objectCount(), c.whole ? size_t(c.depth + 1) : 64u);
    if (!c.whole) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"T/Deep\": children nested deeper"));
    }
  }
}

TEST_F(TemplateLimitsTest, TemplatesThatIncludeThemselvesLoseOnlyTheInclusion) {
  Write("Self", R"({"name":"Self","children":[{"template":"T/Self"},{"template":"T/Self"},)"
                R"({"template":"T/Self"}]})");
  // Through another template too: A holds B, B holds A.
  Write("A", R"({"name":"A","children":[{"template":"T/B"},{"template":"T/B"}]})");
  Write("B", R"({"name":"B","children":[{"template":"T/A"},{"template":"T/A"}]})");
  struct Case {
    const char* path;
    const char* cycle;
  };
  for (const Case c : {Case{"T/Self", "includes itself: T/Self -> T/Self"},
                       Case{"T/A", "includes itself: T/A -> T/B -> T/A"}}) {
    SCOPED_TRACE(c.path);
    engine::World world;
    engine::LogCapture log;
    EXPECT_NE(world.Instantiate(c.path), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.cycle));
  }
  // Self keeps its root; A keeps its root and its two Bs.
  engine::World world;
  EXPECT_NE(world.Instantiate("T/Self"), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);
  EXPECT_NE(world.Instantiate("T/A"), nullptr);
  EXPECT_EQ(world.objectCount(), 4u);
}

TEST_F(TemplateLimitsTest, OneInstantiationCreatesABoundedNumberOfObjects) {
  // Each level holds the next one 12 times: 12^4 = 20736 leaves, past the limit, with no cycle.
  const auto level = [](const std::string& child) {
    std::string json = R"({"name":"level","children":[)";
    for (int i = 0; i < 12; ++i) {
      if (i) json += ',';
      json += child;
    }
    return json + "]}";
  };
  Write("L3", level(R"({"name":"x"})"));
  Write("L2", level(R"({"template":"T/L3"})"));
  Write("L1", level(R"({"template":"T/L2"})"));
  Write("L0", level(R"({"template":"T/L1"})"));
  engine::World world;
  engine::LogCapture log;
  EXPECT_NE(world.Instantiate("T/L0"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than 20000 objects"));
  EXPECT_EQ(world.objectCount(), 20000u);
  // A template within the limit still builds whole.
  EXPECT_NE(world.Instantiate("T/L1"), nullptr);
}

// A component's settings nested 150,000 deep are never copied or walked recursively: that
// component is left out with one line and the object builds with the others.
TEST_F(TemplateLimitsTest, SettingsNestedPastAnyReaderLeaveOutTheirComponent) {
  std::string deep;
  for (int i = 0; i < 150000; ++i) deep += R"({"a":)";
  deep += "1" + std::string(150000, '}');
  Write("DeepSettings", R"({"name":"Holder","components":[{"type":"BoxCollider","size":)" + deep +
                            R"(},{"type":"SphereCollider","radius":1}]})");
  engine::World world;
  engine::LogCapture log;
  engine::SceneObject* root = world.Instantiate("T/DeepSettings");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(world.Instantiate("T/DeepSettings"), nullptr);  // said once, not once an object
  // (The physics settings of this bare resource tree are missing: their own lines.)
  int templateLines = 0;
  for (const auto& line : log.Lines())
    templateLines += line.message.find("T/DeepSettings") != std::string::npos;
  EXPECT_EQ(templateLines, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "components.BoxCollider: settings nested"));
  EXPECT_EQ(root->components().size(), 1u);
}

}  // namespace

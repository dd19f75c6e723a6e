// Hostile templates: trees too deep for the builder, templates that include themselves, and
// instantiations that would create without bound. Each is refused with one error line and leaves
// nothing in the scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;

// A resource root of its own with generated templates.
class TemplateLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::Resources::Root();
    root_ = fs::temp_directory_path() /
            ("sliderun_tmpl_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "T");
    engine::Resources::SetRoot(root_.string());
  }
  void TearDown() override {
    engine::Resources::SetRoot(previous_);
    fs::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(root_ / "T" / (name + ".json")) << json;
  }
  // One object with `depth` levels of single children below it.
  static std::string Chain(int depth) {
    std::string json;
    for (int i = 0; i < depth; ++i) json += R"({"name":"n","children":[)";
    json += R"({"name":"leaf"})";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json;
  }

  fs::path root_;
  std::string previous_;
};

TEST_F(TemplateLimitsTest, TreesDeeperThanTheLimitAreMalformed) {
  struct Case {
    int depth;
    bool builds;
  };
  for (const Case c : {Case{10, true}, Case{63, true}, Case{64, false}, Case{20000, false}}) {
    SCOPED_TRACE(c.depth);
    Write("Deep", Chain(c.depth));
    engine::World world;
    engine::LogCapture log;
    engine::SceneObject* root = world.Instantiate("T/Deep");
    EXPECT_EQ(root != nullptr, c.builds);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.builds ? 0 : 1);
    if (!c.builds) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"T/Deep\": children nested deeper"));
      EXPECT_EQ(world.objectCount(), 0u);
    }
  }
}

TEST_F(TemplateLimitsTest, TemplatesThatIncludeThemselvesAreRefusedOnce) {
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
    EXPECT_EQ(world.Instantiate(c.path), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.cycle));
    EXPECT_EQ(world.objectCount(), 0u);
  }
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
  EXPECT_EQ(world.Instantiate("T/L0"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than 20000 objects"));
  EXPECT_EQ(world.objectCount(), 0u);
  // A template within the limit still builds whole.
  EXPECT_NE(world.Instantiate("T/L1"), nullptr);
}

}  // namespace

// The shipped templates against the settings reader: every one builds without a settings line
// (the ranges the components declare admit all the game's content), and any field the content
// sets, given a hostile value instead, costs at most one line and never the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/game_components.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "util/game_context.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ShippedTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::Resources::Root();
    engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
  }
  void TearDown() override {
    GameContext::Reset();
    engine::Resources::SetRoot(previous_);
  }

  // Resource path and contents of every shipped template.
  static std::map<std::string, json> Templates() {
    std::map<std::string, json> out;
    const fs::path assets = SLIDERUN_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "Prefab")) {
      if (entry.path().extension() != ".json") continue;
      json root = json::parse(std::ifstream(entry.path()), nullptr, false);
      if (!root.is_object() || !(root.contains("components") || root.contains("children"))) {
        continue;  // an animator controller, not a template
      }
      out[fs::relative(entry.path(), assets).replace_extension().string()] = std::move(root);
    }
    return out;
  }

  // Error lines while `build` runs in a fresh world with the game's registry.
  static std::vector<std::string> ErrorsBuilding(const std::function<bool(engine::World&)>& build) {
    engine::World world;
    ModelManager::initialize(&world);
    engine::LogCapture log;
    EXPECT_TRUE(build(world));
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Error) errors.push_back(line.message);
    }
    GameContext::Reset();
    return errors;
  }

 private:
  std::string previous_;
};

TEST_F(ShippedTemplates, BuildWithoutASettingsLine) {
  const auto templates = Templates();
  EXPECT_GT(templates.size(), 20u);
  for (const auto& [path, root] : templates) {
    SCOPED_TRACE(path);
    const auto errors = ErrorsBuilding([&](engine::World& w) { return w.Instantiate(path); });
    for (const std::string& line : errors) ADD_FAILURE() << line;
  }
}

// Each component's entries as the content writes them, one object per component type (the
// first that has it, without its children), each shipped key in turn made hostile.
TEST_F(ShippedTemplates, AHostileValueInAnyShippedFieldIsAtMostOneLine) {
  std::map<std::string, json> objectOf;  // component type -> an object carrying it
  std::function<void(const json&)> collect = [&](const json& node) {
    if (!node.is_object()) return;
    for (const json& c : node.value("components", json::array())) {
      if (c.is_object() && c.contains("type") && c["type"].is_string() &&
          !objectOf.contains(c["type"].get<std::string>())) {
        json object = node;
        object.erase("children");
        object.erase("template");
        objectOf[c["type"].get<std::string>()] = object;
      }
    }
    for (const json& child : node.value("children", json::array())) collect(child);
  };
  for (const auto& [path, root] : Templates()) collect(root);
  EXPECT_GT(objectOf.size(), 30u);
  const json hostile[] = {"wide", nullptr, {{"a", 1}}, 1e300, -1, json::array({1, 2})};
  const auto errorsOf = [](const json& object) {
    engine::Template tmpl;
    tmpl.path = "Test/Hostile";
    tmpl.root = object;
    return ErrorsBuilding([&](engine::World& w) { return w.Instantiate(&tmpl); });
  };
  int tried = 0;
  for (auto& [type, object] : objectOf) {
    // Without its children an object may miss what it names (a scroll list's content).
    const size_t alone = errorsOf(object).size();
    for (json& entry : object["components"]) {
      if (entry.value("type", "") != type) continue;
      const json fields = entry;
      for (const auto& [key, original] : fields.items()) {
        if (key == "type") continue;
        for (const json& value : hostile) {
          if (value == original) continue;
          entry[key] = value;
          SCOPED_TRACE(type + "." + key + " = " + value.dump());
          const auto errors = errorsOf(object);
          ++tried;
          EXPECT_LE(errors.size(), alone + 1) << (errors.empty() ? "" : errors.back());
        }
        entry[key] = original;
      }
    }
  }
  EXPECT_GT(tried, 500);
}

}  // namespace

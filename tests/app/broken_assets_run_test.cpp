// The executable on an asset tree with a broken decoration (a model nested past the tree's depth
// limit, placed in the course) and a broken effect (the runner's dash effect including itself):
// only the offending parts are left out, each once per instantiation with one line, and the race
// plays to its goal and result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/executable_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BrokenAssetsRun : public executable_run::ExecutableTest {
 protected:
  BrokenAssetsRun() : ExecutableTest("sliderun_broken_assets_") {}

  json ReadJson(const fs::path& file) { return json::parse(std::ifstream(file)); }
  void WriteJson(const fs::path& file, const json& value) { std::ofstream(file) << value.dump(); }
};

// A glTF of `depth` nodes, each the only child of the one before.
json NodeChain(int depth) {
  json nodes = json::array();
  for (int i = 0; i < depth; ++i) {
    json node = {{"name", "Link" + std::to_string(i)}, {"translation", {0, 0.5, 0}}};
    if (i + 1 < depth) node["children"] = {i + 1};
    nodes.push_back(node);
  }
  return {{"asset", {{"version", "2.0"}}},
          {"scene", 0},
          {"scenes", {{{"nodes", {0}}}}},
          {"nodes", nodes}};
}

TEST_F(BrokenAssetsRun, ARaceWithABrokenDecorationAndABrokenEffectPlaysToItsResult) {
  const fs::path assets = dir_ / "assets";
  fs::copy(SLIDERUN_ASSETS_DIR, assets, fs::copy_options::recursive);
  const fs::path effect = assets / "Prefab/Effect/Eff_Dash_001.json";
  json dash = ReadJson(effect);
  dash["children"].push_back({{"template", "Prefab/Effect/Eff_Dash_001"}});
  WriteJson(effect, dash);
  WriteJson(assets / "Prefab/Stage/Parts/Chain70.gltf", NodeChain(70));
  const fs::path stage = assets / "Prefab/Stage/Stage001.json";
  json course = ReadJson(stage);
  for (json& part : course["children"]) {
    if (part["name"] == "Scenery") {
      part["children"].push_back({{"template", "Prefab/Stage/Parts/Chain70"}, {"name", "Chain"}});
    }
  }
  WriteJson(stage, course);

  ASSERT_EQ(RunGame("",
                    "--headless --autoplay-races 1 --seed 1 --assets " + assets.string() +
                        " --data-dir " + Path("data") + " --trace " + Path("t.jsonl"),
                    "> " + Path("out.txt") + " 2>&1"),
            0)
      << Read("out.txt");
  const std::string trace = Read("t.jsonl");
  EXPECT_NE(trace.find("\"type\":\"result\""), std::string::npos);
  EXPECT_NE(trace.find("\\\"Prefab/Stage/Parts/Chain70\\\": children nested deeper than 64 "
                       "levels; left out"),
            std::string::npos);
  // Once, though every runner of every race is built from the template that includes it.
  const std::string cycle =
      "includes itself: Prefab/Player/Player -> Prefab/Effect/Eff_Dash_001 -> "
      "Prefab/Effect/Eff_Dash_001; left out";
  const size_t first = trace.find(cycle);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(trace.find(cycle, first + 1), std::string::npos);
  EXPECT_EQ(trace.find("no progress"), std::string::npos) << "the race ended by itself";
}

}  // namespace

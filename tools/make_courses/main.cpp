// Writes the courses, their parts and the effect templates under the assets folder from the
// course descriptions (tools/courses/*.json). Built and run by tools/make_courses.sh
// (`make assets`); the output is committed and the same on every run.
//
//   make_courses <descriptions folder> <assets folder> [--omit Type,Type]
//
// --omit leaves components of the given types out of every template (a build of the game that
// lacks them).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anim.h"
#include "course.h"
#include "effects.h"
#include "scene.h"

namespace fs = std::filesystem;
using namespace courses;

namespace {

// A file that cannot be opened leaves the text empty, and the parser throws on that as on any
// malformed JSON, so main's catch reports it and the run ends with exit code 1.
J ReadJson(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return J::parse(text.str());
}

// Filters this node's own component list, then recurses, so children nested at any depth are
// covered. Edits in place; the caller passes a copy if it needs the original.
void Omit(J& node, const std::set<std::string>& types) {
  if (node.is_object()) {
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      J kept = J::array();
      for (J& c : *it) {
        if (!types.count(c.value("type", ""))) kept.push_back(std::move(c));
      }
      // An emptied list goes entirely, key included. With {A, B} omitted, [A, B, C] becomes [C],
      // while [A, B] leaves no "components" member.
      if (kept.empty()) {
        node.erase("components");
      } else {
        *it = std::move(kept);
      }
    }
    // Runs after the erase above because erasing from an ordered object invalidates its iterators.
    for (auto& [key, value] : node.items()) Omit(value, types);
  } else if (node.is_array()) {
    for (J& element : node) Omit(element, types);
  }
}

// The coin: a trigger the player's capsule touches, spinning in its "Default" state.
J CoinTemplate() {
  J coin = Object("CoinPrefab");
  // The trigger reaches 0.13 beyond the drawn disc (0.55 against 0.42), so a touch counts slightly
  // before the coin's visible edge.
  AddComponent(coin, SphereCollider(0.55, true));
  AddComponent(coin, {{"type", "Animator"}, {"controller", std::string(kAnimFolder) + "/AC_Coin"}});
  // The quarter turn sits on this child, so the root that carries the collider and the Animator
  // keeps a zero rotation.
  J model = Object("Model", {}, {90, 0, 0});
  AddComponent(model, CylinderMesh(0.42, 0.1, "Material/Stage/Common/Coin"));
  AddChild(coin, std::move(model));
  return coin;
}

std::vector<AssetFile> CommonMaterials() {
  auto material = [](J colour, J emission, double rim) {
    J m = {{"color", std::move(colour)}};
    // Materials that pass nullptr get no "emission" key at all, rather than a null one.
    if (!emission.is_null()) m["emission"] = std::move(emission);
    m["rim"] = R(rim);
    m["toon"] = true;
    return m;
  };
  const std::string folder = "Material/Stage/Common/";
  return {
      {folder + "Coin", material(Rgba(1, 0.78, 0.12), V3(0.45, 0.32, 0.02), 0.5)},
      {folder + "CheckerLight", material(Rgba(0.97, 0.97, 0.97), nullptr, 0.1)},
      {folder + "CheckerDark", material(Rgba(0.12, 0.12, 0.16), nullptr, 0.1)},
      {folder + "StartBanner", material(Rgba(0.2, 0.75, 1), V3(0.05, 0.2, 0.3), 0.3)},
      {folder + "GoalBanner", material(Rgba(1, 0.3, 0.35), V3(0.3, 0.06, 0.08), 0.3)},
      {folder + "Bulb", material(Rgba(1, 0.95, 0.7), V3(0.9, 0.8, 0.5), 0.2)},
  };
}

void Write(const fs::path& assets, const AssetFile& file, const std::set<std::string>& omit) {
  // Omit moves and erases elements, so it works on a copy and leaves the caller's file untouched.
  J json = file.json;
  Omit(json, omit);
  WriteJson((assets / (file.path + ".json")).string(), json);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_courses <descriptions folder> <assets folder> [--omit Type,Type]\n";
    return 2;
  }
  const fs::path descriptions = argv[1];
  const fs::path assets = argv[2];
  std::set<std::string> omit;
  // The option is recognised only here, after both folders. "A,B" yields the types A and B; spaces
  // are kept as part of a name.
  if (argc >= 5 && std::string(argv[3]) == "--omit") {
    std::stringstream list(argv[4]);
    for (std::string type; std::getline(list, type, ',');) omit.insert(type);
  }
  try {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(descriptions)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting fixes the order of the writes and of the
    // summary lines.
    std::sort(files.begin(), files.end());
    // Everything below these folders is this tool's: nothing stale stays behind.
    for (const char* folder : {"Prefab/Stage", "Prefab/Effect", "Material/Stage"}) {
      // Has to come before the first Write, or it would delete fresh output. A folder that does
      // not exist yet is no error.
      fs::remove_all(assets / folder);
    }
    J stages = J::array();
    for (const fs::path& path : files) {
      const J description = ReadJson(path);
      const CourseOutput course = BuildCourse(description);
      // "name" and "id" are required and throw when absent, while "bonus" and "title" fall back to
      // defaults.
      const std::string name = description.at("name").get<std::string>();
      Write(assets, {"Prefab/Stage/" + name, course.stageTemplate}, omit);
      for (const AssetFile& f : course.files) Write(assets, f, omit);
      J row = J::object();
      row["id"] = description.at("id");
      row["prefab_path"] = "Prefab/Stage/" + name;
      row["is_bonus"] = description.value("bonus", false);
      row["title"] = description.value("title", "");
      stages.push_back(row);
      std::printf("%s  %-22s %6.1f m  %3d coins  %2d moving obstacles\n", name.c_str(),
                  description.value("title", "").c_str(), course.length, course.coins,
                  course.obstacles);
    }
    // The list follows the numeric id, not the file name: a.json with id 2 comes after b.json with
    // id 1. Ids should be distinct, as equal ones have no guaranteed order.
    std::sort(stages.begin(), stages.end(),
              [](const J& a, const J& b) { return a["id"].get<int>() < b["id"].get<int>(); });
    // Opening a stream creates no folders, so GameData must already exist under the assets folder.
    std::ofstream list(assets / "GameData/StageList.json", std::ios::binary);
    list << J{{"list", stages}}.dump(4) << "\n";
    Write(assets, {"Prefab/Stage/Parts/CoinPrefab", CoinTemplate()}, omit);
    for (const AssetFile& f : PartAnimations()) Write(assets, f, omit);
    for (const AssetFile& f : CommonMaterials()) Write(assets, f, omit);
    for (const AssetFile& f : EffectTemplates()) Write(assets, f, omit);
  } catch (const std::exception& e) {
    std::cerr << "make_courses: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

// Writes the racers' assets from the descriptions in tools/characters/: the racer template, the
// runner's body model with its animation clips and controller, a mask model for every row of
// the head catalogue and a tights material for every row of the body catalogue.
//
//   make_characters <tools/characters folder> <assets folder>
//
// Built and run by tools/characters/make_characters.sh (`make assets`). The output depends on
// the descriptions only, so running it again gives the same bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "anim.h"
#include "body.h"
#include "masks.h"
#include "racer_template.h"

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// Parses without exceptions: bad JSON comes back as a discarded value, which is reported here like
// a missing file.
bool ReadJson(const std::string& path, Json& out) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  out = Json::parse(text.str(), nullptr, false);
  if (out.is_discarded()) {
    std::cerr << "cannot parse " << path << "\n";
    return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  // Binary mode keeps line ends the same on every platform. The stream does not create folders, so
  // the target folder must already exist.
  std::ofstream out(path, std::ios::binary);
  // If the open failed, this write does nothing and the fail bit stays set, so the test below
  // reports that case too.
  out << text;
  if (!out) std::cerr << "cannot write " << path << "\n";
  return static_cast<bool>(out);
}

// An indent of -1 puts the whole document on one line. Ordered JSON keeps keys in insertion order.
bool WriteJson(const std::string& path, const Ordered& json, int indent = 2) {
  return WriteText(path, json.dump(indent) + "\n");
}

// "Prefab/Characters/head/Head001_Mask_Prefab" from a catalogue row, under the assets folder.
std::string AssetFile(const std::string& assets, const std::string& resourcePath,
                      const char* extension) {
  return assets + "/" + resourcePath + extension;
}

// The catalogue decides what is written: a mask in masks.json that no row asks for is ignored.
bool WriteMasks(const std::string& tools, const std::string& assets) {
  Json catalogue, masks;
  if (!ReadJson(assets + "/GameData/HeadPrefabList.json", catalogue)) return false;
  if (!ReadJson(tools + "/masks.json", masks)) return false;
  bool ok = true;
  for (const Json& row : catalogue["list"]) {
    const int id = row["id"].get<int>();
    const Json* found = nullptr;
    for (const Json& m : masks["masks"]) {
      // The search runs on after a match, so with duplicate ids the last entry wins.
      if (m["id"].get<int>() == id) found = &m;
    }
    if (!found) {
      std::cerr << "masks.json has no mask " << id << "\n";
      // Carries on with the next row, so one run reports every missing mask, but the result is
      // still a failure.
      ok = false;
      continue;
    }
    const std::string path = row["fbx_path"].get<std::string>();
    // Unlike &&, this operator does not short-circuit, so the mask is built and written even after
    // an earlier failure.
    ok &= characters::WriteGlb(characters::BuildMask(*found), AssetFile(assets, path, ".glb"));
  }
  return ok;
}

// Works like WriteMasks, row by row from the catalogue, but writes a small material document
// instead of a model.
bool WriteTights(const std::string& tools, const std::string& assets) {
  Json catalogue, tights;
  if (!ReadJson(assets + "/GameData/BodyMaterialList.json", catalogue)) return false;
  if (!ReadJson(tools + "/tights.json", tights)) return false;
  bool ok = true;
  for (const Json& row : catalogue["list"]) {
    const int id = row["id"].get<int>();
    const Json* found = nullptr;
    for (const Json& t : tights["tights"]) {
      if (t["id"].get<int>() == id) found = &t;
    }
    if (!found) {
      std::cerr << "tights.json has no tights " << id << "\n";
      ok = false;
      continue;
    }
    // An entry must give a color, which is copied in whatever form it has. Without a rim it gets
    // 0.35, and toon is true for all tights.
    Ordered material = {
        {"color", (*found)["color"]}, {"rim", found->value("rim", 0.35)}, {"toon", true}};
    // Copied on demand, so materials without emission have no such key at all.
    if (found->contains("emission")) material["emission"] = (*found)["emission"];
    const std::string path = row["material_path"].get<std::string>();
    ok &= WriteJson(AssetFile(assets, path, ".json"), material);
  }
  return ok;
}

bool WriteBody(const std::string& assets) {
  const characters::ModelDesc body = characters::BuildBody();
  bool ok = characters::WriteGlb(body, assets + "/" + characters::kBodyModel + ".glb");
  ok &= WriteJson(assets + "/" + characters::kBodyTemplate + ".json", characters::BodyTemplate());
  // Paths come from the same ModelDesc that was just written, so the clips address bones by the
  // names and nesting in the model file. Renaming a bone changes both together.
  const auto paths = characters::BonePaths(body);
  for (const auto& [name, clip] :
       characters::BuildClips(paths, body.bones[characters::kHips].position)) {
    // Clips are written compactly, unlike the other documents here, which use an indent of 2.
    ok &= WriteJson(assets + "/" + characters::kClipFolder + "/" + name + ".json", clip, -1);
  }
  // Given the same folder the clips were written to, since its states refer to them by folder and
  // name.
  ok &= WriteJson(assets + "/" + characters::kController + ".json",
                  characters::BuildController(characters::kClipFolder));
  ok &= characters::WriteGlb(characters::BuildArrow(),
                             assets + "/" + characters::kArrowModel + ".glb");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_characters <tools/characters folder> <assets folder>\n";
    return 2;
  }
  const std::string tools = argv[1], assets = argv[2];
  // The steps do not stop at a failure: the others still run, and the exit code is 1 if any of
  // them failed. Wrong arguments give 2.
  bool ok = WriteBody(assets);
  ok &= WriteMasks(tools, assets);
  ok &= WriteTights(tools, assets);
  ok &= WriteJson(assets + "/Prefab/Player/Player.json", characters::RacerTemplate(assets));
  return ok ? 0 : 1;
}

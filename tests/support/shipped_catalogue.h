#pragma once
// The ids of a shipped table's rows ("HeadPrefabList", "BodyMaterialList", ...), read from the
// committed file: for tests that mean "every item", so that adding an item by the documented
// steps changes no test.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/build_paths.h"

namespace test {

inline std::vector<int> ShippedIds(const std::string& table) {
  std::ifstream in(std::filesystem::path(SLIDERUN_ASSETS_DIR) / "GameData" / (table + ".json"));
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  std::vector<int> ids;
  if (!document.is_object() || !document.contains("list")) return ids;
  for (const auto& row : document["list"]) ids.push_back(row.value("id", 0));
  return ids;
}

}  // namespace test

#include "engine/ui/ui_types.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

Vec2 AnchorFraction(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  const float x = (i % 3) * 0.5f;
  const float y = 1.0f - (i / 3) * 0.5f;
  return {x, y};
}

namespace ui_json {
namespace {

void WrongType(const char* key) {
  Log::Error(std::string("ui: field \"") + key + "\" has the wrong type");
}

bool ReadFloats(const nlohmann::json& j, const char* key, float* out, size_t count) {
  const auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_array() || it->size() != count) {
    WrongType(key);
    return false;
  }
  for (const auto& v : *it) {
    if (!v.is_number()) {
      WrongType(key);
      return false;
    }
  }
  for (size_t i = 0; i < count; ++i) out[i] = (*it)[i].get<float>();
  return true;
}

}  // namespace

void Read(const nlohmann::json& j, const char* key, float& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    out = it->get<float>();
  } else {
    WrongType(key);
  }
}

void Read(const nlohmann::json& j, const char* key, int& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    out = static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  } else {
    WrongType(key);
  }
}

void Read(const nlohmann::json& j, const char* key, bool& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean()) {
    out = it->get<bool>();
  } else {
    WrongType(key);
  }
}

void Read(const nlohmann::json& j, const char* key, std::string& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string()) {
    out = it->get<std::string>();
  } else {
    WrongType(key);
  }
}

void Read(const nlohmann::json& j, const char* key, Vec2& out) {
  float v[2];
  if (ReadFloats(j, key, v, 2)) out = {v[0], v[1]};
}

void Read(const nlohmann::json& j, const char* key, Vec4& out) {
  float v[4];
  if (ReadFloats(j, key, v, 4)) out = {v[0], v[1], v[2], v[3]};
}

void Read(const nlohmann::json& j, const char* key, ColorRGBA& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  float v[4] = {1, 1, 1, 1};
  const size_t n = it->is_array() ? it->size() : 0;
  if ((n == 3 || n == 4) && ReadFloats(j, key, v, n))
    out = {v[0], v[1], v[2], v[3]};
  else if (n != 3 && n != 4)
    WrongType(key);
}

void Read(const nlohmann::json& j, const char* key, TextAnchor& out) {
  static const char* kNames[] = {"upperLeft",  "upperCenter",  "upperRight",
                                 "middleLeft", "middleCenter", "middleRight",
                                 "lowerLeft",  "lowerCenter",  "lowerRight"};
  std::string name;
  Read(j, key, name);
  if (name.empty()) return;
  for (int i = 0; i < 9; ++i) {
    if (name == kNames[i]) {
      out = static_cast<TextAnchor>(i);
      return;
    }
  }
  Log::Error("ui: unknown alignment \"" + name + "\"");
}

}  // namespace ui_json

SceneObject* FindRelative(SceneObject& from, const std::string& path) {
  SceneObject* at = &from;
  std::string_view rest = path;
  while (rest.starts_with("../")) {
    at = at->parent();
    if (!at) return nullptr;
    rest.remove_prefix(3);
  }
  if (rest == "..") return at->parent();
  if (rest.empty() || rest == ".") return at;
  return at->Find(rest);
}

}  // namespace engine

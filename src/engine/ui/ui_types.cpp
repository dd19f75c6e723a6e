#include "engine/ui/ui_types.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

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

// Sizes and positions beyond this cannot be laid out or drawn (pixels of the reference screen).
constexpr float kMaxMagnitude = 1e6f;

// A number the layout can use: a non-finite one keeps `current`, a huge one is clamped; either
// way with one line.
float Sound(const char* key, double value, float current) {
  if (!std::isfinite(value)) {
    Log::Error(std::string("ui: field \"") + key + "\" is not a finite number; ignored");
    return current;
  }
  if (std::abs(value) > kMaxMagnitude) {
    std::ostringstream text;
    text << "ui: field \"" << key << "\" is " << value << ", beyond +-1000000; clamped";
    Log::Error(text.str());
    return static_cast<float>(std::clamp<double>(value, -kMaxMagnitude, kMaxMagnitude));
  }
  return static_cast<float>(value);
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
  for (size_t i = 0; i < count; ++i) out[i] = Sound(key, (*it)[i].get<double>(), out[i]);
  return true;
}

}  // namespace

void Read(const nlohmann::json& j, const char* key, float& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    out = Sound(key, it->get<double>(), out);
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
  float v[2] = {out.x, out.y};
  if (ReadFloats(j, key, v, 2)) out = {v[0], v[1]};
}

void Read(const nlohmann::json& j, const char* key, Vec4& out) {
  float v[4] = {out.x, out.y, out.z, out.w};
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
  static const char* const kNames[] = {"upperLeft",  "upperCenter",  "upperRight",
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

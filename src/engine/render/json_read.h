#pragma once
// Reading component settings: a field of the wrong type is one error line naming the field (the
// template builder's log context names the template and component before it), its default
// stands and the other fields are read. Nothing throws.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {

inline void ReadNumber(const nlohmann::json& s, const char* key, float& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (!it->is_number()) return Log::Error(std::string(key) + ": expected a number");
  out = it->get<float>();
}

inline void ReadBool(const nlohmann::json& s, const char* key, bool& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (!it->is_boolean()) return Log::Error(std::string(key) + ": expected true or false");
  out = it->get<bool>();
}

inline bool ReadFloatArray(const nlohmann::json& s, const char* key, float* out, size_t minCount,
                           size_t maxCount) {
  auto it = s.find(key);
  if (it == s.end()) return false;
  bool ok = it->is_array() && it->size() >= minCount && it->size() <= maxCount;
  if (ok) {
    for (const auto& v : *it) ok = ok && v.is_number();
  }
  if (!ok) {
    Log::Error(std::string(key) + ": expected " + std::to_string(minCount) +
               (maxCount > minCount ? " or " + std::to_string(maxCount) : "") + " numbers");
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) out[i] = (*it)[i].get<float>();
  return true;
}

inline void ReadVec3(const nlohmann::json& s, const char* key, Vec3& out) {
  float v[3];
  if (ReadFloatArray(s, key, v, 3, 3)) out = Vec3(v[0], v[1], v[2]);
}

// [r, g, b] or [r, g, b, a].
inline void ReadColor(const nlohmann::json& s, const char* key, ColorRGBA& out) {
  // Alpha is preset to 1, so [0.2, 0.4, 0.6] gives an opaque colour.
  float v[4] = {1, 1, 1, 1};
  if (ReadFloatArray(s, key, v, 3, 4)) out = {v[0], v[1], v[2], v[3]};
}

}  // namespace engine

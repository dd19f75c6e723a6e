/*
 * Each reader looks up one key and leaves the output untouched when the key is absent, so the
 * caller's current value serves as the default. The vector and colour readers go through
 * ReadFloatArray(), which checks the whole array before writing.
 */
#pragma once
// Reading component settings: a field of the wrong type throws, and the template loader logs it
// and keeps what was read so far.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/math.h"

namespace engine {

inline void ReadNumber(const nlohmann::json& s, const char* key, float& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (!it->is_number()) throw std::invalid_argument(std::string(key) + ": expected a number");
  out = it->get<float>();
}

inline void ReadBool(const nlohmann::json& s, const char* key, bool& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (!it->is_boolean()) throw std::invalid_argument(std::string(key) + ": expected true or false");
  out = it->get<bool>();
}

// Returns false for an absent key and throws for a wrong length or element type. The output needs
// room for maxCount floats; with fewer given, the rest keep their values.
inline bool ReadFloatArray(const nlohmann::json& s, const char* key, float* out, size_t minCount,
                           size_t maxCount) {
  auto it = s.find(key);
  if (it == s.end()) return false;
  bool ok = it->is_array() && it->size() >= minCount && it->size() <= maxCount;
  if (ok) {
    for (const auto& v : *it) ok = ok && v.is_number();
  }
  if (!ok) {
    throw std::invalid_argument(std::string(key) + ": expected " + std::to_string(minCount) +
                                (maxCount > minCount ? " or " + std::to_string(maxCount) : "") +
                                " numbers");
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

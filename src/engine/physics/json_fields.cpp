/*
 * Typed lookups that share one order: find the key, check the type, then write. The result is true
 * only when `out` was written, so callers can pass live fields directly and use the result to
 * trigger follow-up work.
 */
#include "engine/physics/json_fields.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine::json_fields {

void Complain(const char* owner, const char* key, const std::string& what) {
  Log::Error(std::string(owner) + ": " + key + ": " + what);
}

bool ToVec3(const nlohmann::json& value, Vec3& out) {
  if (!value.is_array() || value.size() != 3) return false;
  // All three elements are checked before `out` is assigned, so [1, 2, "x"] leaves it untouched
  // instead of half written.
  for (const auto& v : value) {
    if (!v.is_number()) return false;
  }
  out = Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
  return true;
}

bool Read(const nlohmann::json& settings, const char* key, float& out, const char* owner) {
  // On a value that is not an object, find returns end(), so such settings read as if the key were
  // missing.
  auto it = settings.find(key);
  if (it == settings.end()) return false;
  // Integers count as numbers too, so both 1 and 1.0 are accepted.
  if (!it->is_number()) {
    Complain(owner, key, "expected a number");
    return false;
  }
  out = it->get<float>();
  return true;
}

bool Read(const nlohmann::json& settings, const char* key, bool& out, const char* owner) {
  auto it = settings.find(key);
  if (it == settings.end()) return false;
  if (!it->is_boolean()) {
    Complain(owner, key, "expected true or false");
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool Read(const nlohmann::json& settings, const char* key, int& out, const char* owner) {
  auto it = settings.find(key);
  if (it == settings.end()) return false;
  // The range is tested in 64 bits before narrowing: 3000000000 is reported instead of wrapping to
  // a negative int. A value written as 2.0 is a floating-point number and is refused.
  if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN ||
      it->get<int64_t>() > INT32_MAX) {
    Complain(owner, key, "expected an integer");
    return false;
  }
  out = it->get<int>();
  return true;
}

bool Read(const nlohmann::json& settings, const char* key, std::string& out, const char* owner) {
  auto it = settings.find(key);
  if (it == settings.end()) return false;
  if (!it->is_string()) {
    Complain(owner, key, "expected a string");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool Read(const nlohmann::json& settings, const char* key, Vec3& out, const char* owner) {
  auto it = settings.find(key);
  if (it == settings.end()) return false;
  if (!ToVec3(*it, out)) {
    Complain(owner, key, "expected three numbers");
    return false;
  }
  return true;
}

}  // namespace engine::json_fields

#pragma once
// Reading component settings from a template entry: a missing key keeps the current value, a
// key of the wrong type is logged ("<Component>: <key>: ...") and keeps it too.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::json_fields {

bool Read(const nlohmann::json& settings, const char* key, float& out, const char* owner);
bool Read(const nlohmann::json& settings, const char* key, bool& out, const char* owner);
bool Read(const nlohmann::json& settings, const char* key, int& out, const char* owner);
bool Read(const nlohmann::json& settings, const char* key, std::string& out, const char* owner);
bool Read(const nlohmann::json& settings, const char* key, Vec3& out, const char* owner);
// A JSON array of three numbers.
bool ToVec3(const nlohmann::json& value, Vec3& out);
void Complain(const char* owner, const char* key, const std::string& what);

}  // namespace engine::json_fields

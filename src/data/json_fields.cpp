/*
 * Reads typed fields out of a JSON object, and parses and prints whole documents. A record's
 * Fields function calls the reader once per key; each overload fetches the value with Find, checks
 * its type and only then writes the field. The first failure is kept and makes Find return null
 * from then on, so later fields stay untouched and one test of ok() at the end is enough. Fields
 * read before the failure keep their new values.
 */
#include "data/json_fields.h"

#include <cmath>
#include <limits>

namespace gamedata {

// The object is held by reference, so it must outlive the reader.
JsonFieldReader::JsonFieldReader(const nlohmann::json& object) : object_(object) {
  if (!object_.is_object()) error_ = "expected a JSON object";
}

// Null means either an absent key or an earlier error, and the overloads return quietly on both. A
// key holding JSON null is found, and so fails the type check.
const nlohmann::json* JsonFieldReader::Find(const char* key) {
  if (!ok()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

void JsonFieldReader::Fail(const char* key, const char* expected) {
  if (ok()) error_ = std::string("\"") + key + "\": expected " + expected;
}

namespace {

bool ToInt32(const nlohmann::json& value, int& out) {
  // The unsigned test must come first, because is_number_integer is true for unsigned values as
  // well. Read as int64_t, 18446744073709551615 would become -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

// The value must already be known to be a number.
int64_t SaturatedInt64(const nlohmann::json& value) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    return v > static_cast<uint64_t>(kMax) ? kMax : static_cast<int64_t>(v);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  // Fractions arrive here, as do integers too large for 64 bits, which the parser stores as
  // double. The limits are tested before the cast, since converting an out-of-range double is
  // undefined. -2.7 gives -2 and 1e300 gives the maximum.
  const double d = value.get<double>();
  // 2^63 is exactly representable; anything at or beyond it saturates.
  if (d >= 9223372036854775808.0) return kMax;
  if (d <= -9223372036854775808.0) return kMin;
  return static_cast<int64_t>(std::trunc(d));
}

}  // namespace

void JsonFieldReader::operator()(const char* key, int& field) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!ToInt32(*value, field)) Fail(key, "a 32-bit integer");
}

void JsonFieldReader::operator()(const char* key, int64_t& field) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_number()) return Fail(key, "a number");
  field = SaturatedInt64(*value);
}

void JsonFieldReader::operator()(const char* key, bool& field) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_boolean()) return Fail(key, "true or false");
  field = value->get<bool>();
}

void JsonFieldReader::operator()(const char* key, std::string& field) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_string()) return Fail(key, "a string");
  field = value->get<std::string>();
}

void JsonFieldReader::operator()(const char* key, std::vector<int>& field) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_array()) return Fail(key, "an array of 32-bit integers");
  // Items are gathered aside so that a bad one leaves the field as it was: [1, "x"] changes
  // nothing. A good array replaces the default contents and is not appended to them.
  std::vector<int> items;
  items.reserve(value->size());
  for (const nlohmann::json& item : *value) {
    int v = 0;
    if (!ToInt32(item, v)) return Fail(key, "an array of 32-bit integers");
    items.push_back(v);
  }
  field = std::move(items);
}

void JsonFieldReader::operator()(const char* key, std::vector<bool>& field) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_array()) return Fail(key, "an array of true or false");
  std::vector<bool> items;
  items.reserve(value->size());
  for (const nlohmann::json& item : *value) {
    if (!item.is_boolean()) return Fail(key, "an array of true or false");
    items.push_back(item.get<bool>());
  }
  field = std::move(items);
}

// Text with a syntax error gives false: a damaged document does not count as empty.
bool IsEmptyDocument(const std::string& text) {
  nlohmann::json document;
  std::string error;
  return ParseJsonDocument(text, document, error) && document.is_null();
}

bool ParseJsonDocument(const std::string& text, nlohmann::json& out, std::string& error) {
  size_t start = 0;
  // A leading UTF-8 byte-order mark is skipped, so a text of only the mark counts as blank below.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  if (text.find_first_not_of(" \t\r\n", start) == std::string::npos) {
    out = nullptr;
    return true;
  }
  try {
    out = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(start), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    // The assignment was not reached, so `out` still holds its earlier value.
    error = e.what();
    return false;
  }
}

std::string DumpIndented(const nlohmann::ordered_json& document) {
  // The false argument keeps non-ASCII characters as UTF-8 instead of escaping them.
  return document.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace gamedata

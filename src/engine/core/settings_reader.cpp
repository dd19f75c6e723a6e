/*
 * Reads typed values out of a JSON object and logs a line for a value that does not fit. The Read
 * overloads here go through ReadValue, which finds the key, hands the value to the Parse overload
 * for its type, and calls Reject when that fails. Parse logs nothing and writes its output only on
 * success. ReadChoice and Object make their own checks but share Find and Reject, so a missing key
 * is silent and a wrong value is not.
 */
#include "engine/core/settings_reader.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

// What the line shows of a wrong value: enough to find it in the file, never a whole subtree.
constexpr size_t kShownValueChars = 40;

std::string Describe(const nlohmann::json& value) {
  if (value.is_object()) return "an object";
  // ASCII only (a cut never splits a character); never throws on a string that is not UTF-8.
  std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  // The cut comes before the dots, so a long value shows as 40 characters plus "...".
  if (text.size() > kShownValueChars) text = text.substr(0, kShownValueChars) + "...";
  return text;
}

std::string Number(double value) {
  std::ostringstream text;
  // Seven digits hide the noise of a float widened to double: 0.1f prints as 0.1, not
  // 0.10000000149.
  text << std::setprecision(7) << value;  // the fields are floats
  return text.str();
}

// " from 1 to 179", " of at least 0", "" for any number.
std::string RangeText(Range range) {
  const bool low = std::isfinite(range.min), high = std::isfinite(range.max);
  if (low && high) return " from " + Number(range.min) + " to " + Number(range.max);
  if (low) return " of at least " + Number(range.min);
  if (high) return " of at most " + Number(range.max);
  return {};
}

std::string NumbersText(size_t count, Range range) {
  // The count indexes this table, so it must not exceed 4; a longer vector needs another word
  // here.
  static const char* const kCounts[] = {"no", "one", "two", "three", "four"};
  // Gives "three numbers from 0 to 1 each", or just "three numbers" when the range is open.
  const std::string each = RangeText(range).empty() ? "" : RangeText(range) + " each";
  return std::string(kCounts[count]) + " numbers" + each;
}

// The declared range, narrowed to what `T` holds (a float past 3.4e38 is infinite).
template <class T>
Range Held(Range range) {
  // For int32_t an open range becomes -2147483648 to 2147483647, so a value that passes can be
  // cast without overflow.
  return {std::max<double>(range.min, std::numeric_limits<T>::lowest()),
          std::min<double>(range.max, std::numeric_limits<T>::max())};
}

bool InRange(const nlohmann::json& value, Range range) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  return std::isfinite(number) && number >= range.min && number <= range.max;
}

// `count` numbers, each in `range`, into `out` (left as it is when they do not fit).
bool ParseNumbers(const nlohmann::json& value, float* out, size_t count, Range range) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    // The whole array is checked before the first write: with [1, 2, "x"] nothing is stored.
    if (!InRange(value[i], Held<float>(range))) return false;
  }
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(value[i].get<double>());
  return true;
}

}  // namespace

// Keeps a pointer, not a copy, so the JSON must outlive this reader and those made from it by
// Object.
SettingsReader::SettingsReader(const nlohmann::json& settings, std::string prefix)
    : settings_(&settings), prefix_(std::move(prefix)) {}

const nlohmann::json* SettingsReader::Find(const char* key) const {
  // A nested reader for a missing key has null settings, so its reads all end here, without a
  // line.
  if (!settings_ || !settings_->is_object()) return nullptr;
  const auto it = settings_->find(key);
  return it == settings_->end() ? nullptr : &*it;
}

bool SettingsReader::Reject(const char* key, std::string_view expected,
                            const nlohmann::json& value) const {
  // The prefix and key name the field in full, as in "colors.text: expected ...". The constant
  // false lets callers return the call itself.
  Log::Error(prefix_ + key + ": expected " + std::string(expected) + ", not " + Describe(value));
  return false;
}

template <class T, class... Limits>
bool SettingsReader::ReadValue(const char* key, T& out, std::string_view expected,
                               Limits... limits) const {
  const nlohmann::json* value = Find(key);
  if (!value) return false;
  // Reject runs only when Parse fails, and its false becomes the result. The limits are one Range
  // for numbers and vectors, and nothing for the other types.
  return Parse(*value, out, limits...) || Reject(key, expected, *value);
}

bool SettingsReader::Parse(const nlohmann::json& value, float& out, Range range) {
  if (!InRange(value, Held<float>(range))) return false;
  out = static_cast<float>(value.get<double>());
  return true;
}

bool SettingsReader::Parse(const nlohmann::json& value, int& out, Range range) {
  // A number written as 3.0 is stored as floating point and refused here. The range check comes
  // before the conversion, so a huge integer is turned away instead of wrapping.
  if (!value.is_number_integer() || !InRange(value, Held<int32_t>(range))) return false;
  out = static_cast<int>(value.get<int64_t>());
  return true;
}

bool SettingsReader::Parse(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool SettingsReader::Parse(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

bool SettingsReader::Parse(const nlohmann::json& value, Vec2& out, Range range) {
  // Parsed into a local array first, so the vector changes only once its numbers have all passed.
  float v[2];
  if (!ParseNumbers(value, v, 2, range)) return false;
  out = Vec2(v[0], v[1]);
  return true;
}

bool SettingsReader::Parse(const nlohmann::json& value, Vec3& out, Range range) {
  float v[3];
  if (!ParseNumbers(value, v, 3, range)) return false;
  out = Vec3(v[0], v[1], v[2]);
  return true;
}

bool SettingsReader::Parse(const nlohmann::json& value, Vec4& out, Range range) {
  float v[4];
  if (!ParseNumbers(value, v, 4, range)) return false;
  out = Vec4(v[0], v[1], v[2], v[3]);
  return true;
}

bool SettingsReader::Parse(const nlohmann::json& value, ColorRGBA& out) {
  float v[4] = {1, 1, 1, 1};
  // Three numbers leave the fourth at its initial 1. Any other size is checked as four, so two or
  // five are refused. The empty range admits components above 1 or below 0.
  if (!ParseNumbers(value, v, value.is_array() && value.size() == 3 ? 3 : 4, {})) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool SettingsReader::Read(const char* key, float& out, Range range) const {
  return ReadValue(key, out, "a number" + RangeText(range), range);
}

bool SettingsReader::Read(const char* key, int& out, Range range) const {
  return ReadValue(key, out, "a whole number" + RangeText(range), range);
}

bool SettingsReader::Read(const char* key, bool& out) const {
  return ReadValue(key, out, "true or false");
}

bool SettingsReader::Read(const char* key, std::string& out) const {
  return ReadValue(key, out, "a string");
}

bool SettingsReader::Read(const char* key, Vec2& out, Range range) const {
  return ReadValue(key, out, NumbersText(2, range), range);
}

bool SettingsReader::Read(const char* key, Vec3& out, Range range) const {
  return ReadValue(key, out, NumbersText(3, range), range);
}

bool SettingsReader::Read(const char* key, Vec4& out, Range range) const {
  return ReadValue(key, out, NumbersText(4, range), range);
}

bool SettingsReader::Read(const char* key, ColorRGBA& out) const {
  return ReadValue(key, out, "three or four numbers");
}

// Gives -1 both for a missing key and for a value that matches no name; only the second is logged.
int SettingsReader::ReadChoice(const char* key, std::span<const char* const> names) const {
  const nlohmann::json* value = Find(key);
  if (!value) return -1;
  if (value->is_string()) {
    const std::string& name = value->get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
      // The match is exact, case included, and the first equal name wins.
      if (name == names[i]) return static_cast<int>(i);
    }
  }
  std::string expected;
  for (size_t i = 0; i < names.size(); ++i) {
    // Commas between names and "or" before the last: "a", "b" or "c". With two names there is no
    // comma.
    if (i > 0) expected += i + 1 == names.size() ? " or " : ", ";
    expected += std::string("\"") + names[i] + "\"";
  }
  Reject(key, expected, *value);
  return -1;
}

SettingsReader SettingsReader::Object(const char* key) const {
  SettingsReader nested;
  // Prefixes add up with depth: "a." and the key "b" give "a.b.". It is set before the lookup, so
  // it holds even for a reader with nothing to read.
  nested.prefix_ = prefix_ + key + ".";
  if (const nlohmann::json* value = Find(key)) {
    if (value->is_object()) {
      nested.settings_ = value;
    } else {
      // The line names the key with this reader's prefix. The nested settings stay null, so the
      // fields inside add no further lines.
      Reject(key, "an object", *value);
    }
  }
  return nested;
}

}  // namespace engine

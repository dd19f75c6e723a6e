/*
 * Turns optional text into strings and numbers, giving the caller's default when the whole text
 * does not parse. Both number conversions read an empty optional as "", which fails to parse.
 */
#include "util/convert_type.h"

#include <cmath>

#include "engine/core/charconv.h"

namespace {

// from_chars takes no leading '+'; the game's number texts may carry one.
std::string_view WithoutPlus(std::string_view text) {
  // "+5" becomes "5". A lone "+" and "+-5" keep their plus and so fail, instead of "+-5" being
  // read as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  text = WithoutPlus(text);
  const char* end = text.data() + text.size();
  const auto res = engine::FromChars(text.data(), end, out);
  // Parsing has to stop at the very end, so "12a" is rejected rather than read as 12.
  return !text.empty() && res.ec == std::errc() && res.ptr == end;
}

}  // namespace

std::string ConvertType::ToString(std::optional<std::string_view> value,
                                  std::string_view defeaultString) {
  return std::string(value ? *value : defeaultString);
}

int ConvertType::ToInt(std::optional<std::string_view> value, int defaultInt) {
  int parsed = 0;
  return ParseWhole(value.value_or(""), parsed) ? parsed : defaultInt;
}

float ConvertType::ToFloat(std::optional<std::string_view> value, float defaultFloat) {
  float parsed = 0;
  // Text that parses to infinity or NaN also gives the default.
  return ParseWhole(value.value_or(""), parsed) && std::isfinite(parsed) ? parsed : defaultFloat;
}

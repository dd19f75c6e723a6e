#pragma once
// Lenient conversions of a value's text form, falling back to a default. An empty optional is
// the empty value; its text form is "".
#include <optional>
#include <string>
#include <string_view>

class ConvertType {
 public:
  static std::string ToString(std::optional<std::string_view> value,
                              std::string_view defeaultString);
  // The text must be a whole 32-bit integer (optional sign, digits); else `defaultInt`.
  static int ToInt(std::optional<std::string_view> value, int defaultInt);
  // The text must be a whole finite number in single precision; else `defaultFloat`.
  static float ToFloat(std::optional<std::string_view> value, float defaultFloat);
};

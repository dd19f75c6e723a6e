#pragma once
// One argument of StringUtil::Format: an integer, a float or double, or text.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class FormatArg {
 public:
  using Value = std::variant<std::int64_t, std::uint64_t, float, double, std::string>;

  template <std::signed_integral T>
  FormatArg(T v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT: implicit by design
  template <std::unsigned_integral T>
  FormatArg(T v) : value_(static_cast<std::uint64_t>(v)) {}  // NOLINT
  FormatArg(bool) = delete;                                  // no silent "1"
  FormatArg(float v) : value_(v) {}                          // NOLINT
  FormatArg(double v) : value_(v) {}                         // NOLINT
  FormatArg(std::string v) : value_(std::move(v)) {}         // NOLINT
  FormatArg(std::string_view v) : value_(std::string(v)) {}  // NOLINT
  FormatArg(const char* v) : value_(std::string(v)) {}       // NOLINT

  const Value& value() const { return value_; }

  // The default text form: integers in decimal, floats in their shortest round-trip form,
  // text as it is.
  void AppendText(std::string& out) const;
  // Appends the argument in a numeric pattern of zeros ("000", "0.00"). False when the pattern
  // is not one of those; text arguments ignore the pattern and appear as they are.
  bool AppendFormatted(std::string& out, std::string_view pattern) const;

 private:
  Value value_;
};

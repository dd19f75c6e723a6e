/*
 * Appends one stored value to a caller's string, either in its natural form or by a pattern of
 * zeros. Both methods visit the held type and treat strings, floating-point numbers and integers
 * separately. For patterns, the number is first written without its sign, and the shared padding
 * step then adds sign and leading zeros.
 */
#include "util/format_arg.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "engine/core/charconv.h"

namespace {

// Shortest round-trip text; plain digits for everyday magnitudes, "1E+20" style otherwise.
template <typename F>
void AppendFloat(std::string& out, F v) {
  char buf[64];
  const F mag = std::fabs(v);
  // NaN fails both magnitude comparisons, so the last term is what sends it, like infinity, to the
  // fixed form. 1e15 is the first power of ten written with an exponent. Within these limits the
  // shortest fixed text fits the 64-byte buffer.
  const bool plain = mag == 0 || (mag >= F(1e-5) && mag < F(1e15)) || !std::isfinite(v);
  const auto res = plain
                       ? engine::ToChars(buf, buf + sizeof buf, v, engine::FloatFormat::fixed)
                       : engine::ToChars(buf, buf + sizeof buf, v, engine::FloatFormat::scientific);
  for (char* p = buf; p != res.ptr; ++p) out.push_back(*p == 'e' ? 'E' : *p);
}

// A pattern of `intDigits` zeros, optionally followed by '.' and `decimals` zeros.
bool ParsePattern(std::string_view pattern, int& intDigits, int& decimals) {
  // "00.00" gives 2 and 2, and "0" gives 1 and 0. An empty pattern, "0.", ".0" and "#0" are
  // refused, with the outputs left as they were.
  const auto dot = pattern.find('.');
  const std::string_view whole = pattern.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
  const auto allZeros = [](std::string_view s) { return s.find_first_not_of('0') == s.npos; };
  if (whole.empty() || !allZeros(whole) || !allZeros(frac)) return false;
  if (dot != std::string_view::npos && frac.empty()) return false;
  // The cap on decimals also keeps the fixed-size buffer in `AppendFormatted` large enough.
  if (whole.size() > 32 || frac.size() > 32) return false;
  intDigits = static_cast<int>(whole.size());
  decimals = static_cast<int>(frac.size());
  return true;
}

// `digits` is the unsigned text of the number; pads its integer part with zeros.
void AppendPadded(std::string& out, bool negative, std::string_view digits, int intDigits) {
  const auto dot = digits.find('.');
  const std::size_t intLen = dot == std::string_view::npos ? digits.size() : dot;
  if (negative) out.push_back('-');
  // The sign is not counted in the width: 3 digits turn "7.50" into "007.50", or "-007.50" when
  // negative. A longer integer part is never cut.
  if (intLen < static_cast<std::size_t>(intDigits)) out.append(intDigits - intLen, '0');
  out.append(digits);
}

bool IsAllZeroDigits(std::string_view digits) {
  return digits.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

void FormatArg::AppendText(std::string& out) const {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          out.append(v);
        } else if constexpr (std::is_floating_point_v<T>) {
          AppendFloat(out, v);
        } else {
          // Ample for a 64-bit integer, which needs at most 20 characters.
          char buf[32];
          const auto res = engine::ToChars(buf, buf + sizeof buf, v);
          out.append(buf, res.ptr);
        }
      },
      value_);
}

bool FormatArg::AppendFormatted(std::string& out, std::string_view pattern) const {
  int intDigits = 0, decimals = 0;
  // On a bad pattern nothing has been appended yet, so the caller can still choose another form.
  // The check applies to strings too, though a string then ignores the pattern.
  if (!ParsePattern(pattern, intDigits, decimals)) return false;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          out.append(v);
        } else if constexpr (std::is_floating_point_v<T>) {
          // The largest double has 309 integer digits; with the point, 32 decimals and the
          // terminator that makes 343 characters.
          char buf[400];
          // Formats the magnitude and leaves the sign to the padding: -1.5 with "00.0" becomes
          // "-01.5", while -0.004 with "0.00" rounds to "0.00" and loses its minus.
          std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(static_cast<double>(v)));
          // A value that rounds to zero shows no sign.
          AppendPadded(out, std::signbit(v) && !IsAllZeroDigits(buf), buf, intDigits);
        } else {
          char buf[32];
          const bool negative = v < 0;
          // Magnitude as unsigned so the most negative integer has no overflow.
          const std::uint64_t mag =
              negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
          const auto res = engine::ToChars(buf, buf + sizeof buf, mag);
          std::string digits(buf, res.ptr);
          // An integer has no fraction, so the decimals are plain zeros: 7 with "00.00" becomes
          // "7.00" here and "07.00" after padding.
          if (decimals > 0) digits.append(".").append(decimals, '0');
          AppendPadded(out, negative, digits, intDigits);
        }
      },
      value_);
  return true;
}

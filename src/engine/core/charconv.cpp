/*
 * Turns float and double into text and back using snprintf, strtof and strtod. Writing finds the
 * shortest digits that read back, lays them out as fixed and scientific text, and copies the
 * chosen one into the caller's range. Reading first measures how far the number reaches, then
 * hands just that stretch to the C parser. The public overloads at the end pick the float or
 * double instance of the two templates.
 */
#include "engine/core/charconv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The shortest decimal digits that read back as `value` (finite, positive), and the exponent of
// the first digit: value ~ 0.d1d2d3... * 10^(exponent + 1).
template <typename F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
  // 9 significant digits for float and 17 for double identify any value, so the last pass is
  // accepted without a match.
  constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
  char buf[64];
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    // Floats go through strtof, since parsing as double and then narrowing could round twice.
    const F back = std::is_same_v<F, float> ? static_cast<F>(std::strtof(buf, nullptr))
                                            : static_cast<F>(std::strtod(buf, nullptr));
    // For 0.25 one digit reads back as 0.2 or 0.3, two give "2.5e-01" and match, leaving digits
    // "25" and exponent -1.
    if (back == value || precision == kMaxDigits) break;
  }
  // buf is "d.ddde[+-]XX" or "de[+-]XX".
  const char* e = std::strchr(buf, 'e');
  digits.clear();
  for (const char* p = buf; p != e; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::atoi(e + 1);
}

// The exponent has a sign and at least two digits: "25" with -1 gives "2.5e-01", "1" with 100
// gives "1e+100".
std::string Scientific(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) text.append(".").append(digits, 1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

// A whole number is written exactly: of the texts of the same length that read back, the one
// nearest the value.
std::string Fixed(double magnitude, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  std::string text;
  // Digits "25" with exponent -3 need two zeros after the point: "0.0025".
  if (exponent < 0) return text.append("0.").append(-exponent - 1, '0').append(digits);
  // No digit falls behind the point, so the value is whole. Padding with zeros would be inexact:
  // the float 1073741824 has digits "10737418" and would come out as 1073741800.
  if (exponent + 1 >= count) {
    std::string whole(static_cast<size_t>(exponent) + 8, '\0');
    const int n = std::snprintf(whole.data(), whole.size(), "%.0f", magnitude);
    whole.resize(static_cast<size_t>(n));
    return whole;
  }
  // The point goes after exponent + 1 digits: "1234" with exponent 1 gives "12.34".
  return text.append(digits, 0, exponent + 1).append(".").append(digits, exponent + 1);
}

template <typename F>
std::to_chars_result ToCharsImpl(char* first, char* last, F value, FloatFormat format) {
  std::string text;
  // signbit also sees the sign of negative zero, which value < 0 would miss, so -0.0 becomes "-0".
  if (std::signbit(value)) text = "-";
  const F magnitude = std::fabs(value);
  if (std::isnan(value)) {
    text += "nan";
  } else if (std::isinf(value)) {
    text += "inf";
  } else if (magnitude == 0) {
    text += format == FloatFormat::scientific ? "0e+00" : "0";
  } else {
    std::string digits;
    int exponent = 0;
    ShortestDigits(magnitude, digits, exponent);
    const std::string fixed = Fixed(static_cast<double>(magnitude), digits, exponent);
    const std::string scientific = Scientific(digits, exponent);
    switch (format) {
      case FloatFormat::fixed:
        text += fixed;
        break;
      case FloatFormat::scientific:
        text += scientific;
        break;
      case FloatFormat::general:
        // A tie goes to fixed: 10000 stays "10000" against "1e+04", while 100000 becomes "1e+05".
        text += fixed.size() <= scientific.size() ? fixed : scientific;
        break;
    }
  }
  // Text that does not fit leaves the buffer untouched. On success no terminator is added, so the
  // caller must use the returned end.
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// `word` must be lower case, as only the input is folded.
bool MatchesWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
  }
  return true;
}

// The length of the number std::from_chars (general format) takes at the start, 0 for none:
// [-] digits [. digits] [e [+-] digits], or inf, infinity, nan, nan(chars).
size_t NumberLength(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // The longer word is tried first, or "infinity" would stop after "inf".
  if (MatchesWord(p, last, "infinity")) return p + 8 - first;
  if (MatchesWord(p, last, "inf")) return p + 3 - first;
  if (MatchesWord(p, last, "nan")) {
    const char* q = p + 3;
    if (q != last && *q == '(') {
      const char* r = q + 1;
      while (r != last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) ++r;
      // Without the closing bracket only "nan" counts: "nan(1" has length 3.
      if (r != last && *r == ')') return r + 1 - first;
    }
    return q - first;
  }
  const auto digit = [&](const char* c) { return c != last && *c >= '0' && *c <= '9'; };
  int mantissaDigits = 0;
  while (digit(p)) ++p, ++mantissaDigits;
  if (p != last && *p == '.') {
    ++p;
    while (digit(p)) ++p, ++mantissaDigits;
  }
  // Digits on either side of the point will do: ".5" and "5." pass, "-" and "." do not.
  if (mantissaDigits == 0) return 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    // An exponent belongs to the number only if a digit follows, so "2e+" has length 1.
    if (digit(q)) {
      while (digit(q)) ++q;
      p = q;
    }
  }
  return p - first;
}

// `value` is written only on success.
template <typename F>
std::from_chars_result FromCharsImpl(const char* first, const char* last, F& value) {
  const size_t length = NumberLength(first, last);
  if (length == 0) return {first, std::errc::invalid_argument};
  // The copy ends the text where NumberLength did; given the whole of "0x10", strtod would read
  // hexadecimal instead of "0".
  const std::string text(first, length);
  // A successful parse does not reset errno, so an old ERANGE would be taken for this one.
  errno = 0;
  const F parsed = std::is_same_v<F, float> ? static_cast<F>(std::strtof(text.c_str(), nullptr))
                                            : static_cast<F>(std::strtod(text.c_str(), nullptr));
  // ERANGE may also accompany a tiny nonzero result, which is kept.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
    return {first + length, std::errc::result_out_of_range};
  }
  value = parsed;
  return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result FallbackToChars(char* first, char* last, double value, FloatFormat format) {
  return ToCharsImpl(first, last, value, format);
}
std::to_chars_result FallbackToChars(char* first, char* last, float value, FloatFormat format) {
  return ToCharsImpl(first, last, value, format);
}
std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value) {
  return FromCharsImpl(first, last, value);
}
std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value) {
  return FromCharsImpl(first, last, value);
}

}  // namespace engine

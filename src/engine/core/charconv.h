#pragma once
// Number text as std::from_chars / std::to_chars give it. Some standard libraries (libc++ up to
// 16, the web build's) have only the integer overloads; there the floating-point ones come from
// the fallbacks below, which give the same text: the shortest that reads back to the same value,
// in the same layout. The fallbacks are compiled everywhere, so the desktop's tests compare them
// with the standard library's.
#include <charconv>
#include <system_error>
#include <type_traits>

namespace engine {

#if defined(_LIBCPP_VERSION)
inline constexpr bool kStandardFloatCharconv = false;
#else
inline constexpr bool kStandardFloatCharconv = true;
#endif

// `general` stands for the call without a format: fixed or scientific, whichever is shorter.
enum class FloatFormat { general, fixed, scientific };

std::to_chars_result FallbackToChars(char* first, char* last, double value, FloatFormat format);
std::to_chars_result FallbackToChars(char* first, char* last, float value, FloatFormat format);
std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value);
std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value);

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, int base = 10) {
  if constexpr (std::is_floating_point_v<T>) {
    if constexpr (kStandardFloatCharconv) {
      return std::from_chars(first, last, value);
    } else {
      return FallbackFromChars(first, last, value);
    }
  } else {
    return std::from_chars(first, last, value, base);
  }
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  if constexpr (std::is_floating_point_v<T>) {
    if constexpr (kStandardFloatCharconv) {
      return std::to_chars(first, last, value);
    } else {
      return FallbackToChars(first, last, value, FloatFormat::general);
    }
  } else {
    return std::to_chars(first, last, value);
  }
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value, FloatFormat format) {
  static_assert(std::is_floating_point_v<T>);
  if constexpr (kStandardFloatCharconv) {
    if (format == FloatFormat::general) return std::to_chars(first, last, value);
    return std::to_chars(
        first, last, value,
        format == FloatFormat::fixed ? std::chars_format::fixed : std::chars_format::scientific);
  } else {
    return FallbackToChars(first, last, value, format);
  }
}

}  // namespace engine

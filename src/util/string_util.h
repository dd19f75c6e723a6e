#pragma once
// Text building on one shared, pre-sized buffer, so per-frame labels and paths do not grow
// buffers. Every operation returns a string independent of the buffer. Not re-entrant: an
// operation must not start while another is building.
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "util/format_arg.h"

class StringUtil {
 public:
  static constexpr std::size_t _defaultBufferSize = 1048576;  // characters

  // Composite formatting: "{0}" is argument 0 in its default text form, "{0:000}" a number
  // padded with zeros to three integer digits, "{0:0.00}" a number with two decimals; "{{" and
  // "}}" are literal braces. A placeholder naming a missing argument or an unknown pattern stays
  // as it is.
  static std::string Format(std::string_view format, std::span<const FormatArg> args);
  static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
  }
  template <typename... A>
  requires(std::constructible_from<FormatArg, const A&>&&...) static std::string
      Format(std::string_view format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};  // the extra one is never named
    return Format(format, std::span<const FormatArg>(list, sizeof...(A)));
  }

  static std::string Append(std::initializer_list<std::string_view> texts);
  // text1 and text2 always; text3 to text5 only when not empty.
  static std::string Append(std::string_view text1, std::string_view text2, std::string_view text3,
                            std::string_view text4 = {}, std::string_view text5 = {});
  // The default text forms of both values, joined.
  template <typename T>
  requires std::constructible_from<FormatArg, const T&>
  static std::string Append(const T& a, const T& b) {
    return AppendValues(FormatArg(a), FormatArg(b));
  }

  // Each text followed by a line break.
  static std::string AppendLine(std::initializer_list<std::string_view> texts);
  // text1 and text2 each with a line break; text3 to text5 likewise when not empty.
  static std::string AppendLine(std::string_view text1, std::string_view text2,
                                std::string_view text3 = {}, std::string_view text4 = {},
                                std::string_view text5 = {});
  // Line breaks between the texts, none after the last.
  static std::string AppendLineNotEnd(std::initializer_list<std::string_view> texts);

  // Indices count bytes. An insert index outside the text returns the text unchanged.
  static std::string Insert(std::string_view text, int insertIndex, std::string_view insertText);
  // Every occurrence of `oldText`; an empty `oldText` leaves the text unchanged.
  static std::string Replace(std::string_view text, std::string_view oldText,
                             std::string_view newText);
  // A range outside the text logs "StringUtil.Remove : out of range" and returns "".
  static std::string Remove(std::string_view text, int startIndex, int length);

 private:
  static std::string AppendValues(const FormatArg& a, const FormatArg& b);
};

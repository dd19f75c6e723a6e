#pragma once
// Text encodings: repairing UTF-8 and guessing the encoding of raw bytes by code page number.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class EncodingUtil {
 public:
  static constexpr int CODE_ASCII = 20127;
  static constexpr int CODE_UTF16LE = 1200;
  static constexpr int CODE_UTF8 = 65001;
  static constexpr int CODE_ISO2022JP = 50220;
  static constexpr int CODE_EUCJP = 51932;
  static constexpr int CODE_SHIFT_JIS = 932;

  // The text with every ill-formed UTF-8 sequence (stray bytes, overlong forms, encoded
  // surrogates) replaced by U+FFFD, one per maximal ill-formed part.
  std::string EncodingUtf8(std::string_view text) const;

  // The code page the bytes most likely are; none for binary data or an undecided score.
  static std::optional<int> GetCode(std::span<const std::uint8_t> bytes);
};

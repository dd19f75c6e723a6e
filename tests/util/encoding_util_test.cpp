/*
 * Pins down how raw bytes are judged and repaired. One table feeds byte sequences to GetCode and
 * compares the guessed code page number, or nullopt when the bytes look binary or two encodings
 * score alike. The other feeds ill-formed UTF-8 to EncodingUtf8 and counts the replacement
 * characters that come out.
 */
#include "util/encoding_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t ESC = 0x1B;

TEST(EncodingUtilGetCode, GuessTable) {
  // `expected` is empty when GetCode must decline to guess; the name is printed on failure, as the
  // bytes alone say little.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<int> expected;
  };
  const std::vector<Case> cases = {
      {"ascii", {0x61, 0x62, 0x63}, 20127},
      {"empty", {}, 20127},
      {"trailing zero is binary", {0x41, 0x00}, std::nullopt},
      {"zero then ascii is utf-16le", {0x00, 0x41}, 1200},
      {"utf-16le wins over earlier binary mark", {0x01, 0x00, 0x41}, 1200},
      {"zero before a high byte is binary", {0x41, 0x00, 0x80}, std::nullopt},
      {"control byte", {0x61, 0x05, 0x62}, std::nullopt},
      {"del", {0x61, 0x7F}, std::nullopt},
      {"ff", {0xE3, 0x81, 0xFF}, std::nullopt},
      {"jis kanji in", {ESC, 0x24, 0x42}, 50220},
      {"jis old kanji", {0x41, ESC, 0x24, 0x40, 0x30}, 50220},
      {"jis ascii", {ESC, 0x28, 0x42}, 50220},
      {"jis roman", {ESC, 0x28, 0x4A}, 50220},
      {"jis kana", {ESC, 0x28, 0x49}, 50220},
      {"jis x 0212", {ESC, 0x24, 0x28, 0x44}, 50220},
      {"jis x 0212 cut short", {ESC, 0x24, 0x28}, std::nullopt},
      {"jis 1990", {ESC, 0x26, 0x40, ESC, 0x24, 0x42}, 50220},
      {"unknown escape, plain text", {ESC, 0x41, 0x42}, std::nullopt},
      {"escape too near the end", {0x41, ESC, 0x24}, std::nullopt},
      // "a" in hiragana: Shift_JIS 82 A0, EUC-JP A4 A2, UTF-8 E3 81 82.
      {"shift_jis", {0x82, 0xA0, 0x82, 0xA2}, 932},
      {"euc-jp", {0xA4, 0xA2, 0xA4, 0xA4}, 51932},
      {"euc-jp three-byte", {0x8F, 0xA1, 0xA1}, 51932},
      {"utf-8 three-byte", {0xE3, 0x81, 0x82}, 65001},
      {"utf-8 two-byte", {0x61, 0xC3, 0xA0}, 65001},
      // Longer hiragana in UTF-8 scores as high as Shift_JIS pairs: undecided.
      {"utf-8 ties with shift_jis", {0xE3, 0x81, 0x82, 0xE3, 0x81, 0x84}, std::nullopt},
      {"\u00e9 scores as utf-8 and euc-jp alike", {0xC3, 0xA9}, std::nullopt},
      {"shift_jis with ascii trail byte", {0x81, 0x40}, 932},
      {"sjis and euc tie", {0xE0, 0xA1}, std::nullopt},
      {"lone high byte", {0x41, 0x80}, std::nullopt},
  };
  // The checks are non-fatal, so one wrong guess does not hide the rows after it.
  for (const Case& c : cases) {
    EXPECT_EQ(EncodingUtil::GetCode(c.bytes), c.expected) << c.name;
  }
}

TEST(EncodingUtil, EncodingUtf8ReplacesIllFormedParts) {
  const EncodingUtil util;
  // U+FFFD, the replacement character, as its three UTF-8 bytes.
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  // A valid but unfinished prefix becomes one replacement: E3 81 gives one. ED cannot be followed
  // by A0, so ED A0 80 has no valid prefix longer than a byte and gives three. Literals such as
  // "a\x80" "b" are split because a hex escape would otherwise swallow the following b as another
  // digit.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE3\x81\x82 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE3\x81\x82 \xF0\x9F\x98\x80"},
      {"a\x80"
       "b",
       "a" + fffd + "b"},
      {"\xED\xA0\x80", fffd + fffd + fffd},  // an encoded surrogate
      {"\xC0\xAF", fffd + fffd},             // overlong
      {"\xE3\x81", fffd},                    // cut short: one part
      {"\xE3\x81"
       "a",
       fffd + "a"},
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xFF", fffd},
  };
  for (const Case& c : cases) EXPECT_EQ(util.EncodingUtf8(c.in), c.out) << c.in;
}

}  // namespace

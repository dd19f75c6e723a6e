/*
 * Fixes the text the game builds through StringUtil: placeholder formatting, joining, line
 * building and range-checked edits. Malformed or unmatched placeholders must come out unchanged,
 * and a bad Remove range must give an empty string and an error in the log. The last test guards
 * against results that share storage between calls, and against text longer than the default
 * buffer size.
 */
#include "util/string_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

// A pattern of zeros sets a minimum width: 7 becomes 007, but 1234 keeps its four digits.
TEST(StringUtilFormat, GamePatterns) {
  EXPECT_EQ(StringUtil::Format("{0}/DataBase/save.json", "/data"), "/data/DataBase/save.json");
  EXPECT_EQ(StringUtil::Format("Sound/SE/{0}", std::string("se_tap")), "Sound/SE/se_tap");
  EXPECT_EQ(StringUtil::Format("Image_Flag_{0:000}", 7), "Image_Flag_007");
  EXPECT_EQ(StringUtil::Format("Canvas/Panel_SelectFlags/Image_Window/Flag_{0:000}", 1234),
            "Canvas/Panel_SelectFlags/Image_Window/Flag_1234");
  EXPECT_EQ(StringUtil::Format("ERROR cant load {0}", "GameData/StageList"),
            "ERROR cant load GameData/StageList");
  EXPECT_EQ(StringUtil::Format("{0} P", 1500), "1500 P");
  EXPECT_EQ(StringUtil::Format("BONUS\nx{0}", 2), "BONUS\nx2");
}

TEST(StringUtilFormat, PlaceholderTable) {
  struct Case {
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
  };
  // The sign is not counted in the width, so -5 under 000 is -005. Fractions are rounded to the
  // pattern's places: 2.6 gives 003, and -0.001 gives 0.00 with no minus sign. The smallest 64-bit
  // integer is here because its magnitude does not fit the signed type. Doubled braces stand for
  // literal ones and use up no argument.
  const std::vector<Case> cases = {
      {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
      {"{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten"},
      {"{0:000}", {-5}, "-005"},
      {"{0:000}", {std::int64_t{123456789012}}, "123456789012"},
      {"{0:000}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
      {"{0:000}", {2.6f}, "003"},
      {"{0:0.00}", {3.14159}, "3.14"},
      {"{0:0.00}", {2.5f}, "2.50"},
      {"{0:0.00}", {-0.001}, "0.00"},
      {"{0:0.00}", {12}, "12.00"},
      {"{0:0.00}", {-3}, "-3.00"},
      {"{0:000}", {"text"}, "text"},  // text ignores a numeric pattern
      {"{0}", {0.1f}, "0.1"},         // a float's own shortest form, not its double widening
      {"{0}", {1.5}, "1.5"},
      {"{0}", {100.0f}, "100"},
      {"{0}", {-42}, "-42"},
      {"{0}", {std::uint64_t{18446744073709551615u}}, "18446744073709551615"},
      {"{0}", {1e20}, "1E+20"},
      {"{{0}} {0}", {1}, "{0} 1"},
      // Left as they stand: missing argument, unknown pattern, malformed placeholders.
      {"{1}", {"a"}, "{1}"},
      {"{0}", {}, "{0}"},
      {"{0:X}", {255}, "{0:X}"},
      {"{0:0.}", {1}, "{0:0.}"},
      {"{x} {} {0", {1}, "{x} {} {0"},
      {"a}b", {}, "a}b"},
  };
  // A row that fails prints its format string and the loop goes on to the next.
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtil::Format(c.format, c.args), c.expected) << c.format;
  }
}

// In the separate-argument form of AppendLine, empty later texts are dropped: "a", "", "", "d"
// gives the line a, one blank line for the second text, then d. AppendLineNotEnd puts breaks
// between items only, so an empty list gives an empty string.
TEST(StringUtil, JoinsAndLines) {
  EXPECT_EQ(StringUtil::Append({"a", "b", "c"}), "abc");
  EXPECT_EQ(StringUtil::Append("a", "", "", "d", "e"), "ade");
  EXPECT_EQ(StringUtil::Append(3, 4), "34");
  EXPECT_EQ(StringUtil::AppendLine({"a", "b"}), "a\nb\n");
  EXPECT_EQ(StringUtil::AppendLine("a", "", "", "d"), "a\n\nd\n");  // text2 always gets a line
  EXPECT_EQ(StringUtil::AppendLineNotEnd({"a", "b", "c"}), "a\nb\nc");
  EXPECT_EQ(StringUtil::AppendLineNotEnd({}), "");
}

// Inserting at the length appends, but one past it returns the text unchanged. Replace consumes
// matches from the left: "aaa" loses its first two letters to b and keeps the last a. An empty
// search text changes nothing.
TEST(StringUtil, EditsAndTheirRanges) {
  EXPECT_EQ(StringUtil::Insert("abef", 2, "cd"), "abcdef");
  EXPECT_EQ(StringUtil::Insert("ab", 2, "c"), "abc");
  EXPECT_EQ(StringUtil::Insert("ab", 3, "c"), "ab");
  EXPECT_EQ(StringUtil::Replace("a-b-c", "-", "+="), "a+=b+=c");
  EXPECT_EQ(StringUtil::Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(StringUtil::Replace("abc", "", "x"), "abc");
  EXPECT_EQ(StringUtil::Remove("abcdef", 1, 3), "aef");
  EXPECT_EQ(StringUtil::Remove("abc", 0, 3), "");

  // The capture starts after the valid removals, so the count of 2 covers just the two calls
  // below: 2 + 2 runs past the length 3, and -1 starts before the text.
  engine::LogCapture log;
  EXPECT_EQ(StringUtil::Remove("abc", 2, 2), "");
  EXPECT_EQ(StringUtil::Remove("abc", -1, 1), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "StringUtil.Remove : out of range"));
}

// `first` is compared only after a second call has built its own text, which would expose a reused
// buffer. The short Format at the end checks that normal calls still work after an oversized one.
TEST(StringUtil, ResultsDoNotShareTheBuffer) {
  const std::string first = StringUtil::Format("{0}", "first");
  const std::string second = StringUtil::Append({"sec", "ond"});
  EXPECT_EQ(first, "first");
  EXPECT_EQ(second, "second");
  const std::string big(StringUtil::_defaultBufferSize + 10, 'x');  // beyond the reserve
  EXPECT_EQ(StringUtil::Append({big, "y"}).size(), big.size() + 1);
  EXPECT_EQ(StringUtil::Format("{0}", 5), "5");
}

}  // namespace

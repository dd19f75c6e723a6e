// The input script's `text` line, and typing through a headless run's script path.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/host/input_script.h"

namespace {

// C++ resolves one layer of escapes first, so the parser receives `\"` and `\\` and has to resolve
// those itself. The `#` inside the quotes stays text, while the one after the closing quote starts
// a comment.
TEST(InputScriptText, QuotedTextWithEscapesAndComments) {
  const auto result = engine::ParseInputScript(
      "12 text Canvas/Title/Name \"Mika \\\"M\\\" \\\\ #1\"  # the player's name\n"
      "13 text Canvas/Title/Name \"\\xE3\\x81\\xBF\\xFF\"\n"
      "14 text Canvas/Title/Name \"\"\n");
  ASSERT_TRUE(result.ok()) << result.error;
  const auto& a = std::get<engine::ScriptedText>(result.script.byFrame.at(12)[0]);
  EXPECT_EQ(a.path, "Canvas/Title/Name");
  EXPECT_EQ(a.text, "Mika \"M\" \\ #1");
  // The escapes must arrive as four raw bytes, including 0xFF, which is never valid in UTF-8: the
  // parser passes such bytes on unrepaired.
  EXPECT_EQ(std::get<engine::ScriptedText>(result.script.byFrame.at(13)[0]).text,
            "\xE3\x81\xBF\xFF");
  EXPECT_EQ(std::get<engine::ScriptedText>(result.script.byFrame.at(14)[0]).text, "");
}

TEST(InputScriptText, MalformedLinesNameTheirLine) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"5 text", "needs a UI object path"},
      {"5 text Canvas/Name Mika", "needs a quoted string"},
      {"5 text Canvas/Name \"Mika", "unterminated"},
      {"5 text Canvas/Name \"Mi\\qka\"", "unknown escape"},
      {"5 text Canvas/Name \"\\xZZ\"", "bad \\x escape"},
      {"5 text Canvas/Name \"Mika\" extra", "after the string"},
  };
  for (const Case& c : cases) {
    const auto result = engine::ParseInputScript(std::string("# first\n") + c.line + "\n");
    EXPECT_FALSE(result.ok()) << c.line;
    EXPECT_NE(result.error.find("line 2: "), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.line << ": " << result.error;
  }
}

}  // namespace

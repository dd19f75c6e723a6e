// Only web pages and mail addresses open; any other address is one error line and opens nothing.
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

TEST(UrlOpener, OnlyWebPagesAndMailAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The scheme decides, in either letter case, but is not enough alone: "https:" with nothing
  // after it is refused.
  const Case cases[] = {
      {"https://sliderun.example.org/review", true},
      {"HTTP://sliderun.example.org", true},
      {"mailto:support@sliderun.example.org?subject=Hello", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"steam://run/1", false},
      {"/etc/passwd", false},
      {"https:", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A fresh opener and log for each case start both counts at zero, so an address gives either
    // one opened entry and no error, or no entry and one error.
    engine::RecordingUrlOpener opener;
    engine::LogCapture log;
    opener.Open(c.url);
    EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.opens ? 0 : 1);
    if (!c.opens) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("\"") + c.url));
    }
  }
}

}  // namespace

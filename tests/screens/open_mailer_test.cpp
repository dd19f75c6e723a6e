// The contact mail's URL: recipient unencoded, subject and body escaped byte by byte.
#include "screens/open_mailer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/platform/platform.h"

namespace {

class OpenMailerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The recording platform keeps opened URLs in a list instead of launching a mail app. The
    // device values are fixed here because the expected subject and body below repeat them.
    auto services = engine::Platform::Recording("");
    services.device.deviceModel = "Pixel 7 Pro";
    services.device.operatingSystem = "Android OS 14 / API-34";
    services.device.appVersion = "1.2.0";
    services.device.productName = "SlideRun";
    engine::Platform::Install(std::move(services));
  }
  // A fresh recording platform replaces this one so the device values do not reach later tests.
  void TearDown() override { engine::Platform::Install(engine::Platform::Recording("")); }
};

TEST_F(OpenMailerTest, EscapesEverythingButUnreservedCharacters) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Non-ASCII text is escaped per UTF-8 byte: the full-width colon is the three bytes EF BC 9A, so
  // it becomes three escapes.
  const Case cases[] = {{"aZ09-._~", "aZ09-._~"},
                        {"a b\n", "a%20b%0A"},
                        {"?&=/:+%", "%3F%26%3D%2F%3A%2B%25"},
                        {"：", "%EF%BC%9A"},
                        {"※", "%E2%80%BB"}};
  for (const Case& c : cases) EXPECT_EQ(OpenMailer::EscapeDataString(c.text), c.escaped) << c.text;
}

TEST_F(OpenMailerTest, TheDraftCarriesSubjectAndBodyWithoutRawSpacesOrNonAscii) {
  engine::TraceCapture trace;
  OpenMailer::inquiryMail();
  // The unchecked cast relies on SetUp having installed the recording platform.
  const auto* urls = static_cast<engine::RecordingUrlOpener*>(engine::Platform::Get().urls.get());
  ASSERT_EQ(urls->opened.size(), 1u);
  const std::string& url = urls->opened[0];
  const std::string head = "mailto:mail address?subject=";
  // Searching backwards from position 0 matches only a prefix. The recipient holds a raw space, so
  // the character checks below start after this head.
  ASSERT_EQ(url.rfind(head, 0), 0u) << url;
  const std::string rest = url.substr(head.size());
  for (const char c : rest) {
    EXPECT_NE(c, ' ');
    EXPECT_NE(c, '\n');
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  }
  // An ampersand inside the subject would be escaped as %26, so the first raw one ends the
  // subject.
  EXPECT_EQ(rest.substr(0, rest.find('&')),
            OpenMailer::EscapeDataString("【お問い合わせ】SlideRun"));
  const std::string body = rest.substr(rest.find("&body=") + 6);
  EXPECT_EQ(body, OpenMailer::EscapeDataString(
                      "\n\n\n\n※ これ以降の文章は変更しないでください。\nDevice：Pixel 7 Pro\n"
                      "OS：Android OS 14 / API-34\nVersion：1.2.0\n"));
  // Spelled out by hand because the comparison above uses EscapeDataString on its expected side
  // too: four line feeds, the three bytes of the mark, then a space.
  EXPECT_EQ(body.rfind("%0A%0A%0A%0A%E2%80%BB%20", 0), 0u);
  ASSERT_EQ(trace.OfType("url").size(), 1u);
  EXPECT_EQ(trace.OfType("url")[0]["url"], url);
}

}  // namespace

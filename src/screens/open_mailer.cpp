/*
 * Builds a mail draft as a URL and passes it to the platform. The subject and body are filled in
 * first, then escaped, and only then placed in the URL. Escaping the finished URL instead would
 * also encode the ? and & that separate its parts.
 */
#include "screens/open_mailer.h"

#include "engine/platform/platform.h"
#include "screens/platform_bridge.h"
#include "util/string_util.h"

std::string OpenMailer::EscapeDataString(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // char may be signed, and a negative value would give a negative index into kHex. As an
    // unsigned byte, 0xE3 splits into 14 and 3 and becomes %E3; a line break becomes %0A.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string OpenMailer::BuildMailUrl() {
  const engine::DeviceInfo& device = engine::Platform::Get().device;
  const std::string subject = StringUtil::Format(_subjectFormat, device.productName);
  const std::string body = StringUtil::Format(_bodyFormat, device.deviceModel,
                                              device.operatingSystem, device.appVersion);
  const std::string encodedBody = EscapeDataString(body);
  const std::string encodedSubject = EscapeDataString(subject);
  return StringUtil::Format(_urlFormat, std::string(_mailAddress), encodedSubject, encodedBody);
}

void OpenMailer::inquiryMail() {
  screens::OpenURL(BuildMailUrl());
}

#pragma once
// The contact mail: a "mailto:" draft to the support address with the device, system and
// version filled in, handed to the platform's mail application.
#include <string>
#include <string_view>

class OpenMailer {
 public:
  static constexpr const char* _mailAddress = "mail address";
  static constexpr const char* _subjectFormat = "【お問い合わせ】{0}";
  static constexpr const char* _bodyFormat =
      "\n\n\n\n※ これ以降の文章は変更しないでください。\nDevice：{0}\nOS：{1}\nVersion：{2}\n";
  static constexpr const char* _urlFormat = "mailto:{0}?subject={1}&body={2}";

  // Composes the draft from the platform's device information and opens it.
  static void inquiryMail();
  // The URL inquiryMail opens.
  static std::string BuildMailUrl();
  // URI data escaping: letters, digits and - . _ ~ stay, every other byte becomes %XX.
  static std::string EscapeDataString(std::string_view text);
};

/*
 * Checks, repairs, decodes and cuts UTF-8 held in byte strings. Repair, IsValid and Decode walk
 * the text with ValidSequence, which gives the length of a good sequence or 0; on 0, Repair and
 * Decode put in one U+FFFD and move on by InvalidStretch. CharacterCount, Truncate and DropLast
 * only tell continuation bytes from the rest, so they expect text that is already valid, such as
 * the result of Repair.
 */
#include "engine/ui/utf8.h"

namespace engine::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid sequence at `i` and its code point; 0 when invalid.
size_t ValidSequence(std::string_view s, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  // Smallest code point that needs this length. A value below it is an overlong form: C0 AF
  // decodes to 0x2F, under the two-byte minimum of 0x80, and is refused.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, min = 0x80, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, min = 0x800, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    // Continuation bytes (80..BF) and F8..FF cannot start a sequence.
    return 0;
  }
  // Checked before the loop, so that s[i + k] never reads past a cut-off ending.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Bytes of one invalid stretch to replace by a single U+FFFD: the lead byte and the
// continuation bytes that follow it.
size_t InvalidStretch(std::string_view s, size_t i) {
  // Starts at 1 so that the callers' loops advance on any input. The stretch ends at 4 bytes: five
  // stray continuation bytes give two replacements.
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80 && n < 4) ++n;
  return n;
}

}  // namespace

std::string Encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string Repair(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp;
    const size_t len = ValidSequence(s, i, cp);
    if (len) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += Encode(kReplacement);
      i += InvalidStretch(s, i);
    }
  }
  return out;
}

bool IsValid(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp;
    const size_t len = ValidSequence(s, i, cp);
    if (!len) return false;
    i += len;
  }
  return true;
}

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp;
    const size_t len = ValidSequence(s, i, cp);
    if (len) {
      out.push_back(cp);
      i += len;
    } else {
      out.push_back(kReplacement);
      i += InvalidStretch(s, i);
    }
  }
  return out;
}

size_t CharacterCount(std::string_view s) {
  size_t n = 0;
  for (char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string Truncate(std::string_view s, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // `i` is the first byte of the character after the last one kept, so no character is split:
      // with two three-byte characters and a limit of 1, the cut falls at byte 3.
      if (count == limit) return std::string(s.substr(0, i));
      ++count;
    }
  }
  return std::string(s);
}

std::string DropLast(std::string_view s) {
  if (s.empty()) return {};
  // Steps back over continuation bytes to the last character's lead byte and cuts there.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return std::string(s.substr(0, i));
}

}  // namespace engine::utf8

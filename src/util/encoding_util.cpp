/*
 * Repairs UTF-8 text and guesses the encoding of raw bytes. The repair walks the text one sequence
 * at a time, copying what is well formed and replacing the rest. The guess goes from firm signs to
 * weak ones: control bytes, plain ASCII, JIS escapes, and last a score for each of three
 * multi-byte encodings. The two halves share only the byte-range helper.
 */
#include "util/encoding_util.h"

#include <cstddef>

namespace {

using Bytes = std::span<const std::uint8_t>;
constexpr std::uint8_t ESC = 0x1B;

bool In(std::uint8_t b, std::uint8_t lo, std::uint8_t hi) {
  return b >= lo && b <= hi;
}

// Length of the well-formed UTF-8 sequence at `i`, or 0 with `bad` set to the length of its
// maximal ill-formed part (at least 1).
std::size_t WellFormedLength(std::string_view s, std::size_t i, std::size_t& bad) {
  const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t lead = b(i);
  bad = 1;
  if (lead < 0x80) return 1;
  std::size_t len = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  if (In(lead, 0xC2, 0xDF)) {
    len = 2;
  } else if (In(lead, 0xE0, 0xEF)) {
    len = 3;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (In(lead, 0xF0, 0xF4)) {
    len = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    // Continuation bytes and the leads C0, C1 and F5 to FF cannot start a sequence.
    return 0;
  }
  for (std::size_t k = 1; k < len; ++k) {
    const bool ok = i + k < s.size() && (k == 1 ? In(b(i + k), lo, hi) : In(b(i + k), 0x80, 0xBF));
    if (!ok) {
      // The k bytes accepted so far form one bad part, and the failing byte is examined again as a
      // new start. E3 81 41 gives a bad part of 2 and keeps the "A"; E0 80 fails at once with 1,
      // and the 80 is then bad by itself. Text that ends mid-sequence takes the same path.
      bad = k;
      return 0;
    }
  }
  return len;
}

// Step 1 of the guess: 1 = UTF-16LE, -1 = binary, 0 = go on.
int ControlByteTest(Bytes d) {
  const std::size_t n = d.size();
  bool binary = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = d[i];
    // In 41 00 42 00 the zero at index 1 is followed by 42, which settles it. This wins even when
    // an earlier byte has marked the data as binary.
    if (c == 0x00 && i < n - 1 && d[i + 1] <= 0x7F) return 1;
    if (c == 0x00 || In(c, 0x01, 0x06) || c == 0x7F || c == 0xFF) binary = true;
  }
  return binary ? -1 : 0;
}

bool IsPlainAscii(Bytes d) {
  // Empty input passes, so `GetCode` reports it as ASCII.
  for (std::uint8_t c : d) {
    if (c == ESC || c >= 0x80) return false;
  }
  return true;
}

bool HasJisEscape(Bytes d) {
  const std::size_t n = d.size();
  // The bound covers the three-byte escapes; the longer ones below check their own length.
  for (std::size_t i = 0; i + 3 <= n; ++i) {
    if (d[i] != ESC) continue;
    const std::uint8_t b2 = d[i + 1], b3 = d[i + 2];
    if ((b2 == 0x24 && (b3 == 0x40 || b3 == 0x42)) ||
        (b2 == 0x28 && (b3 == 0x42 || b3 == 0x4A || b3 == 0x49))) {
      return true;
    }
    if (i + 3 < n && b2 == 0x24 && b3 == 0x28 && d[i + 3] == 0x44) return true;
    if (i + 5 < n && b2 == 0x26 && b3 == 0x40 && d[i + 3] == ESC && d[i + 4] == 0x24 &&
        d[i + 5] == 0x42) {
      return true;
    }
  }
  return false;
}

int ShiftJisScore(Bytes d) {
  int score = 0;
  // A matching pair adds its length and is stepped over, so its second byte cannot count as a
  // lead. Anything else moves on by one byte and costs nothing.
  for (std::size_t i = 0; i + 1 < d.size();) {
    if ((In(d[i], 0x81, 0x9F) || In(d[i], 0xE0, 0xFC)) &&
        (In(d[i + 1], 0x40, 0x7E) || In(d[i + 1], 0x80, 0xFC))) {
      score += 2;
      i += 2;
    } else {
      ++i;
    }
  }
  return score;
}

int EucJpScore(Bytes d) {
  int score = 0;
  for (std::size_t i = 0; i + 1 < d.size();) {
    if ((In(d[i], 0xA1, 0xFE) && In(d[i + 1], 0xA1, 0xFE)) ||
        (d[i] == 0x8E && In(d[i + 1], 0xA1, 0xDF))) {
      score += 2;
      // The three-byte form that starts with 8F adds 3, so scores measure bytes explained, not
      // characters.
      i += 2;
    } else if (i + 2 < d.size() && d[i] == 0x8F && In(d[i + 1], 0xA1, 0xFE) &&
               In(d[i + 2], 0xA1, 0xFE)) {
      score += 3;
      i += 3;
    } else {
      ++i;
    }
  }
  return score;
}

// Checks shape only and is looser than `WellFormedLength`: a C0 lead counts here although the
// repair rejects it.
int Utf8Score(Bytes d) {
  int score = 0;
  for (std::size_t i = 0; i + 1 < d.size();) {
    if (In(d[i], 0xC0, 0xDF) && In(d[i + 1], 0x80, 0xBF)) {
      score += 2;
      i += 2;
    } else if (i + 2 < d.size() && In(d[i], 0xE0, 0xEF) && In(d[i + 1], 0x80, 0xBF) &&
               In(d[i + 2], 0x80, 0xBF)) {
      score += 3;
      i += 3;
    } else {
      ++i;
    }
  }
  return score;
}

}  // namespace

std::string EncodingUtil::EncodingUtf8(std::string_view text) const {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t bad = 0;
    if (const std::size_t len = WellFormedLength(text, i, bad)) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out.append(kReplacement);
      // At least 1, so the loop moves forward on any input.
      i += bad;
    }
  }
  return out;
}

std::optional<int> EncodingUtil::GetCode(std::span<const std::uint8_t> bytes) {
  // The order matters. The ASCII test would accept a zero byte, so the control test precedes it,
  // and JIS text is 7-bit and would score 0 below, so its escapes are checked before the scores.
  const int control = ControlByteTest(bytes);
  if (control == 1) return CODE_UTF16LE;
  if (control == -1) return std::nullopt;
  if (IsPlainAscii(bytes)) return CODE_ASCII;
  if (HasJisEscape(bytes)) return CODE_ISO2022JP;

  // The bytes E3 81 82 score 2 as Shift_JIS, 0 as EUC-JP and 3 as UTF-8, so UTF-8 wins. A tie for
  // the top, or 0 for all three, gives no answer.
  const int s = ShiftJisScore(bytes), e = EucJpScore(bytes), u = Utf8Score(bytes);
  if (e > s && e > u) return CODE_EUCJP;
  if (s > e && s > u) return CODE_SHIFT_JIS;
  if (u > e && u > s) return CODE_UTF8;
  return std::nullopt;
}

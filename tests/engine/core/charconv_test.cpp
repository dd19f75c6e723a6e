// The web build's number text must read and write exactly as the desktop's standard library
// does: the fallbacks are compared with std::to_chars / std::from_chars here, on the desktop.
#include "engine/core/charconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// The reference text. For general it calls the overload without a format, which picks the shorter
// of fixed and scientific: 0.0001 becomes 1e-04, five characters against six. Passing
// std::chars_format::general would follow printf's %g rule instead and give 0.0001.
template <typename F>
std::string Standard(F v, FloatFormat format) {
  // Room for the longest fixed text of a double: the largest has 309 digits, and denorm_min takes
  // 326 characters, nearly all of them zeros.
  char buf[400];
  std::to_chars_result r{};
  if (format == FloatFormat::general) {
    r = std::to_chars(buf, buf + sizeof buf, v);
  } else {
    r = std::to_chars(
        buf, buf + sizeof buf, v,
        format == FloatFormat::fixed ? std::chars_format::fixed : std::chars_format::scientific);
  }
  return std::string(buf, r.ptr);
}

// The text is not null-terminated, so its end comes from the returned pointer.
template <typename F>
std::string Fallback(F v, FloatFormat format) {
  char buf[400];
  const auto r = FallbackToChars(buf, buf + sizeof buf, v, format);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Edge values by hand, then 3000 values within 1000 of zero, then up to 3000 random bit patterns.
// The fixed seed makes each call for a type return the same list, so a mismatch shows up again on
// the next run.
template <typename F>
std::vector<F> Samples() {
  std::vector<F> values = {0,
                           -F(0),
                           1,
                           -1,
                           F(0.1),
                           F(0.5),
                           F(1) / 3,
                           F(2.5),
                           F(100),
                           F(123456),
                           F(1e-5),
                           F(9.99e-6),
                           F(1e15),
                           F(1e20),
                           F(3.4e38),
                           std::numeric_limits<F>::min(),
                           std::numeric_limits<F>::denorm_min(),
                           std::numeric_limits<F>::max(),
                           std::numeric_limits<F>::epsilon(),
                           std::numeric_limits<F>::infinity(),
                           -std::numeric_limits<F>::infinity(),
                           F(1 << 30) * F(1 << 30) * F(1 << 10),  // a power of two past 2^53
                           F(0.3f),
                           F(16777217.0),
                           F(-45.25)};
  // Game-like magnitudes and random bit patterns.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1000, 1000);
  for (int i = 0; i < 3000; ++i) values.push_back(static_cast<F>(unit(rng)));
  for (int i = 0; i < 3000; ++i) {
    // Random bits spread the values over the whole exponent range, which the uniform draw above
    // hardly leaves the middle of. memcpy turns the bits into a float or double without breaking
    // the aliasing rules.
    F v;
    if constexpr (sizeof(F) == 4) {
      const uint32_t bits = static_cast<uint32_t>(rng());
      std::memcpy(&v, &bits, sizeof v);
    } else {
      const uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
    }
    // Patterns with all exponent bits set are infinity or NaN and are dropped, about 1 in 256 for
    // float and 1 in 2048 for double. Both infinities are already in the list by hand.
    if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

template <typename F>
void ExpectSameText() {
  for (const FloatFormat format :
       {FloatFormat::general, FloatFormat::fixed, FloatFormat::scientific}) {
    for (const F v : Samples<F>()) {
      // The assert leaves this function at the first mismatch, so one wrong rule does not print
      // thousands of failures. The caller still goes on to the next type.
      ASSERT_EQ(Fallback(v, format), Standard(v, format))
          << "value bits of " << static_cast<double>(v) << " format " << static_cast<int>(format);
    }
  }
}

TEST(Charconv, FallbackWritesFloatsAsTheStandardLibrary) {
  ExpectSameText<float>();
  ExpectSameText<double>();
}

// 1234.5 needs six characters and the buffer holds three, so the call must report the error
// instead of writing past the end.
TEST(Charconv, FallbackWritesOnlyWhatFits) {
  char buf[3];
  EXPECT_EQ(FallbackToChars(buf, buf + sizeof buf, 1234.5, FloatFormat::general).ec,
            std::errc::value_too_large);
}

// Every text, read by both: the same value, the same end, the same error.
TEST(Charconv, FallbackReadsAsTheStandardLibrary) {
  // Several texts are valid only in part: "1e+x" reads as 1 and ends before the e, and "0x1p3"
  // reads as 0 and ends before the x. std::from_chars takes neither a leading plus nor a leading
  // space, so "+1" and " 1" are errors.
  const std::vector<std::string> texts = {"0",
                                          "-0",
                                          "1",
                                          "1.5",
                                          "-2.25",
                                          ".5",
                                          "5.",
                                          "1e3",
                                          "1E-3",
                                          "1e",
                                          "1e+",
                                          "1e+x",
                                          "+1",
                                          " 1",
                                          "",
                                          "-",
                                          ".",
                                          "abc",
                                          "12abc",
                                          "0x1p3",
                                          "inf",
                                          "-INF",
                                          "infinity",
                                          "infinit",
                                          "nan",
                                          "nan(123)",
                                          "nan(",
                                          "1e400",
                                          "-1e400",
                                          "1e-400",
                                          "3.4028236e38",
                                          "0.1234567890123456789",
                                          "123456789012345678901234567890",
                                          "1.0.0",
                                          "--1",
                                          "1e5.5"};
  for (const std::string& text : texts) {
    const char* first = text.data();
    const char* last = first + text.size();
    // No text in the list means -7, so a reader that reports success without storing a value is
    // caught.
    double sd = -7, fd = -7;
    const auto sr = std::from_chars(first, last, sd);
    const auto fr = FallbackFromChars(first, last, fd);
    EXPECT_EQ(fr.ec, sr.ec) << text;
    EXPECT_EQ(fr.ptr, sr.ptr) << text;
    // NaN is not equal even to itself, so for NaN only the error and the end are compared. After
    // an error there is no parsed value to compare.
    if (sr.ec == std::errc() && !std::isnan(sd)) {
      EXPECT_EQ(fd, sd) << text;
    }
    // Float is read separately because its range and rounding differ: 3.4028236e38 is an ordinary
    // double but lies past the largest float.
    float sf = -7, ff = -7;
    const auto sfr = std::from_chars(first, last, sf);
    const auto ffr = FallbackFromChars(first, last, ff);
    EXPECT_EQ(ffr.ec, sfr.ec) << text;
    EXPECT_EQ(ffr.ptr, sfr.ptr) << text;
    if (sfr.ec == std::errc() && !std::isnan(sf)) {
      EXPECT_EQ(ff, sf) << text;
    }
  }
}

}  // namespace
}  // namespace engine

/*
 * Checks small helpers for curves, rates, screen scale, vectors, pairs and text conversion, each
 * with values that can be worked out by hand. The tests are independent of each other; the screen
 * scale test alone swaps the global platform, and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/platform/platform.h"
#include "util/convert_type.h"
#include "util/curve_util.h"
#include "util/pair.h"
#include "util/size_convert.h"
#include "util/utility.h"
#include "util/vector2_extensions.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Values of t outside 0 to 1 give the end points exactly, hence the plain equality there; the
// middle point is computed in floats and compared approximately.
TEST(CurveUtil, EndsClampAndMiddleIsBezier) {
  const Vec3 p1(0, 0, 0), p2(1, 2, 0), p3(3, 2, 0), p4(4, 0, 1);
  EXPECT_EQ(CurveUtil::GetCubicCurvePoint(p1, p2, p3, p4, -1), p1);
  EXPECT_EQ(CurveUtil::GetCubicCurvePoint(p1, p2, p3, p4, 0), p1);
  EXPECT_EQ(CurveUtil::GetCubicCurvePoint(p1, p2, p3, p4, 1), p4);
  EXPECT_EQ(CurveUtil::GetCubicCurvePoint(p1, p2, p3, p4, 2), p4);
  // t = 0.5: (p1 + 3 p2 + 3 p3 + p4) / 8.
  EXPECT_TRUE(engine::Approximately(CurveUtil::GetCubicCurvePoint(p1, p2, p3, p4, 0.5f),
                                    Vec3(2, 1.5f, 0.125f)));
}

// CalcRate is (value - min) / (max - min), so 30 between 10 and 20 gives 20 / 10 = 2. RateToValue
// goes back: 10 + 0.25 * 10 = 12.5, and a rate of -1 lands at 0, below the minimum.
TEST(Utility, RatesAreNotClamped) {
  EXPECT_FLOAT_EQ(Utility::CalcRate(15, 10, 20), 0.5f);
  EXPECT_FLOAT_EQ(Utility::CalcRate(30, 10, 20), 2.0f);
  EXPECT_FLOAT_EQ(Utility::CalcRate(5, 10, 20), -0.5f);
  EXPECT_FLOAT_EQ(Utility::RateToValue(0.25f, 10, 20), 12.5f);
  EXPECT_FLOAT_EQ(Utility::RateToValue(-1, 10, 20), 0.0f);
}

// The results imply a 640 by 1136 reference: 1280 / 640 = 2 and 568 / 1136 = 0.5. The overload
// without arguments takes its size from the installed platform.
TEST(SizeConvert, ScalesAgainstTheReferenceScreen) {
  EXPECT_EQ(SizeConvert::getScreenScaleSubtraction(1280, 568), Vec2(2.0f, 0.5f));
  // The services are moved out, so the global one must not be used until Install fills it again.
  engine::PlatformServices saved = std::move(engine::Platform::Get());
  engine::Platform::Install(engine::Platform::Recording("", 320, 2272));
  EXPECT_EQ(SizeConvert::getScreenScaleSubtraction(), Vec2(0.5f, 2.0f));
  engine::Platform::Install(std::move(saved));
}

// x1 * y2 - y1 * x2: swapping the vectors flips the sign, and parallel ones give 2 * 6 - 3 * 4 =
// 0.
TEST(Vector2Extensions, CrossIsSignedArea) {
  EXPECT_FLOAT_EQ(Vector2Extensions::Cross(Vec2(1, 0), Vec2(0, 1)), 1.0f);
  EXPECT_FLOAT_EQ(Vector2Extensions::Cross(Vec2(0, 1), Vec2(1, 0)), -1.0f);
  EXPECT_FLOAT_EQ(Vector2Extensions::Cross(Vec2(2, 3), Vec2(4, 6)), 0.0f);
}

TEST(Pair, HoldsBothValues) {
  Pair<int, std::string> empty;
  EXPECT_EQ(empty.First, 0);
  EXPECT_EQ(empty.Second, "");
  Pair<int, std::string> p(3, "three");
  p.First = 4;
  EXPECT_EQ(p.First, 4);
  EXPECT_EQ(p.Second, "three");
}

// Missing text takes the default, while empty text is a real value for ToString but a failure for
// the number parsers.
TEST(ConvertType, TextFormsAndStrictParsing) {
  EXPECT_EQ(ConvertType::ToString("abc", "def"), "abc");
  EXPECT_EQ(ConvertType::ToString(std::nullopt, "def"), "def");
  EXPECT_EQ(ConvertType::ToString("", "def"), "");

  struct IntCase {
    std::optional<std::string_view> text;
    int expected;
  };
  // No row parses to -1 itself, so an expected -1 means the fallback was used. The limits differ
  // by sign: 2147483648 is one too large, while -2147483648 still fits.
  for (const IntCase& c :
       {IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+7", 7}, IntCase{"2147483647", 2147483647},
        IntCase{"2147483648", -1}, IntCase{"-2147483648", std::numeric_limits<int>::min()},
        IntCase{"4.5", -1}, IntCase{"12ab", -1}, IntCase{"", -1}, IntCase{std::nullopt, -1},
        IntCase{"+-1", -1}}) {
    EXPECT_EQ(ConvertType::ToInt(c.text, -1), c.expected) << c.text.value_or("<empty>");
  }

  struct FloatCase {
    std::optional<std::string_view> text;
    float expected;
  };
  for (const FloatCase& c :
       {FloatCase{"1.5", 1.5f}, FloatCase{"-2", -2.0f}, FloatCase{"1e3", 1000.0f},
        FloatCase{"+0.25", 0.25f}, FloatCase{"1e50", -1.0f}, FloatCase{"inf", -1.0f},
        FloatCase{"nan", -1.0f}, FloatCase{"1.5x", -1.0f}, FloatCase{"", -1.0f},
        FloatCase{std::nullopt, -1.0f}}) {
    // Exact comparison works because the expected values, such as 0.25 and 1000, have exact float
    // forms.
    EXPECT_EQ(ConvertType::ToFloat(c.text, -1.0f), c.expected) << c.text.value_or("<empty>");
  }
}

}  // namespace

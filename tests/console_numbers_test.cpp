// Rounding and stores into narrow variables, and numbers written as text.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/rt.h"

namespace {

TEST(ConsoleNumbers, EveryRoundingTiesToEven) {
    struct Case {
        long double value;
        int64_t rounded;
    };
    const std::vector<Case> cases = {
        {2.5L, 2},   {3.5L, 4},   {12.5L, 12}, {13.5L, 14}, {-2.5L, -2}, {0.5L, 0},
        {-0.5L, 0},  {1.5L, 2},   {2.4999L, 2}, {2.5001L, 3}, {-3.7L, -4}, {15.0L, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt_round_to_int64(c.value), c.rounded) << static_cast<double>(c.value);
        EXPECT_EQ(rt_round_single_to_long(c.value), c.rounded) << static_cast<double>(c.value);
        // Every value here is inside -32768..32767, so the 16-bit store only rounds and never
        // saturates.
        EXPECT_EQ(rt_store_int16(c.value), c.rounded) << static_cast<double>(c.value);
    }
}

TEST(ConsoleNumbers, Int16StoresSaturateAndNaNGivesZero) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(rt_store_int16(32767.4L), 32767);
    // The tie goes to the even 32768, which is out of range, so the store saturates to 32767.
    // -32768.5 below ties to -32768 and stays in range.
    EXPECT_EQ(rt_store_int16(32767.5L), 32767);
    EXPECT_EQ(rt_store_int16(40000.0L), 32767);
    EXPECT_EQ(rt_store_int16(-32768.5L), -32768);
    EXPECT_EQ(rt_store_int16(-1e30L), -32768);
    EXPECT_EQ(rt_store_int16(inf), 32767);
    // NaN has no nearest integer and is stored as 0, not as either limit.
    EXPECT_EQ(rt_store_int16(nan), 0);
    // The integer overload clamps to the same limits without any rounding step.
    EXPECT_EQ(rt_store_int16(int64_t{32768}), 32767);
    EXPECT_EQ(rt_store_int16(int64_t{-32769}), -32768);
    EXPECT_EQ(rt_store_int16(INT64_MIN), -32768);
    EXPECT_EQ(rt_store_int16(int64_t{-123}), -123);
}

TEST(ConsoleNumbers, WideRoundingsSaturateInsteadOfOverflowing) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(rt_round_to_int64(1e30L), INT64_MAX);
    EXPECT_EQ(rt_round_to_int64(-1e30L), INT64_MIN);
    EXPECT_EQ(rt_round_to_int64(nan), 0);
    // This rounding clamps to the 32-bit range: 3e9 is above 2147483647.
    EXPECT_EQ(rt_round_single_to_long(3e9L), INT32_MAX);
    EXPECT_EQ(rt_round_single_to_long(-3e9L), INT32_MIN);
}

TEST(ConsoleNumbers, SingleStoreRoundsToNearestFloat) {
    EXPECT_EQ(rt_store_single(0.1L), 0.1f);
    EXPECT_EQ(rt_store_single(1.0L / 3), 1.0f / 3);
    const long double quarter_ulp = std::ldexp(1.0L, 102);  // the ulp at FLT_MAX is 2^104
    // FLT_MAX plus a quarter step is below the halfway point and rounds back down to FLT_MAX.
    // Three quarters is past halfway and rounds up, which overflows to infinity.
    EXPECT_EQ(rt_store_single(static_cast<long double>(FLT_MAX) + quarter_ulp), FLT_MAX);
    EXPECT_EQ(rt_store_single(static_cast<long double>(FLT_MAX) + 3 * quarter_ulp),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(rt_store_single(1e39L), std::numeric_limits<float>::infinity());
    EXPECT_EQ(rt_store_single(-1e39L), -std::numeric_limits<float>::infinity());
}

TEST(ConsoleNumbers, IntegersHaveALeadingBlankUnlessNegative) {
    EXPECT_EQ(rt_str_of_integer(13), " 13");
    EXPECT_EQ(rt_str_of_integer(5), " 5");
    EXPECT_EQ(rt_str_of_integer(0), " 0");
    EXPECT_EQ(rt_str_of_integer(-5), "-5");
    // The magnitude of INT64_MIN has no positive int64, yet all nineteen digits come out after the
    // minus sign.
    EXPECT_EQ(rt_str_of_integer(INT64_MIN), "-9223372036854775808");
}

// Fixed notation keeps seven significant digits. 1234567 fits, but 1e7 and 12345678 need eight, so
// they switch to a mantissa with E and a signed two-digit exponent. 12345678 rounds to
// 1.234568E+07, and 1.5e-8 goes the same way.
TEST(ConsoleNumbers, SinglesShowSevenDigitsWithoutTrailingZerosOrLeadingZero) {
    struct Case {
        float value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.5f, " .5"},
        {0.25f, " .25"},
        {0.33f, " .33"},
        {3.0f, " 3"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {-0.5f, "-.5"},
        {1234567.0f, " 1234567"},
        {100.0f, " 100"},
        {2.5f, " 2.5"},
        {-3.75f, "-3.75"},
        {1.0f / 3, " .3333333"},
        {0.001f, " .001"},
        {1e-7f, " .0000001"},
        {1.5e-8f, " 1.5E-08"},
        {1e7f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-2e20f, "-2E+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt_str_of_single(c.value), c.text) << c.value;
}

}  // namespace

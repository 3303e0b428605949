// Byte strings: fixed-width fields, slices, trims, case and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/rt.h"
#include "support/recording_host.h"

using namespace std::string_literals;

namespace {

// The text is padded with blanks or cut to 15 bytes. The '#' guard bytes on either side show that
// nothing is written outside the field. A zero byte inside the text is copied as data and does not
// end it.
TEST(ConsoleStrings, AssignPadsOrCutsAFixedFieldAndWritesNothingBeyondIt) {
    struct Case {
        std::string text, field;
    };
    const std::vector<Case> cases = {
        {"Click/Occupation", "Click/Occupatio"},
        {"Click/Name", "Click/Name     "},
        {"", "               "},
        {"Read/Write Own ", "Read/Write Own "},
        {"a\0b"s, "a\0b            "s},
    };
    for (const Case& c : cases) {
        char buffer[17];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        rt_str_assign(buffer + 1, 15, c.text);
        EXPECT_EQ(std::string(buffer + 1, 15), c.field) << c.text;
        EXPECT_EQ(buffer[0], '#');
        EXPECT_EQ(buffer[16], '#');
    }
}

// The view takes its length from the array size, not from a zero byte, so all six bytes appear.
TEST(ConsoleStrings, FixedViewKeepsBlanksAndZeroBytes) {
    char field[6] = {'A', ' ', '\0', 'B', ' ', ' '};
    EXPECT_EQ(rt_str_fixed_view(field), "A \0B  "s);
}

// Positions are 1-based, so mid("1H Sword", 2, 2) gives "H ". A length that runs past the end is
// clipped. A start just past the end, or a count that is zero or negative, gives an empty result.
TEST(ConsoleStrings, LeftAndMidSlices) {
    struct Case {
        std::string got, expected;
    };
    const std::vector<Case> cases = {
        {rt_left("Click/Name", 6), "Click/"},
        {rt_left("ab", 5), "ab"},
        {rt_left("ab", 0), ""},
        {rt_left("ab", -3), ""},
        {rt_mid("1H Sword", 2, 2), "H "},
        {rt_mid("abc", 2), "bc"},
        {rt_mid("abc", 3, 9), "c"},
        {rt_mid("abc", 4), ""},
        {rt_mid("abc", 1, 0), ""},
        {rt_mid("", 1, 1), ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << i;
}

// Only spaces are removed; tabs stay.
TEST(ConsoleStrings, TrimsRemoveBlanksOnly) {
    EXPECT_EQ(rt_ltrim("  a b  "), "a b  ");
    EXPECT_EQ(rt_rtrim("  a b  "), "  a b");
    EXPECT_EQ(rt_rtrim("\ta\t"), "\ta\t");
    EXPECT_EQ(rt_ltrim(rt_rtrim(" 12 ")), "12");
    EXPECT_EQ(rt_ltrim("   "), "");
    EXPECT_EQ(rt_rtrim("   "), "");
}

// Only a to z change; the zero byte and byte 0xE9 pass through.
TEST(ConsoleStrings, UpperCaseChangesOnlyAToZ) {
    EXPECT_EQ(rt_str_ucase("yes, No {z}"), "YES, NO {Z}");
    EXPECT_EQ(rt_str_ucase("\0H\xe9"s), "\0H\xe9"s);
}

// Bytes read as unsigned, so 0xC8 gives 200 and not a negative value.
TEST(ConsoleStrings, ChrAndAscWorkOnUnsignedBytes) {
    EXPECT_EQ(rt_chr(0), "\0"s);
    EXPECT_EQ(rt_chr(19), "\x13");
    EXPECT_EQ(rt_chr(255), "\xff");
    EXPECT_EQ(rt_asc_at("AB", 2), 66);
    EXPECT_EQ(rt_asc_at("\xc8", 1), 200);
}

// The search includes the start position and returns a 1-based index. A start beyond the text
// gives 0 without an error.
TEST(ConsoleStrings, InstrFindsFromTheStartPosition) {
    EXPECT_EQ(rt_instr(1, "Axe, Thrown", ","), 4);
    EXPECT_EQ(rt_instr(5, "a,b,c", ","), 0);
    EXPECT_EQ(rt_instr(3, "a,b,c", ","), 4);
    EXPECT_EQ(rt_instr(1, "abc", "x"), 0);
    EXPECT_EQ(rt_instr(9, "abc", "c"), 0);
}

TEST(ConsoleStrings, ComparisonIsExactInLengthAndBytes) {
    EXPECT_EQ(rt_str_equal("Y", "Y"), RT_TRUE);
    EXPECT_EQ(rt_str_equal("Y", "Y "), RT_FALSE);
    EXPECT_EQ(rt_str_equal("y", "Y"), RT_FALSE);
    EXPECT_EQ(rt_str_equal("a\0"s, "a"), RT_FALSE);
    EXPECT_EQ(rt_str_not_equal("H ", "H"), RT_TRUE);
    EXPECT_EQ(rt_str_not_equal("H ", "H "), RT_FALSE);
}

// Seven calls each raise one illegal-call error and return an empty string or 0.
TEST(ConsoleStrings, OutOfRangeArgumentsRaiseIllegalCallAndGiveTheNeutralValue) {
    RecordingHost host;
    EXPECT_EQ(rt_chr(256), "");
    EXPECT_EQ(rt_chr(-1), "");
    EXPECT_EQ(rt_asc_at("AB", 0), 0);
    EXPECT_EQ(rt_asc_at("AB", 3), 0);
    EXPECT_EQ(rt_asc_at("", 1), 0);
    EXPECT_EQ(rt_mid("abc", 0, 2), "");
    EXPECT_EQ(rt_instr(0, "abc", "a"), 0);
    EXPECT_EQ(host.error_numbers(), std::vector<int>(7, RT_ERROR_ILLEGAL_CALL));
}

}  // namespace

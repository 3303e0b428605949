// The reference-data reader: texts into fields, numbers into integers and singles, positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "support/recording_host.h"

namespace {

// Each test installs its own item array and reads it through the runtime. TearDown detaches that
// array and resets the runtime so that no later test still points at items of this one. The host
// field collects the error dialogs the reads raise.
class ConsoleReferenceData : public ::testing::Test {
protected:
    void TearDown() override {
        rt_set_reference_data(nullptr, 0);
        rt_host_reset_runtime();
    }
    RecordingHost host;
};

// Text items arrive byte for byte, keeping the comma and the trailing blank. A fixed char field
// takes the text padded or cut to the array's size: the 15 characters of "Read/Write Own " gain 3
// blanks to fill 18, and the 16 characters of "Click/Occupation" lose the last one to fit 15. A
// number item read as text gives its literal unchanged.
TEST_F(ConsoleReferenceData, TextsKeepCommasAndBlanksAndFillTheirField) {
    static const DataItem items[] = {
        {DataKind::text, "Axe, Thrown"},
        {DataKind::text, "Read/Write Own "},
        {DataKind::text, "Click/Occupation"},
        {DataKind::number, ".25"},
    };
    rt_set_reference_data(items, 4);
    std::string whole;
    char name[18];
    char short_field[15];
    std::string literal;
    rt_read_data_string(whole);
    rt_read_data_string(name);
    rt_read_data_string(short_field);
    rt_read_data_string(literal);
    EXPECT_EQ(whole, "Axe, Thrown");
    EXPECT_EQ(rt_str_fixed_view(name), "Read/Write Own    ");
    EXPECT_EQ(rt_str_fixed_view(short_field), "Click/Occupatio");
    EXPECT_EQ(literal, ".25");
    // The position counts the items consumed, so after four reads it equals the item count.
    EXPECT_EQ(rt_data_position(), 4);
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ConsoleReferenceData, NumbersIntoInt16RoundTiesToEven) {
    struct Case {
        const char* literal;
        int16_t value;
    };
    const std::vector<Case> cases = {
        {"5", 5},   {"-5", -5},  {"2.5", 2},        {"3.5", 4},          {".5", 0},
        {"1.5", 2}, {"12.5", 12}, {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767},
    };
    for (const Case& c : cases) {
        const DataItem item{DataKind::number, c.literal};
        rt_set_reference_data(&item, 1);
        // The value 99 matches no expected result, so a read that left the target alone would
        // fail.
        int16_t value = 99;
        rt_read_data_number(value);
        EXPECT_EQ(value, c.value) << c.literal;
    }
    EXPECT_TRUE(host.dialogs.empty());
}

// Each literal must give exactly the float that the same text written as a C++ float literal
// gives.
TEST_F(ConsoleReferenceData, NumbersIntoSinglesAreTheNearestFloat) {
    static const DataItem items[] = {
        {DataKind::number, ".33"}, {DataKind::number, ".25"}, {DataKind::number, "1.5"},
        {DataKind::number, "-2"},  {DataKind::number, "0.1"},
    };
    const std::vector<float> expected = {0.33f, 0.25f, 1.5f, -2.0f, 0.1f};
    rt_set_reference_data(items, 5);
    for (float want : expected) {
        float value = -1;
        rt_read_data_number(value);
        EXPECT_EQ(value, want);
    }
    // The single prints with a leading blank in the sign place and no zero before the point.
    EXPECT_EQ(rt_str_of_single(0.33f), " .33");
}

// Each failing read raises its error and leaves its target as it was, yet it still consumes its
// item. The following good item then reads normally.
TEST_F(ConsoleReferenceData, BadItemsRaiseTheirErrorLeaveTheTargetAndAreStillPassed) {
    static const DataItem items[] = {
        {DataKind::text, "Boat"},        // a text where a number is expected: 13
        {DataKind::number, "32768"},     // too large for a 16-bit integer: 6
        {DataKind::number, "-40000.5"},  // too large: 6
        {DataKind::number, "1e39"},      // too large for a single: 6
        {DataKind::number, "7"},
    };
    rt_set_reference_data(items, 5);
    int16_t value = 11;
    float single = 1.5f;
    rt_read_data_number(value);
    rt_read_data_number(value);
    rt_read_data_number(value);
    rt_read_data_number(single);
    EXPECT_EQ(value, 11);
    EXPECT_EQ(single, 1.5f);
    // Four failed reads have moved the position to 4, past every bad item.
    EXPECT_EQ(rt_data_position(), 4);
    rt_read_data_number(value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{RT_ERROR_TYPE_MISMATCH, RT_ERROR_OVERFLOW,
                                                      RT_ERROR_OVERFLOW, RT_ERROR_OVERFLOW}));
}

// Once all items are used, each further read raises out-of-data. The position and the targets stay
// as they were, whether the target is a number or a string.
TEST_F(ConsoleReferenceData, ReadingPastTheLastItemIsOutOfData) {
    static const DataItem items[] = {{DataKind::number, "1"}};
    rt_set_reference_data(items, 1);
    int16_t value = 0;
    std::string text = "kept";
    rt_read_data_number(value);
    rt_read_data_number(value);
    rt_read_data_string(text);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(rt_data_position(), 1);
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{RT_ERROR_OUT_OF_DATA, RT_ERROR_OUT_OF_DATA}));
}

// The positions run from 0 to the item count. Restoring to 2 makes the third item, 30, the next
// one read. Restoring to 3, the count, is allowed. The values -1 and 4 raise illegal call and
// leave the position at 3.
TEST_F(ConsoleReferenceData, RestoreSetsThePositionWithinTheItems) {
    static const DataItem items[] = {
        {DataKind::number, "10"}, {DataKind::number, "20"}, {DataKind::number, "30"}};
    rt_set_reference_data(items, 3);
    int16_t value = 0;
    rt_restore_data(2);
    rt_read_data_number(value);
    EXPECT_EQ(value, 30);
    rt_restore_data(3);
    EXPECT_EQ(rt_data_position(), 3);
    rt_restore_data(-1);
    rt_restore_data(4);
    EXPECT_EQ(rt_data_position(), 3);
    rt_restore_data(0);
    rt_read_data_number(value);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{RT_ERROR_ILLEGAL_CALL, RT_ERROR_ILLEGAL_CALL}));
}

}  // namespace

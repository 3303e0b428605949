// The index check behind every table access.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/rt.h"
#include "support/recording_host.h"

namespace {

// Each dimension is given as its lower bound and its element count, so the valid indices run from
// the lower bound to lower bound plus count minus one.
ArrayDescriptor two_dimensions(int32_t lower1, int32_t count1, int32_t lower2, int32_t count2) {
    ArrayDescriptor array;
    array.dimension_count = 2;
    array.dims[0] = {lower1, count1};
    array.dims[1] = {lower2, count2};
    return array;
}

TEST(ConsoleArrays, IndexCheckGivesTheLinearOffsetFirstIndexFastest) {
    RecordingHost host;
    const ArrayDescriptor records = two_dimensions(0, 116, 0, 11);  // rows 0..115, slots 0..10
    struct Case {
        int32_t row, slot;
        int64_t offset;
    };
    // The offset is row + slot × 116, e.g. row 3, slot 2 gives 3 + 2 × 116 = 235. Any index
    // outside its dimension gives -1 and raises error 9, once for each of the four such cases.
    const std::vector<Case> cases = {
        {0, 0, 0}, {115, 0, 115}, {0, 1, 116}, {3, 2, 235}, {115, 10, 1275},
        {116, 0, -1}, {-1, 0, -1}, {0, 11, -1}, {0, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt_array_index_check(records, c.row, c.slot), c.offset) << c.row << "," << c.slot;
    EXPECT_EQ(host.error_numbers(), std::vector<int>(4, RT_ERROR_SUBSCRIPT));
}

TEST(ConsoleArrays, WrongNumberOfIndicesIsOutOfRange) {
    RecordingHost host;
    ArrayDescriptor list;
    list.dims[0] = {1, 4};
    // Index 4 against lower bound 1 gives offset 3. Two indices for one dimension, or one for two,
    // give -1 and raise error 9.
    EXPECT_EQ(rt_array_index_check(list, 4), 3);
    EXPECT_EQ(rt_array_index_check(list, 1, 0), -1);
    EXPECT_EQ(rt_array_index_check(two_dimensions(0, 2, 0, 2), 1), -1);
    EXPECT_EQ(host.error_numbers(), std::vector<int>(2, RT_ERROR_SUBSCRIPT));
}

TEST(ConsoleArrays, AccessOutsideATableRaisesError9AtTheCallerAndTouchesNothing) {
    RecordingHost host;
    RtArray<int16_t> values;
    values.redim(1, 3);
    values(1) = 11;
    values(3) = 33;
    // The dialog must name this line, the caller's, not a line inside the array code.
    const uint32_t line = __LINE__ + 1;
    values(4) = 99;
    // Reading index 0 is also out of range: it yields 0 and raises the second dialog, while the
    // elements written before stay unchanged.
    EXPECT_EQ(values(0), 0);
    EXPECT_EQ(values(1), 11);
    EXPECT_EQ(values(3), 33);
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].title, "Unhandled Error #9");
    EXPECT_EQ(host.dialogs[0].text,
              "Line: " + std::to_string(line) + " (in TestBody)\nSubscript out of range\nContinue?");
}

TEST(ConsoleArrays, GrowingTheLastDimensionKeepsEveryRemainingElement) {
    RtArray<int16_t> table;
    table.redim(0, 2, 0, 1);
    table(2, 1) = 21;
    // Only the last bound changes: slots 0..1 become 0..5, old elements keep their values, new
    // ones start at 0.
    table.redim_preserve_last(5);
    EXPECT_EQ(table(2, 1), 21);
    EXPECT_EQ(table(2, 5), 0);
    EXPECT_EQ(rt_ubound(table, 2), 5);
}

TEST(ConsoleArrays, OutOfMemoryIsACriticalErrorThatEndsTheProgram) {
    RecordingHost host;
    try {
        rt_out_of_memory();
        FAIL() << "the program went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(host.critical_messages, std::vector<std::string>{"Out of memory"});
}

}  // namespace

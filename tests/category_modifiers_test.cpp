// The step of a characteristic and the eleven category modifiers of a slot.
#include <array>
#include <climits>

#include <gtest/gtest.h>

#include "core/category_modifiers.h"
#include "core/state.h"
#include "support/rules_fixture.h"

namespace {

using Characteristics = std::array<int16_t, 7>;  // STR, CON, SIZ, INT, POW, DEX, CHA
// agility, communication, knowledge, magic, manipulation, perception, stealth, melee, missile,
// shield, natural weapons
using Modifiers = std::array<int16_t, 11>;

// Gathers a slot's eleven modifier tables in the order listed for Modifiers, so a whole slot's
// result compares in one EXPECT_EQ and prints all eleven values on failure.
Modifiers modifiers_of(int16_t slot) {
    return {agility_modifier(slot),      communication_modifier(slot), knowledge_modifier(slot),
            magic_modifier(slot),        manipulation_modifier(slot),  perception_modifier(slot),
            stealth_modifier(slot),      melee_modifier(slot),         missile_modifier(slot),
            shield_modifier(slot),       natural_weapon_modifier(slot)};
}

class CategoryModifiers : public ::testing::Test {
protected:
    // Each test starts from cleared roster tables, so values written by one test cannot show up in
    // another.
    void SetUp() override { clear_roster_tables(); }
};

TEST_F(CategoryModifiers, StepFollowsTheBandsOfFourInEveryMode) {
    struct Case {
        int16_t value;
        int32_t primary;
        int32_t minor;
    };
    // Each band of four values shares a step. For example, 13 to 16 give primary 1 and minor 0,
    // and 17 to 20 give primary 2 and minor 1. The minor step stays 0 from 5 to 16.
    const Case cases[] = {
        {0, -3, -2},  {1, -2, -1},  {4, -2, -1},  {5, -1, 0},   {8, -1, 0},
        {9, 0, 0},    {12, 0, 0},   {13, 1, 0},   {16, 1, 0},   {17, 2, 1},
        {20, 2, 1},   {21, 3, 2},   {24, 3, 2},   {25, 4, 3},   {28, 4, 3},
        // Negative quotients round up too: -3 / 4 gives 0, -5 / 4 gives -1.
        {-3, -3, -2}, {-4, -4, -3}, {-5, -4, -3},
        {SHRT_MAX, 8189, 8188},     {SHRT_MIN, -8195, -8194},
    };
    for (const Case& c : cases) {
        // Only INT of slot 4 is written. Each pass reads it back in all four modes, and each
        // opposite mode must give the exact negation of its own mode.
        characteristics(INT, 4).value = c.value;
        SCOPED_TRACE(c.value);
        EXPECT_EQ(get_characteristic_modifier(STEP_PRIMARY, INT, 4), c.primary);
        EXPECT_EQ(get_characteristic_modifier(STEP_PRIMARY_OPPOSITE, INT, 4), -c.primary);
        EXPECT_EQ(get_characteristic_modifier(STEP_MINOR, INT, 4), c.minor);
        EXPECT_EQ(get_characteristic_modifier(STEP_MINOR_OPPOSITE, INT, 4), -c.minor);
    }
}

TEST_F(CategoryModifiers, StepReadsOnlyTheNamedCharacteristicOfTheNamedSlot) {
    // Slot 2 puts each characteristic in a different band, giving steps -2 to 4. Slot 3 holds 25
    // everywhere, so reading the wrong slot would give 4 on every row.
    set_characteristics(2, {1, 5, 9, 13, 17, 21, 25});
    set_characteristics(3, {25, 25, 25, 25, 25, 25, 25});
    const int32_t expected[] = {-2, -1, 0, 1, 2, 3, 4};
    // Rows run from STR to CHA and index expected from 0, so STR is row 1.
    for (int16_t row = STR; row <= CHA; ++row)
        EXPECT_EQ(get_characteristic_modifier(STEP_PRIMARY, row, 2), expected[row - 1]) << row;
}

TEST_F(CategoryModifiers, UnknownModeGivesNoStep) {
    // A value of 25 steps 4 in a primary mode, so a 0 here comes from the mode being rejected.
    characteristics(STR, 1).value = 25;
    for (int16_t mode : {0, 3, -3})
        EXPECT_EQ(get_characteristic_modifier(mode, STR, 1), 0) << mode;
}

TEST_F(CategoryModifiers, SlotModifiersFromTheSevenCharacteristics) {
    struct Case {
        const char* name;
        Characteristics characteristics;
        Modifiers expected;
    };
    // The worked example matches the character the edit tests use. The blank slot shows how
    // strongly all-zero characteristics pull each modifier down, and the SIZ 17 and POW 17 cases
    // move one input at a time from the all-10 baseline.
    const Case cases[] = {
        {"worked example", {14, 12, 15, 16, 9, 17, 8},
         {10, -5, 5, 0, 15, 5, 10, 15, 15, 15, 15}},
        {"all 10", {10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"all within 9 to 12", {9, 12, 11, 9, 12, 10, 12}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"blank slot", {0, 0, 0, 0, 0, 0, 0},
         {-25, -35, -25, -25, -50, -25, -5, -50, -50, -50, -50}},
        {"SIZ 17", {10, 10, 17, 10, 10, 10, 10}, {-5, 0, 0, 0, 0, 0, -10, 0, 0, 0, 0}},
        {"POW 17", {10, 10, 10, 10, 17, 10, 10}, {5, 5, 5, 10, 5, 5, -5, 5, 5, 5, 5}},
        // Sums beyond 16 bits saturate; a sum that cancels out stays exact.
        {"all 32767", {SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX},
         {SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, 5, SHRT_MAX, SHRT_MAX,
          SHRT_MAX, SHRT_MAX}},
        {"all -32768", {SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN},
         {SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, -5, SHRT_MIN, SHRT_MIN,
          SHRT_MIN, SHRT_MIN}},
    };
    for (const Case& c : cases) {
        // The characteristics must be stored before computing, because the modifiers are read from
        // them.
        set_characteristics(5, c.characteristics);
        compute_category_modifiers(5);
        EXPECT_EQ(modifiers_of(5), c.expected) << c.name;
    }
}

TEST_F(CategoryModifiers, OnlyTheGivenSlotChanges) {
    const Modifiers untouched = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Slots 1 and 3 get 1 to 11 in the same table order as modifiers_of, so an unchanged slot
    // equals untouched.
    for (int16_t slot : {1, 3}) {
        int16_t value = 1;
        for (RtArray<int16_t>* table :
             {&agility_modifier, &communication_modifier, &knowledge_modifier, &magic_modifier,
              &manipulation_modifier, &perception_modifier, &stealth_modifier, &melee_modifier,
              &missile_modifier, &shield_modifier, &natural_weapon_modifier})
            (*table)(slot) = value++;
    }
    // The current slot is set to 1, so the check shows that the computation follows its argument,
    // slot 2, and not the current slot.
    current_slot = 1;
    set_characteristics(2, {14, 12, 15, 16, 9, 17, 8});
    compute_category_modifiers(2);
    EXPECT_EQ(modifiers_of(2), (Modifiers{10, -5, 5, 0, 15, 5, 10, 15, 15, 15, 15}));
    EXPECT_EQ(modifiers_of(1), untouched);
    EXPECT_EQ(modifiers_of(3), untouched);
}

}  // namespace

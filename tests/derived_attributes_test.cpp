// Hit points, locations, strike ranks, healing rate, dice texts, encumbrance, the DEX rule of
// Dodge and Jump and the species maximum of DEX.
#include <array>
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "core/derived_attributes.h"
#include "core/state.h"
#include "support/rules_fixture.h"

namespace {

using Characteristics = std::array<int16_t, 7>;  // STR, CON, SIZ, INT, POW, DEX, CHA
// hit points, legs, abdomen, chest, arms, head
using HitPoints = std::array<int16_t, 6>;

// Gathers a slot's six hit point figures in the order of HitPoints, so that one EXPECT_EQ compares
// them all and prints every figure when any of them differs.
HitPoints hit_points_of(int16_t slot) {
    return {hit_points(slot),         leg_hit_points(slot), abdomen_hit_points(slot),
            chest_hit_points(slot),   arm_hit_points(slot), head_hit_points(slot)};
}

// Every test starts from cleared roster tables with slot 1 current. That is why the closing checks
// can expect 0 in any slot or row a test never wrote.
class DerivedAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        clear_roster_tables();
        current_slot = 1;
    }
};

// Slot 2 is worked on while slot 1 is current, so the final check can show that only the named
// slot changes. The two extreme rows show results staying within int16_t: all 32767 keeps hit
// points, Dodge and Jump at SHRT_MAX.
TEST_F(DerivedAttributes, WholeSlots) {
    struct Case {
        const char* name;
        Characteristics characteristics;
        HitPoints hits;
        int16_t magic, dex_rank, siz_rank, base_rank, healing;
        const char* damage;
        const char* spirit;
        int16_t enc, dodge, jump;
    };
    // The strike ranks start at 4 and 2 so that a DEX or SIZ below 1 shows they stay.
    const Case cases[] = {
        {"worked example", {14, 12, 15, 16, 9, 17, 8}, {13, 5, 5, 6, 4, 5},
         9, 1, 1, 2, 2, "+1D4", "1D6", 13, 34, 51},
        {"all 10", {10, 10, 10, 10, 10, 10, 10}, {10, 4, 4, 5, 3, 4},
         10, 3, 2, 5, 2, "-", "1D6", 10, 20, 30},
        {"blank slot", {0, 0, 0, 0, 0, 0, 0}, {-5, 0, 0, 0, 0, 0},
         0, 4, 2, 6, 0, "-1D4", "1D3", 0, 0, 0},
        {"all 32767", {SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX, SHRT_MAX},
         {SHRT_MAX, 10923, 10923, 10924, 10922, 10923},
         SHRT_MAX, 0, 0, 0, 5462, "+4095D6", "4095D6+4096", SHRT_MAX, SHRT_MAX, SHRT_MAX},
        {"all -32768", {SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN, SHRT_MIN},
         {SHRT_MIN, 2, 2, 3, 1, 2},
         SHRT_MIN, 4, 2, 6, -5461, "-1D4", "1D3", SHRT_MIN, SHRT_MIN, SHRT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These are set again on each pass because every case overwrites them. Without this, the
        // all -32768 case would inherit the 0 and 0 left by the all 32767 case instead of the
        // expected 4 and 2.
        dex_strike_rank(2) = 4;
        siz_strike_rank(2) = 2;
        set_characteristics(2, c.characteristics);
        compute_derived_attributes(2);
        EXPECT_EQ(hit_points_of(2), c.hits);
        EXPECT_EQ(magic_points(2), c.magic);
        EXPECT_EQ(dex_strike_rank(2), c.dex_rank);
        EXPECT_EQ(siz_strike_rank(2), c.siz_rank);
        EXPECT_EQ(base_strike_rank(2), c.base_rank);
        EXPECT_EQ(healing_rate(2), c.healing);
        EXPECT_EQ(damage_bonus(2), c.damage);
        EXPECT_EQ(spirit_combat_damage(2), c.spirit);
        EXPECT_EQ(max_enc(2), c.enc);
        EXPECT_EQ(skills(SKILL_DODGE, 2).value, c.dodge);
        EXPECT_EQ(skills(SKILL_JUMP, 2).value, c.jump);
    }
    // Slot 1 is never written here, so its figures must still be the cleared zeros.
    EXPECT_EQ(hit_points_of(1), (HitPoints{0, 0, 0, 0, 0, 0})) << "another slot changed";
}

// With SIZ and POW at 10, hit points equal CON. Legs rise from 2 at CON 6 to 3 at CON 7 and 4 at
// CON 10. CON 1, and hit points driven to 0 or below, still give the same 2, 2, 3, 1, 2 as CON 6.
TEST_F(DerivedAttributes, HitLocationsFollowTheHitPoints) {
    struct Case {
        Characteristics characteristics;  // CON sets the hit points while SIZ and POW add 0
        HitPoints hits;
    };
    const Case cases[] = {
        {{10, 6, 10, 10, 10, 10, 10}, {6, 2, 2, 3, 1, 2}},
        {{10, 7, 10, 10, 10, 10, 10}, {7, 3, 3, 4, 2, 3}},
        {{10, 9, 10, 10, 10, 10, 10}, {9, 3, 3, 4, 2, 3}},
        {{10, 10, 10, 10, 10, 10, 10}, {10, 4, 4, 5, 3, 4}},
        {{10, 1, 10, 10, 10, 10, 10}, {1, 2, 2, 3, 1, 2}},
        // Hit points of 0 or below add nothing to the locations.
        {{10, 1, 1, 10, 1, 10, 10}, {-2, 2, 2, 3, 1, 2}},
        {{10, -5, 10, 10, 10, 10, 10}, {-5, 2, 2, 3, 1, 2}},
        // No CON: no locations, whatever SIZ and POW lift the hit points to.
        {{10, 0, 25, 10, 21, 10, 10}, {6, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        set_characteristics(1, c.characteristics);
        compute_derived_attributes(1);
        EXPECT_EQ(hit_points_of(1), c.hits) << "CON " << c.characteristics[1];
    }
}

// Both edges of every band are checked. DEX 1-5 gives rank 5, 6-8 gives 4, 9-12 gives 3, 13-15
// gives 2, 16-18 gives 1, and 19 up gives 0. SIZ 1-6 gives 3, 7-14 gives 2, 15-21 gives 1, and 22
// up gives 0. A value of 0 or below keeps the old rank, and the base rank is still the sum: DEX 0
// with SIZ 0 gives 7 + 8.
TEST_F(DerivedAttributes, StrikeRankBandsAndTheRanksThatStay) {
    struct Case {
        int16_t dex, siz;
        int16_t dex_rank, siz_rank;  // the previous ranks are 7 and 8
    };
    const Case cases[] = {
        {1, 1, 5, 3},     {5, 6, 5, 3},     {6, 7, 4, 2},     {8, 14, 4, 2},   {9, 15, 3, 1},
        {12, 21, 3, 1},   {13, 22, 2, 0},   {15, 500, 2, 0},  {16, 10, 1, 2},  {18, 10, 1, 2},
        {19, 10, 0, 2},   {SHRT_MAX, 10, 0, 2},
        {0, 10, 7, 2},    {-1, 10, 7, 2},   {10, 0, 3, 8},    {10, SHRT_MIN, 3, 8},
        {0, 0, 7, 8},
    };
    for (const Case& c : cases) {
        // 7 and 8 lie outside every band's result, so a kept rank can never pass for a computed
        // one.
        dex_strike_rank(1) = 7;
        siz_strike_rank(1) = 8;
        set_characteristics(1, {10, 10, c.siz, 10, 10, c.dex, 10});
        compute_derived_attributes(1);
        SCOPED_TRACE(::testing::Message() << "DEX " << c.dex << " SIZ " << c.siz);
        EXPECT_EQ(dex_strike_rank(1), c.dex_rank);
        EXPECT_EQ(siz_strike_rank(1), c.siz_rank);
        EXPECT_EQ(base_strike_rank(1), c.dex_rank + c.siz_rank);
    }
}

// The cases fit healing as CON / 6 rounded up, and encumbrance as (STR + CON) / 2 rounded up,
// capped at STR. For example, STR 10 with CON 7 gives 8.5, which becomes 9. CON 12 gives 11, which
// the cap lowers to 10.
TEST_F(DerivedAttributes, HealingRateAndMaximumEncumbrance) {
    struct Case {
        int16_t str, con;
        int16_t healing, enc;
    };
    const Case cases[] = {
        {10, 6, 1, 8},    {10, 7, 2, 9},    {10, 12, 2, 10},  {10, 13, 3, 10},
        {15, 10, 2, 13},  {11, 10, 2, 11},  {14, 12, 2, 13},  {0, 0, 0, 0},
        // Negative quotients round up as well: -7 / 6 gives -1, -1 / 2 gives 0, capped at STR.
        {-5, 4, 1, -5},   {10, -7, -1, 2},  {10, -6, -1, 2},
    };
    for (const Case& c : cases) {
        set_characteristics(1, {c.str, c.con, 10, 10, 10, 10, 10});
        compute_derived_attributes(1);
        SCOPED_TRACE(::testing::Message() << "STR " << c.str << " CON " << c.con);
        EXPECT_EQ(healing_rate(1), c.healing);
        EXPECT_EQ(max_enc(1), c.enc);
    }
}

// Each sum is checked at both edges of its band. 12 or below gives -1D4, 13-24 gives none, 25-32
// gives +1D4, 33-40 gives +1D6, and each further 16 adds one D6. The last case shows the count
// keeps growing past the bands.
TEST_F(DerivedAttributes, DiceTextsByBandAndBeyond) {
    struct Case {
        int32_t sum;  // STR + SIZ for the damage bonus, POW + CHA for spirit combat damage
        const char* damage;
        const char* spirit;
    };
    const Case cases[] = {
        {12, "-1D4", "1D3"},     {13, "-", "1D6"},         {24, "-", "1D6"},
        {25, "+1D4", "1D6+1"},   {32, "+1D4", "1D6+1"},    {33, "+1D6", "1D6+3"},
        {40, "+1D6", "1D6+3"},   {41, "+2D6", "2D6+3"},    {56, "+2D6", "2D6+3"},
        {57, "+3D6", "3D6+4"},   {72, "+3D6", "3D6+4"},    {73, "+4D6", "4D6+5"},
        {88, "+4D6", "4D6+5"},   {89, "+5D6", "5D6+6"},    {104, "+5D6", "5D6+6"},
        {105, "+6D6", "6D6+7"},  {-40, "-1D4", "1D3"},
        {2 * SHRT_MAX, "+4095D6", "4095D6+4096"},
    };
    for (const Case& c : cases) {
        // An odd sum puts its extra point in rest, so 25 splits into 12 and 13. STR + SIZ and POW
        // + CHA then both equal the sum, and even 2 * 32767 splits into two values that fit
        // int16_t.
        const auto half = static_cast<int16_t>(c.sum / 2);
        const auto rest = static_cast<int16_t>(c.sum - half);
        set_characteristics(1, {half, 10, rest, 10, half, 10, rest});
        compute_derived_attributes(1);
        EXPECT_EQ(damage_bonus(1), c.damage) << c.sum;
        EXPECT_EQ(spirit_combat_damage(1), c.spirit) << c.sum;
    }
}

// The cases show an unawarded row set to DEX * 2 for Dodge and DEX * 3 for Jump, lowered even from
// 99. An awarded row keeps a higher value and is raised to the figure otherwise. Results beyond
// int16_t saturate, and the award count never changes.
TEST_F(DerivedAttributes, DodgeAndJumpFollowDex) {
    struct Case {
        const char* name;
        int16_t dex;
        int16_t dodge_awards, dodge_before, jump_awards, jump_before;
        int16_t dodge, jump;
    };
    const Case cases[] = {
        {"unawarded, lowered as well", 12, 0, 99, 0, 99, 24, 36},
        {"awarded below the figure", 16, 1, 30, 1, 40, 32, 48},
        {"awarded above the figure", 16, 1, 40, 2, 60, 40, 60},
        {"set by hand below", 12, 1, 20, 1, 20, 24, 36},
        {"set by hand above", 12, 1, 50, 1, 50, 50, 50},
        {"beyond 16 bits", 20000, 0, 0, 1, 0, SHRT_MAX, SHRT_MAX},
        {"below 16 bits", -20000, 0, 0, 0, 0, SHRT_MIN, SHRT_MIN},
    };
    for (const Case& c : cases) {
        // Only DEX is set. The checks on slot 1 and skill row 4 after the loop show that the
        // update touches nothing but Dodge and Jump of slot 3.
        characteristics(DEX, 3).value = c.dex;
        skills(SKILL_DODGE, 3).bonus_count = c.dodge_awards;
        skills(SKILL_DODGE, 3).value = c.dodge_before;
        skills(SKILL_JUMP, 3).bonus_count = c.jump_awards;
        skills(SKILL_JUMP, 3).value = c.jump_before;
        update_dodge_and_jump(3);
        EXPECT_EQ(skills(SKILL_DODGE, 3).value, c.dodge) << c.name;
        EXPECT_EQ(skills(SKILL_JUMP, 3).value, c.jump) << c.name;
        EXPECT_EQ(skills(SKILL_DODGE, 3).bonus_count, c.dodge_awards) << c.name;
    }
    EXPECT_EQ(skills(SKILL_DODGE, 1).value, 0) << "another slot changed";
    EXPECT_EQ(skills(4, 3).value, 0) << "another row changed";
}

// The cases fit DEX * 3 / 2 rounded up and capped at 21: 13 gives 20, and -3 gives -4. SHRT_MIN
// stays SHRT_MIN.
TEST_F(DerivedAttributes, DexMaximumOfTheCurrentSlot) {
    struct Case {
        int16_t dex, maximum;
    };
    const Case cases[] = {
        {3, 5},   {10, 15},  {13, 20},  {14, 21},  {15, 21},       {SHRT_MAX, 21},
        {0, 0},   {1, 2},    {-3, -4},  {SHRT_MIN, SHRT_MIN},
    };
    // set_dex_maximum takes no slot, so it must work on current_slot. Making slot 2 current lets
    // the check on slot 1 afterwards show that no other slot is written.
    current_slot = 2;
    for (const Case& c : cases) {
        characteristics(DEX, 2).value = c.dex;
        set_dex_maximum();
        EXPECT_EQ(characteristics(DEX, 2).maximum, c.maximum) << c.dex;
    }
    EXPECT_EQ(characteristics(DEX, 1).maximum, 0) << "another slot changed";
    EXPECT_EQ(characteristics(STR, 2).maximum, 0) << "another row changed";
}

}  // namespace

// Skill and weapon values through the first application of the category modifiers, the
// re-application after a change, and awards.
#include <array>
#include <climits>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "support/rules_fixture.h"

namespace {

// Every helper and check works on this one character slot. SetUp makes it the current slot, so the
// calls that take no slot argument are checked on this slot too.
constexpr int16_t SLOT = 1;

// Index i of this array pairs with index i of CODES. EachCodeSelectsItsOwnModifier relies on that
// pairing when it gives each table its own value.
const std::array<RtArray<int16_t>*, 11> MODIFIER_TABLES = {
    &agility_modifier,      &communication_modifier, &knowledge_modifier, &magic_modifier,
    &manipulation_modifier, &perception_modifier,    &stealth_modifier,   &melee_modifier,
    &missile_modifier,      &shield_modifier,        &natural_weapon_modifier};
const std::array<const char*, 11> CODES = {"agil", "comm", "know", "magi", "mani", "perc",
                                           "stlt", "mele", "miss", "shld", "natu"};

// Braced cases fill these fields in declaration order, so {5, 40, 0, 0} means base 5 and value 40.
struct SkillState {
    int16_t base, value, category_modifier, bonus_count;
};

// Overwrites only these fields of the row and leaves its name and experience check as they are.
// Setting id to the row number keeps the row consistent with its position.
void put_skill(int16_t row, const char* code, const SkillState& state) {
    SkillRow& skill = skills(row, SLOT);
    skill.id = row;
    rt_str_assign(skill.category, code);
    skill.base = state.base;
    skill.value = state.value;
    skill.category_modifier = state.category_modifier;
    skill.bonus_count = state.bonus_count;
}

void put_weapon(int16_t row, int16_t base, int16_t value, int16_t category_modifier) {
    WeaponRow& weapon = weapons(row, SLOT);
    weapon.id = row;
    weapon.base = base;
    weapon.value = value;
    weapon.category_modifier = category_modifier;
}

// Giving all eleven tables the same value makes a case's result independent of which code's table
// a row reads.
void set_all_modifiers(int16_t modifier) {
    for (RtArray<int16_t>* table : MODIFIER_TABLES)
        (*table)(SLOT) = modifier;
}

class SkillValues : public ::testing::Test {
protected:
    // Clearing the tables first gives each test zeroed rows and modifiers, so rows a test never
    // writes stay at 0.
    void SetUp() override {
        clear_roster_tables();
        current_slot = SLOT;
    }
};

TEST_F(SkillValues, FirstApplicationOfOneSkill) {
    struct Case {
        const char* name;
        const char* code;
        SkillState before;
        int16_t modifier;
        int16_t value, category_modifier;
    };
    // Read as code, base, value, modifier, then the expected value and category modifier. Base 5
    // plus modifier 10 gives 15. A value of 40 already above 15 stays. Base 5 with value -20 and
    // modifier -10 ends at 0, not -5. The unknown code keeps its stored 7 and adds it: 30 + 7 =
    // 37. 32000 + 5000 saturates at 32767.
    const Case cases[] = {
        {"base plus modifier", "mani", {5, 0, 0, 0}, 10, 15, 10},
        {"not above the value", "mani", {5, 0, 0, 0}, -10, 0, -10},
        {"no base", "mani", {0, 7, 0, 0}, 10, 0, 10},
        {"a higher value stays", "comm", {5, 40, 0, 0}, 10, 40, 10},
        {"held at 0", "know", {5, -20, 0, 0}, -10, 0, -10},
        {"unknown code keeps its modifier", "xxxx", {30, 0, 7, 0}, 10, 37, 7},
        {"no code", "", {0, 3, 0, 0}, 10, 0, 0},
        {"beyond 16 bits", "perc", {32000, 0, 0, 0}, 5000, SHRT_MAX, 5000},
    };
    // Row 40 is reused for every case. put_skill and set_all_modifiers overwrite everything the
    // previous case changed.
    for (const Case& c : cases) {
        put_skill(40, c.code, c.before);
        set_all_modifiers(c.modifier);
        apply_category_modifiers();
        EXPECT_EQ(skills(40, SLOT).value, c.value) << c.name;
        EXPECT_EQ(skills(40, SLOT).category_modifier, c.category_modifier) << c.name;
    }
}

// Table i holds i + 1, so a code that read a neighbour's table would land on a different value
// than 50 + i + 1.
TEST_F(SkillValues, EachCodeSelectsItsOwnModifier) {
    for (size_t i = 0; i < CODES.size(); ++i) {
        (*MODIFIER_TABLES[i])(SLOT) = static_cast<int16_t>(i + 1);
        put_skill(static_cast<int16_t>(10 + i), CODES[i], {50, 0, 0, 0});
    }
    apply_category_modifiers();
    for (size_t i = 0; i < CODES.size(); ++i)
        EXPECT_EQ(skills(static_cast<int16_t>(10 + i), SLOT).value, 51 + static_cast<int>(i))
            << CODES[i];
    // Re-application passes each code's own change on.
    for (size_t i = 0; i < CODES.size(); ++i)
        (*MODIFIER_TABLES[i])(SLOT) = static_cast<int16_t>(10 * (i + 1));
    // Only the change is passed on. For the first code, 51 plus the rise from 1 to 10 gives 60,
    // which is 50 + 10.
    reapply_category_modifiers();
    for (size_t i = 0; i < CODES.size(); ++i) {
        const SkillRow& skill = skills(static_cast<int16_t>(10 + i), SLOT);
        EXPECT_EQ(skill.value, 50 + 10 * static_cast<int>(i + 1)) << CODES[i];
        EXPECT_EQ(skill.category_modifier, 10 * static_cast<int>(i + 1)) << CODES[i];
    }
}

TEST_F(SkillValues, FirstApplicationOfWeapons) {
    struct Case {
        int16_t base, modifier, value;
    };
    // Each case is base, manipulation modifier, expected value. 10 with 10 gives 20. A base of 5
    // with -5 or -50 both give 5. SHRT_MAX plus 10 saturates.
    const Case cases[] = {
        {10, 10, 20}, {5, -5, 5}, {5, -50, 5}, {30, 0, 30}, {SHRT_MAX, 10, SHRT_MAX},
    };
    for (const Case& c : cases) {
        // Whatever value the weapon held is replaced.
        put_weapon(WEAPON_COUNT, c.base, 77, 3);
        set_all_modifiers(0);
        // Only manipulation is nonzero, so these cases show that a weapon takes the manipulation
        // modifier.
        manipulation_modifier(SLOT) = c.modifier;
        apply_category_modifiers();
        // The braces copy the packed field, so EXPECT_EQ does not bind a reference to it.
        EXPECT_EQ(int16_t{weapons(WEAPON_COUNT, SLOT).value}, c.value)
            << c.base << " " << c.modifier;
        EXPECT_EQ(int16_t{weapons(WEAPON_COUNT, SLOT).category_modifier}, c.modifier);
    }
}

TEST_F(SkillValues, FirstApplicationOfABlankCharacter) {
    make_blank_character(SLOT);
    set_characteristics(SLOT, {14, 12, 15, 16, 9, 17, 8});
    compute_derived_attributes(SLOT);
    // The derived attributes and the category modifiers are computed before they are applied, in
    // this order.
    compute_category_modifiers(SLOT);
    apply_category_modifiers();
    struct Expected {
        int16_t row, value;
    };
    // Agility 10, communication -5, knowledge 5, manipulation 15; Dodge and Jump ignore it.
    for (Expected e : {Expected{2, 50}, {3, 34}, {5, 51}, {7, 25}, {19, 45}, {20, 0}, {28, 30},
                       {62, 20}, {115, 0}})
        EXPECT_EQ(skills(e.row, SLOT).value, e.value) << "skill " << e.row;
    for (Expected e : {Expected{1, 25}, {3, 20}, {45, 20}})
        EXPECT_EQ(int16_t{weapons(e.row, SLOT).value}, e.value) << "weapon " << e.row;
    // The first application leaves Dodge without an award.
    EXPECT_EQ(skills(SKILL_DODGE, SLOT).bonus_count, 0);
}

TEST_F(SkillValues, MovingOneSkillToANewModifier) {
    struct Case {
        const char* name;
        SkillState before;
        int16_t new_modifier;
        int16_t value;
    };
    // Each case is before-state, new modifier, expected value. Only the change moves the value:
    // base 40 with value 50 going from modifier 10 to 15 gives 55. A row with no base and no award
    // keeps 9. A fall of an awarded row is held at 5 (12 - 10 = 2 becomes 5), but a rise from -10
    // is not raised to 5 (-10 + 5 = -5).
    const Case cases[] = {
        {"unchanged modifier, value below 5", {5, 2, 5, 0}, 5, 2},
        {"no base, no award", {0, 0, 0, 0}, 10, 0},
        {"no base, no award, fall", {0, 9, 10, 0}, -20, 9},
        {"awarded, fall held at 5", {0, 12, 10, 1}, 0, 5},
        {"awarded, rise", {0, 2, 0, 1}, 5, 7},
        {"awarded, rise without floor", {0, -10, 0, 1}, 5, -5},
        {"base, rise held at 5", {5, 0, 0, 0}, 5, 5},
        {"base, fall held at 5", {5, 7, 5, 0}, 0, 5},
        {"base, rise", {40, 50, 10, 0}, 15, 55},
        {"negative base, no floor", {-5, 0, 0, 0}, -5, -5},
        {"beyond 16 bits", {5, 32760, SHRT_MIN, 0}, SHRT_MAX, SHRT_MAX},
        {"below 16 bits, held at 5", {0, SHRT_MIN, SHRT_MAX, 1}, SHRT_MIN, 5},
    };
    // The new modifier is passed directly rather than read from a table. The checks confirm that
    // it is stored and that the award count is untouched.
    for (const Case& c : cases) {
        put_skill(9, "comm", c.before);
        update_skill_for_modifier(9, c.new_modifier);
        EXPECT_EQ(skills(9, SLOT).value, c.value) << c.name;
        EXPECT_EQ(skills(9, SLOT).category_modifier, c.new_modifier) << c.name;
        EXPECT_EQ(skills(9, SLOT).bonus_count, c.before.bonus_count) << c.name;
    }
}

// Agility falls from 10 to 5, so skill 2 goes from 50 to 45. Dodge with value 0 is set to 24,
// twice the DEX of 12. Weapon 1 falls by 25 (15 to -10) from 25 to 0. Weapon 2 falls by 5 from 5
// to 0, below its base.
TEST_F(SkillValues, ReapplicationMovesSkillsAndWeaponsByTheChange) {
    characteristics(DEX, SLOT).value = 12;
    put_skill(2, "agil", {40, 50, 10, 0});
    put_skill(SKILL_DODGE, "agil", {0, 0, 10, 0});
    put_skill(115, "", {0, 33, 4, 0});
    put_weapon(1, 10, 25, 15);
    put_weapon(2, 5, 5, -5);
    set_all_modifiers(0);
    agility_modifier(SLOT) = 5;
    manipulation_modifier(SLOT) = -10;
    reapply_category_modifiers();
    EXPECT_EQ(skills(2, SLOT).value, 45);
    EXPECT_EQ(skills(2, SLOT).category_modifier, 5);
    EXPECT_EQ(skills(SKILL_DODGE, SLOT).value, 24) << "Dodge follows DEX";
    EXPECT_EQ(skills(SKILL_DODGE, SLOT).category_modifier, 5);
    EXPECT_EQ(skills(115, SLOT).value, 33) << "a row without a code is left alone";
    EXPECT_EQ(skills(115, SLOT).category_modifier, 4);
    EXPECT_EQ(int16_t{weapons(1, SLOT).value}, 0);
    EXPECT_EQ(int16_t{weapons(2, SLOT).value}, 0) << "no floor for weapons here";
    EXPECT_EQ(int16_t{weapons(2, SLOT).category_modifier}, -10);
}

TEST_F(SkillValues, Awards) {
    struct Award {
        int16_t points;
        int16_t value, bonus_count;  // after the award
    };
    struct Case {
        const char* name;
        SkillState before;
        std::initializer_list<Award> awards;
    };
    // Each award adds its points. The first award on a skill without a base also adds the modifier
    // once: 0 + 10 + 10 = 20, then 30. With -50 there is no floor: 0 + 10 - 50 = -40. A value of
    // 32760 plus 50 saturates, and a count already at SHRT_MAX stays there.
    const Case cases[] = {
        {"no base: the first award adds the modifier once", {0, 0, 10, 0},
         {{10, 20, 1}, {10, 30, 2}}},
        {"with a base", {25, 20, -5, 0}, {{10, 30, 1}}},
        {"two steps add up", {5, 15, 10, 0}, {{10, 25, 1}, {15, 40, 2}}},
        {"no floor", {0, 0, -50, 0}, {{10, -40, 1}}},
        {"beyond 16 bits", {0, 32760, 100, SHRT_MAX}, {{50, SHRT_MAX, SHRT_MAX}}},
    };
    for (const Case& c : cases) {
        put_skill(30, "know", c.before);
        for (const Award& award : c.awards) {
            add_skill_bonus(30, award.points);
            EXPECT_EQ(skills(30, SLOT).value, award.value) << c.name;
            EXPECT_EQ(skills(30, SLOT).bonus_count, award.bonus_count) << c.name;
            // Awards never touch the stored category modifier.
            EXPECT_EQ(skills(30, SLOT).category_modifier, c.before.category_modifier) << c.name;
        }
    }
}

TEST_F(SkillValues, AwardedDodgeCountsItsAgilityOnce) {
    make_blank_character(SLOT);
    set_characteristics(SLOT, {10, 10, 10, 10, 10, 12, 10});
    compute_category_modifiers(SLOT);
    agility_modifier(SLOT) = 5;
    apply_category_modifiers();
    // 24 is DEX 12 doubled, with no agility modifier added.
    EXPECT_EQ(skills(SKILL_DODGE, SLOT).value, 24);
    add_skill_bonus(SKILL_DODGE, 10);
    // The award adds its 10 points and the agility modifier 5 once: 24 + 15 = 39.
    EXPECT_EQ(skills(SKILL_DODGE, SLOT).value, 39);
    // A later fall of the modifier is passed on; DEX x 2 is the floor of an awarded Dodge.
    agility_modifier(SLOT) = -5;
    reapply_category_modifiers();
    EXPECT_EQ(skills(SKILL_DODGE, SLOT).value, 29);
    agility_modifier(SLOT) = -20;
    reapply_category_modifiers();
    // The fall from -5 to -20 would give 29 - 15 = 14, which is raised to the floor of 24.
    EXPECT_EQ(skills(SKILL_DODGE, SLOT).value, 24);
}

TEST_F(SkillValues, RowOutsideTheTableWritesNothing) {
    put_skill(115, "know", {10, 10, 0, 0});
    put_skill(1, "know", {10, 10, 0, 0});
    // Exactly two titles are expected, one for each out-of-range call below.
    RecordedErrors errors;
    add_skill_bonus(116, 10);
    update_skill_for_modifier(-1, 20);
    EXPECT_EQ(errors.titles(),
              (std::vector<std::string>{"Unhandled Error #9", "Unhandled Error #9"}));
    EXPECT_EQ(skills(115, SLOT).value, 10);
    EXPECT_EQ(skills(1, SLOT).value, 10);
    // Row 0 of the next slot, cleared by SetUp, must still be 0 after the bad writes.
    EXPECT_EQ(skills(0, SLOT + 1).value, 0);
}

}  // namespace

// Blank characters: a slot filled from the reference tables, with no values and no awards, and
// everything the tables do not give left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/reference_tables.h"
#include "core/state.h"
#include "support/slot_bytes.h"

// A unary plus copies a packed record field before the test macros bind a reference to it.
namespace {

// fill_slot writes this byte everywhere, so a 16-bit field it covers reads JUNK_NUMBER whatever
// the byte order, and any field still equal to it was left alone.
constexpr uint8_t JUNK = 0x5A;
constexpr int16_t JUNK_NUMBER = 0x5A5A;

// Each test starts from reset shared state, with the reference tables installed and the slot
// tables at their starting size, so no test sees slots another test filled.
class BlankCharacter : public ::testing::Test {
protected:
    // Reference data is installed before any test calls init_character_slot, which fills rows from
    // those tables.
    void SetUp() override {
        reset_shared_state();
        install_reference_data();
        resize_slot_tables(INITIAL_SLOT_COUNT);
    }
};

// Copies exactly `width` bytes, zero bytes included and with no stop at a terminator, so padding
// and never-written bytes show up in a comparison.
std::string field(const char* bytes, size_t width) {
    return std::string(bytes, width);
}

// Takes the width from the array's own size, so a fixed record field such as a 15-byte name yields
// a 15-byte string.
template <size_t N>
std::string field(const char (&bytes)[N]) {
    return field(bytes, N);
}

// Right-pads with blanks to the field width, as the table texts are stored; for example,
// padded("Boat", 18) is "Boat" followed by 14 blanks.
std::string padded(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), ' ');
}

// Slot 4 gets its three placeholder texts at exactly fifteen bytes: the occupation text is cut at
// fifteen and "Click/Name" gets five blanks. Slot 3 was never blanked, so its name stays all zero
// bytes, which shows the call writes only its own slot.
TEST_F(BlankCharacter, IdentityTextsArePlaceholdersCutOrPaddedToFifteen) {
    init_character_slot(4);
    EXPECT_EQ(field(homeland_name(4).text), "Click/Homeland ");
    EXPECT_EQ(field(occupation_name(4).text), "Click/Occupatio");
    EXPECT_EQ(field(character_name(4).text), "Click/Name     ");
    EXPECT_EQ(has_characteristics(4), 0);
    EXPECT_EQ(has_weapons(4), 0);
    EXPECT_EQ(field(character_name(3).text), std::string(15, '\0')) << "a neighbour changed";
}

// Sample rows from several categories check the name (18 wide), the 4-letter category and the
// base; the loop then checks every row for its own index as id and zero for all earned amounts.
TEST_F(BlankCharacter, SkillRowsComeFromTheSkillTableWithNoValue) {
    init_character_slot(1);
    struct Case {
        int16_t row;
        const char* name;
        const char* category;
        int16_t base;
    };
    const std::vector<Case> cases = {
        {1, "Boat", "agil", 5},
        {2, "Climb", "agil", 40},
        {3, "Dodge", "agil", 0},
        {5, "Jump", "agil", 0},
        {19, "Spk Own Language", "comm", 50},
        {45, "Read/Write Own", "know", 0},
        {63, "Craft_____________", "mani", 10},
        {81, "Fist", "natu", 25},
        {96, "Axe, Thrown", "miss", 10},
        {113, "Cult Skill +", "magi", 0},
        {114, "2H Sword", "mele", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const SkillRow& row = skills(c.row, 1);
        EXPECT_EQ(field(row.name), padded(c.name, 18));
        EXPECT_EQ(field(row.category), c.category);
        EXPECT_EQ(+row.base, c.base);
    }
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) {
        const SkillRow& row = skills(r, 1);
        EXPECT_EQ(+row.id, r);
        EXPECT_EQ(+row.value, 0) << "row " << r;
        EXPECT_EQ(+row.category_modifier, 0);
        EXPECT_EQ(+row.bonus_count, 0);
        EXPECT_EQ(+row.experience_check, 0);
    }
    // Row 115 has no table row: in a slot that never held a character its texts stay zero.
    EXPECT_EQ(field(skills(SKILL_COUNT, 1).name), std::string(18, '\0'));
    EXPECT_EQ(+skills(SKILL_COUNT, 1).base, 0);
}

// The empty first entry makes expected[r] line up with the row index, so index 1 is Strength.
TEST_F(BlankCharacter, CharacteristicRowsComeFromTheTableInIndexOrder) {
    init_character_slot(2);
    const std::vector<std::vector<std::string>> expected = {
        {}, {"Strength    ", "STR", "3D6  "}, {"Constitution", "CON", "3D6  "},
        {"Size        ", "SIZ", "2D6+6"},    {"Intelligence", "INT", "2D6+6"},
        {"Power       ", "POW", "3D6  "},    {"Dexterity   ", "DEX", "3D6  "},
        {"Charisma    ", "CHA", "3D6  "},
    };
    for (int16_t r = STR; r <= CHA; ++r) {
        SCOPED_TRACE(r);
        const CharacteristicRow& row = characteristics(r, 2);
        EXPECT_EQ(field(row.name), expected[r][0]);
        EXPECT_EQ(field(row.abbreviation), expected[r][1]);
        EXPECT_EQ(field(row.roll), expected[r][2]);
        EXPECT_EQ(+row.value, 0);
        EXPECT_EQ(+row.maximum, 0);
        EXPECT_EQ(+row.reserved, 0);
    }
}

// Rows are checked in slot 10, far from the other tests' slots, including rows with zero hit
// points (Grapple) and zero skill id (Atlatl).
TEST_F(BlankCharacter, WeaponRowsComeFromTheTableAtFullHitPoints) {
    init_character_slot(10);
    struct Case {
        int16_t row;
        const char* weapon_class;
        const char* name;
        const char* damage;
        int16_t current_hit_points, skill_id;
        float enc;
    };
    const std::vector<Case> cases = {
        {1, "1H Axe", "Small Axe", "1D6+1", 6, 77, 1.0f},
        {7, "Dagger", "Parrying Dagger", "1D4+2", 8, 80, 0.33f},
        {20, "Grapple", "Grapple", "Special", 0, 82, 0.0f},
        {44, "Crossbow", "Repeating Crossbow", "2D4+2", 6, 98, 2.0f},
        {45, "Atlatl", "Atlatl", "+1D6", 6, 0, 0.5f},
        {54, "Shield", "Large Shield", "1D6", 16, 107, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const WeaponRow& row = weapons(c.row, 10);
        EXPECT_EQ(field(row.weapon_class), padded(c.weapon_class, 18));
        EXPECT_EQ(field(row.name), padded(c.name, 18));
        EXPECT_EQ(field(row.damage), padded(c.damage, 7));
        EXPECT_EQ(+row.current_hit_points, c.current_hit_points);
        EXPECT_EQ(+row.skill_id, c.skill_id);
        EXPECT_EQ(+row.enc, c.enc);
    }
    const WeaponRow& maul = weapons(24, 10);
    EXPECT_EQ(+maul.base, 10);
    EXPECT_EQ(+maul.min_str, 11);
    EXPECT_EQ(+maul.min_dex, 7);
    EXPECT_EQ(+maul.strike_rank, 1);
    // Every weapon row starts undamaged (current equal to maximum hit points) and with nothing
    // earned or handled.
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) {
        const WeaponRow& row = weapons(r, 10);
        EXPECT_EQ(+row.id, r);
        EXPECT_EQ(+row.current_hit_points, +row.max_hit_points) << "row " << r;
        EXPECT_EQ(+row.value, 0);
        EXPECT_EQ(+row.bonus_count, 0);
        EXPECT_EQ(+row.handled, 0);
        EXPECT_EQ(+row.experience_check, 0);
        EXPECT_EQ(+row.category_modifier, 0);
    }
}

// A slot that held a character (here: every byte junk) gets the blank character back, with no
// files of its own and no modifier applied to its weapons, while what the tables do not give keeps the
// old character's values until the callers recompute it.
TEST_F(BlankCharacter, BlankingAUsedSlotRestoresTheTablesAndKeepsTheRest) {
    // Every slot is filled, so the unchanged slots 4 and 6 show that blanking slot 5 touches only
    // slot 5.
    for (int16_t slot = 1; slot <= INITIAL_SLOT_COUNT; ++slot)
        fill_slot(slot, JUNK);
    const std::string left_neighbour = slot_bytes(4);
    const std::string right_neighbour = slot_bytes(6);
    init_character_slot(5);

    EXPECT_EQ(field(character_name(5).text), "Click/Name     ");
    EXPECT_EQ(has_characteristics(5), 0);
    EXPECT_EQ(has_weapons(5), 0);
    EXPECT_EQ(owns_files(5), 0);
    EXPECT_EQ(field(skills(77, 5).name), padded("1H Axe", 18));
    EXPECT_EQ(field(weapons(13, 5).name), padded("Greatsword", 18));
    // The sum is zero here only if each amount is zero, as the old junk amounts would otherwise
    // add up to far more.
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) {
        const SkillRow& row = skills(r, 5);
        EXPECT_EQ(row.value + row.bonus_count + row.experience_check + row.category_modifier, 0)
            << "row " << r;
    }
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) {
        const WeaponRow& row = weapons(r, 5);
        EXPECT_EQ(row.value + row.handled + row.bonus_count + row.experience_check, 0);
        EXPECT_EQ(+row.current_hit_points, +row.max_hit_points);
        EXPECT_EQ(+row.category_modifier, 0) << "row " << r;
    }
    // The last skill row has no table row: its id is still set, but its texts and base keep the
    // junk.
    const SkillRow& last = skills(SKILL_COUNT, 5);
    EXPECT_EQ(+last.id, SKILL_COUNT);
    EXPECT_EQ(field(last.name), std::string(18, static_cast<char>(JUNK)));
    EXPECT_EQ(field(last.category), std::string(4, static_cast<char>(JUNK)));
    EXPECT_EQ(+last.base, JUNK_NUMBER);
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) {
        EXPECT_EQ(+characteristics(r, 5).maximum, JUNK_NUMBER);
        EXPECT_EQ(+characteristics(r, 5).reserved, JUNK_NUMBER);
    }
    // Index 0 of each table lies outside the rows 1..count that the blanking writes, so slot 5's
    // row 0 must still match slot 4's untouched junk row. It is copied out first so memcmp
    // compares two plain objects.
    const SkillRow junk_skill_row = skills(0, 4);
    EXPECT_EQ(std::memcmp(&skills(0, 5), &junk_skill_row, sizeof(SkillRow)), 0);
    EXPECT_EQ(+weapons(0, 5).id, JUNK_NUMBER);
    EXPECT_EQ(+characteristics(0, 5).value, JUNK_NUMBER);
    // Derived values such as hit points and damage bonus are not recomputed by blanking; they stay
    // as the junk left them.
    EXPECT_EQ(hit_points(5), static_cast<int16_t>(JUNK));
    EXPECT_EQ(natural_weapon_modifier(5), static_cast<int16_t>(JUNK));
    EXPECT_EQ(damage_bonus(5), "+9D9");
    EXPECT_EQ(slot_bytes(4), left_neighbour);
    EXPECT_EQ(slot_bytes(6), right_neighbour);
}

// Blanking is repeatable: a second call over a blank slot gives the same bytes, so nothing in it
// depends on the slot's earlier contents.
TEST_F(BlankCharacter, BlankingTwiceGivesTheSameContents) {
    fill_slot(7, JUNK);
    init_character_slot(7);
    const std::string once = slot_bytes(7);
    init_character_slot(7);
    EXPECT_EQ(slot_bytes(7), once);
}

// The blank character does not depend on where an earlier reader left the read position.
TEST_F(BlankCharacter, ContentsDoNotDependOnTheReadPosition) {
    init_character_slot(8);
    // Moving the shared read position into the occupation list between two blankings would shift
    // every row read, unless init_character_slot sets its own position before reading.
    rt_restore_data(OCCUPATION_LIST + 3);
    init_character_slot(9);
    EXPECT_EQ(slot_record_bytes(9), slot_record_bytes(8));
}

}  // namespace

// Changing the current character by hand, run after a real start-up on the headless host: a
// characteristic typed over on the sheet with everything that follows from it, the name typed
// on its dialog, and the removal that closes the gap in the roster.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "screens/character_edit.h"
#include "screens/character_sheet.h"
#include "support/golden.h"
#include "support/screen_cells.h"
#include "support/session_roster.h"
#include "support/slot_bytes.h"
#include "support/started_program.h"

namespace {

constexpr int16_t WEAPON_SMALL_AXE = 1;  // base 10

// The worked character: STR 14, CON 12, SIZ 15, INT 16, POW 9, DEX 17, CHA 8.
constexpr std::array<int16_t, 7> WORKED = {14, 12, 15, 16, 9, 17, 8};

// Slot 1 as the characteristics input leaves a new character, with the sheet shown.
void make_current_character(const std::array<int16_t, 7>& values) {
    place_characters(1);
    current_slot = 1;
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) {
        characteristics(r, 1).value = values[static_cast<size_t>(r - 1)];
        characteristics(r, 1).maximum = 21;
    }
    compute_derived_attributes(1);
    compute_category_modifiers(1);
    apply_category_modifiers();
}

// `length` cells of text row `row` from `column` on, as shown in `colour`.
std::string cells_at(const Frame& frame, int row, int column, int length, Colour colour) {
    return text_at(read_screen_text(frame, {colour}), row, column, length);
}

// What text row `row` shows in `colour`, trailing blanks removed.
std::string row_text(const Frame& frame, int row, Colour colour) {
    return rt_rtrim(text_at(read_screen_text(frame, {colour}), row, 1, frame.width / 8));
}

// The top-left pixel of a text cell: never lit by any glyph of the font, so it shows the
// cell's background.
uint32_t cell_corner(const Frame& frame, int row, int column) {
    return frame.pixels[static_cast<size_t>(16 * (row - 1)) * frame.width + 8 * (column - 1)];
}

std::string name_of(int16_t slot) { return rt_str_fixed_view(character_name(slot).text); }

}  // namespace

// The typed value replaces the old one unless it is 0 (an empty line reads as 0); a value above
// the maximum is taken as it is. Damage bonus, maximum encumbrance and the modifiers follow,
// and skills and weapons move by the change of their modifier.
TEST(EditCharacteristic, StoresTheValueAndEverythingFollows) {
    struct Case {
        const char* typed;
        int16_t str;
        const char* damage_bonus;
        int16_t max_enc, agility, manipulation, climb, small_axe;
    };
    const Case cases[] = {
        {"18", 18, "+1D6", 15, 15, 20, 55, 30},
        {"0", 14, "+1D4", 13, 10, 15, 50, 25},
        {"", 14, "+1D4", 13, 10, 15, 50, 25},
        {"25", 25, "+1D6", 19, 25, 30, 65, 40},
        {"-3", -3, "-1D4", -3, 0, 5, 40, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        StartedProgram program;
        program.run([] {
            make_current_character(WORKED);
            show_character_sheet(1);
            edit_characteristic(STR);
        });
        program.host().type(std::string(c.typed) + "\r");
        EXPECT_EQ(int{characteristics(STR, 1).value}, c.str);
        EXPECT_EQ(int{characteristics(STR, 1).maximum}, 21) << "the maximum is never changed";
        EXPECT_EQ(damage_bonus(1), c.damage_bonus);
        EXPECT_EQ(max_enc(1), c.max_enc);
        EXPECT_EQ(agility_modifier(1), c.agility);
        EXPECT_EQ(manipulation_modifier(1), c.manipulation);
        EXPECT_EQ(melee_modifier(1), c.manipulation);
        EXPECT_EQ(int{skills(SKILL_CLIMB, 1).value}, c.climb);
        EXPECT_EQ(int{skills(SKILL_CLIMB, 1).category_modifier}, c.agility);
        EXPECT_EQ(int{weapons(WEAPON_SMALL_AXE, 1).value}, c.small_axe);
        EXPECT_EQ(int{skills(SKILL_DODGE, 1).value}, 34) << "Dodge follows DEX alone";
        EXPECT_EQ(hit_points(1), 13) << "STR does not bear on hit points";
    }
}

// The old value is printed yellow on blue at columns 5 to 8, columns 4 and 5 are blanked, and
// the typing runs from column 6 on, yellow on blue.
TEST(EditCharacteristic, TypesOverTheValueInYellowOnBlue) {
    StartedProgram program;
    program.run([] {
        make_current_character(WORKED);
        show_character_sheet(1);
        edit_characteristic(DEX);
    });
    HeadlessHost& host = program.host();
    const Frame before = host.last_frame();
    ASSERT_EQ(before.width, 800);
    EXPECT_EQ(cells_at(before, 6, 4, 5, palette[14]), "  ?7 ")
        << "the input mark stands over the 1";
    host.type("9");
    host.type("3");
    const Frame& typing = host.last_frame();
    EXPECT_EQ(cells_at(typing, 6, 4, 5, palette[14]), "  93_");
    for (int column = 4; column <= 8; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cell_corner(typing, 6, column), palette[1]);
    }
    EXPECT_NE(cell_corner(typing, 6, 3), palette[1]) << "the abbreviation's cells keep the picture";
    EXPECT_NE(cell_corner(typing, 5, 6), palette[1]) << "the row above keeps the picture";
}

// The sheet drawn at the end shows the new value (in the warning colour above its maximum) but
// the derived values from before the change: the main menu's next pass draws the new ones.
TEST(EditCharacteristic, TheRedrawnSheetShowsTheValueBeforeTheDerivedOnes) {
    StartedProgram program;
    program.run([] {
        make_current_character(WORKED);
        show_character_sheet(1);
        edit_characteristic(STR);
    });
    program.host().type("25\r");
    const Frame sheet = image_frame(sheet_screen);
    ASSERT_EQ(sheet.width, 800);
    EXPECT_EQ(cells_at(sheet, 1, 6, 2, palette[12]), "25");
    EXPECT_EQ(cells_at(sheet, 1, 9, 10, palette[14]), "| +1D4 DMG");
    EXPECT_EQ(damage_bonus(1), "+1D6");
}

// PC NAME: the title, the arrow, and the typing from column 13 of row 3 into an empty line.
TEST(EnterName, ShowsTheDialogWithAnEmptyLine) {
    StartedProgram program;
    program.run([] {
        place_characters(1);
        current_slot = 1;
        edit_name_or_remove_character(3);
    });
    const Frame& frame = program.host().last_frame();
    ASSERT_EQ(frame.width, 320);
    EXPECT_EQ(row_text(frame, 1, palette[14]), std::string(15, ' ') + "PC NAME");
    EXPECT_EQ(row_text(frame, 3, palette[15]), std::string(10, ' ') + "->_")
        << "the old name is not offered";
    program.host().type("Vasana");
    EXPECT_EQ(cells_at(program.host().last_frame(), 3, 11, 9, palette[15]), "->Vasana_");
}

// The name is stored blank-padded or cut to 15 characters; an empty line gives 15 blanks. Keys
// that would make the name unusable as the stem of its files are refused.
TEST(EnterName, StoresTheTypedNameInFifteenCharacters) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"Arnvald", "Arnvald        "},
        {"Harrek the Berserk", "Harrek the Bers"},
        {"", "               "},
        {"Ya/ra\\Ai\"la", "YaraAila       "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StartedProgram program;
        program.run([] {
            place_characters(2);
            current_slot = 2;
            edit_name_or_remove_character(3);
        });
        program.host().type(std::string(c.typed) + "\r");
        EXPECT_EQ(name_of(2), c.stored);
        EXPECT_EQ(name_of(1), placed_name(1) + std::string(11, ' ')) << "only the current slot";
        EXPECT_EQ(rt_str_fixed_view(homeland_name(2).text), "Click/Homeland ");
    }
}

// Closing the window while a line is typed ends the program; what was typed is not stored.
TEST(CharacterEdit, ClosingTheWindowWhileTypingEndsTheProgram) {
    struct Case {
        const char* what;
        void (*action)();
        const char* typed;
    };
    const Case cases[] = {
        {"characteristic", [] { edit_characteristic(STR); }, "18"},
        {"name", [] { edit_name_or_remove_character(3); }, "Vasana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedProgram program;
        program.run([action = c.action] {
            make_current_character(WORKED);
            show_character_sheet(1);
            action();
        });
        program.host().type(c.typed);
        program.host().request_stop();
        program.host().run();
        EXPECT_TRUE(program.host().ended());
        EXPECT_EQ(int{characteristics(STR, 1).value}, 14);
        EXPECT_EQ(name_of(1), "PC 1           ");
    }
}

// Modes other than 3 and 4 show nothing and change nothing.
TEST(CharacterEdit, OtherModesDoNothing) {
    StartedProgram program;
    program.run([] {
        place_characters(2);
        current_slot = 2;
        show_character_sheet(1);
    });
    const std::string before = slot_bytes(1) + slot_bytes(2) + slot_bytes(3);
    for (const int16_t mode : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{5}, int16_t{-4}}) {
        SCOPED_TRACE(mode);
        program.run([mode] { edit_name_or_remove_character(mode); });
        EXPECT_EQ(slot_bytes(1) + slot_bytes(2) + slot_bytes(3), before);
        EXPECT_EQ(roster_count, 2);
        EXPECT_EQ(current_slot, 2);
        EXPECT_EQ(rt_visible_screen(), sheet_screen);
    }
}

// The warning names the slot and the character without its trailing blanks; an unnamed one by
// its placeholder. The answer is echoed behind the question on row 7.
TEST(RemoveCharacter, TheWarningNamesTheSlotAndTheCharacter) {
    struct Case {
        int16_t count, slot;
        const char* name;  // nullptr: the placeholder stays
        const char* line;
    };
    const Case cases[] = {
        {4, 3, "Vasana", " # 3 - Vasana from the list."},
        {4, 2, nullptr, " # 2 - Click/Name from the list."},
        {12, 12, "Harrek the Bers", " # 12 - Harrek the Bers from the list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StartedProgram program;
        program.run([&c] {
            place_characters(c.count);
            current_slot = c.slot;
            init_character_slot(c.slot);
            has_characteristics(c.slot) = 1;
            if (c.name) rt_str_assign(character_name(c.slot).text, c.name);
            edit_name_or_remove_character(4);
        });
        const Frame& asking = program.host().last_frame();
        ASSERT_EQ(asking.width, 320);
        EXPECT_EQ(row_text(asking, 1, palette[14]), std::string(15, ' ') + "WARNING!");
        EXPECT_EQ(row_text(asking, 3, palette[15]), "You are about to remove:");
        EXPECT_EQ(row_text(asking, 4, palette[15]), "");
        EXPECT_EQ(row_text(asking, 5, palette[15]), c.line);
        EXPECT_EQ(row_text(asking, 6, palette[15]), "");
        EXPECT_EQ(row_text(asking, 7, palette[15]), "Do you wish to proceed? (Y/N)");
        program.host().type("n");
        EXPECT_EQ(row_text(image_frame(dialog_screen), 7, palette[15]),
                  "Do you wish to proceed? (Y/N)N");
        EXPECT_EQ(rt_visible_screen(), dialog_screen) << "the dialog stays until the menu redraws";
    }
}

namespace {

// A roster of `count` characters that differ in every table: characteristics, flags, identity
// texts, skill and weapon rows, all derived values and modifiers computed from them.
void place_distinct_characters(int16_t count) {
    place_characters(count);
    for (int16_t s = 1; s <= count; ++s) {
        for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) {
            characteristics(r, s).value = static_cast<int16_t>(6 + r + 2 * s);
            characteristics(r, s).reserved = s;
        }
        has_weapons(s) = s % 2;
        rt_str_assign(homeland_name(s).text, "Home " + std::to_string(s));
        rt_str_assign(occupation_name(s).text, "Trade " + std::to_string(s));
        skills(50, s).value = static_cast<int16_t>(3 * s);
        skills(SKILL_COUNT, s).bonus_count = s;
        weapons(WEAPON_COUNT, s).value = static_cast<int16_t>(7 * s);
        compute_derived_attributes(s);
        compute_category_modifiers(s);
    }
}

// Every value of a slot but its derived values and modifiers.
std::string character_bytes(int16_t slot) {
    return std::to_string(has_characteristics(slot)) + "," + std::to_string(has_weapons(slot)) +
           "," + rt_str_fixed_view(homeland_name(slot).text) +
           rt_str_fixed_view(occupation_name(slot).text) + name_of(slot) + slot_record_bytes(slot);
}

// A stale figure no computation gives: a value carrying it was left alone.
constexpr int16_t STALE = -999;

}  // namespace

// After "Y" every character behind the removed one moves down a slot, records and texts whole,
// with its derived values and modifiers computed again; the freed last slot becomes a blank
// character that keeps its old derived values. "N" (any case) changes nothing, other keys are
// ignored, and a slot outside the roster is never removed.
TEST(RemoveCharacter, ClosesTheGapOrChangesNothing) {
    struct Case {
        int16_t count, current;
        const char* keys;
        bool removes;
        int16_t count_after, current_after;
    };
    const Case cases[] = {
        {4, 2, "y", true, 3, 2},
        {4, 4, "Y", true, 3, 3},
        {4, 1, "xq\rY", true, 3, 1},
        {12, 3, "Y", true, 11, 3},
        {1, 1, "Y", true, 0, 0},
        {4, 2, "N", false, 4, 2},
        {4, 2, "x n", false, 4, 2},
        {0, 1, "Y", false, 0, 1},
        {2, 3, "Y", false, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " characters, slot " << c.current << ", "
                                        << testing::PrintToString(std::string(c.keys)));
        StartedProgram program;
        program.run([&c] { place_distinct_characters(c.count); });
        const int16_t last = c.count > c.current ? c.count : c.current;
        std::map<int16_t, std::string> before, full_before;
        std::map<int16_t, int16_t> hit_points_before, agility_before;
        for (int16_t s = 1; s <= last; ++s) {
            before[s] = character_bytes(s);
            hit_points_before[s] = hit_points(s);
            agility_before[s] = agility_modifier(s);
            hit_points(s) = STALE;
            agility_modifier(s) = STALE;
            full_before[s] = slot_bytes(s);
        }
        program.run([&c] {
            current_slot = c.current;
            edit_name_or_remove_character(4);
        });
        program.host().type(c.keys);
        EXPECT_EQ(roster_count, c.count_after);
        EXPECT_EQ(current_slot, c.current_after);
        if (!c.removes) {
            for (int16_t s = 1; s <= last; ++s) EXPECT_EQ(slot_bytes(s), full_before[s]) << s;
            continue;
        }
        for (int16_t s = 1; s < c.count; ++s) {
            SCOPED_TRACE(testing::Message() << "slot " << s);
            const int16_t from = s < c.current ? s : static_cast<int16_t>(s + 1);
            EXPECT_EQ(character_bytes(s), before[from]);
            EXPECT_EQ(hit_points(s), s < c.current ? STALE : hit_points_before[from]);
            EXPECT_EQ(agility_modifier(s), s < c.current ? STALE : agility_before[from]);
        }
        const int16_t freed = c.count;
        EXPECT_EQ(has_characteristics(freed), 0);
        EXPECT_EQ(has_weapons(freed), 0);
        EXPECT_EQ(name_of(freed), "Click/Name     ");
        EXPECT_EQ(int{skills(50, freed).value}, 0);
        EXPECT_EQ(int{weapons(WEAPON_COUNT, freed).value}, 0);
        if (c.count_after > 0) {
            EXPECT_EQ(hit_points(freed), STALE) << "the freed slot's derived values are left alone";
        } else {
            // The empty roster's slot 1 shows the values of all-zero characteristics.
            EXPECT_EQ(hit_points(1), -5);
            EXPECT_EQ(damage_bonus(1), "-1D4");
            EXPECT_EQ(agility_modifier(1), -25);
        }
    }
}

// The tables keep their length after a removal, and the slot that was removed leaves no trace
// in the blank slot behind the roster: blanked twice gives what blanking once gives.
TEST(RemoveCharacter, KeepsTheTablesAndLeavesAPlainBlankSlot) {
    StartedProgram program;
    program.run([] { place_distinct_characters(12); });
    const std::vector<int32_t> lengths = last_slot_of_every_table();
    program.run([] {
        current_slot = 5;
        edit_name_or_remove_character(4);
    });
    program.host().type("Y");
    ASSERT_EQ(roster_count, 11);
    EXPECT_EQ(last_slot_of_every_table(), lengths);
    const std::string freed = slot_record_bytes(12);
    program.run([] { init_character_slot(12); });
    EXPECT_EQ(slot_record_bytes(12), freed);
}

// The removal warning as the player sees it, answered "N".
TEST(RemoveCharacter, WarningDialogPicture) {
    StartedProgram program;
    program.run([] {
        place_characters(3);
        current_slot = 2;
        rt_str_assign(character_name(2).text, "Vasana");
        edit_name_or_remove_character(4);
    });
    program.host().type("n");
    EXPECT_TRUE(matches_golden(image_frame(dialog_screen), "remove_character_warning"));
}

// The weapon editor over the sheet, run after a real start-up on the headless host: what one
// weapon row shows and in which colours, the pointer's highlights and chances, the two lists and
// the wheel, every click zone with its entry, and the ways out. Checked on the shared state and
// on the text the player reads in each colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/derived_attributes.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "screens/character_sheet.h"
#include "screens/weapon_editor.h"
#include "support/field_entry.h"
#include "support/golden.h"
#include "support/pixel_fixtures.h"
#include "support/screen_cells.h"
#include "support/started_program.h"

namespace {

constexpr int ROW_WIDTH = 76;
constexpr int16_t PRINTED_ROW = 20;
constexpr const char* HEADER =
    "exp Weapon             SR  -%-  Damage  Enc  HP  STR/DEX          C/S/F   ID";
constexpr const char* HELP_EDIT = "hover and left click to edit, any key or right click to exit,";
constexpr const char* HELP_WHEEL = "mouse wheel scrolls through lower list";
constexpr const char* HELP_WHEEL_UPPER = "mouse wheel scrolls through upper list";
// The palette entries the editor prints in.
constexpr int EDITOR_ENTRIES[] = {3, 7, 9, 10, 12, 14, 15};

// Pixel columns inside each click zone, and the middle of a text row.
constexpr float BOX_X = 10, NAME_X = 100, PERCENT_X = 225, HIT_POINTS_X = 365;
float middle_of(int row) { return static_cast<float>(16 * row - 8); }

// ---- the character ----------------------------------------------------------------------------

// Slot 1 as a fresh character with the given STR and DEX; every other characteristic 13, so the
// SIZ strike rank is 2 (DEX 13 adds 2 more: a base strike rank of 4).
void make_character(int16_t str, int16_t dex) {
    current_slot = 1;
    roster_count = 1;
    init_character_slot(1);
    has_characteristics(1) = 1;
    const int16_t values[CHARACTERISTIC_COUNT] = {str, 13, 13, 13, 13, dex, 13};
    for (int16_t i = 1; i <= CHARACTERISTIC_COUNT; ++i) {
        characteristics(i, 1).value = values[i - 1];
        characteristics(i, 1).maximum = 21;
    }
    compute_derived_attributes(1);
}

int16_t weapon_row(const std::string& weapon_class, const std::string& name) {
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) {
        const WeaponRow& w = weapons(r, 1);
        if (rt_rtrim(rt_str_fixed_view(w.weapon_class)) == weapon_class &&
            rt_rtrim(rt_str_fixed_view(w.name)) == name)
            return r;
    }
    ADD_FAILURE() << "no weapon " << weapon_class << " / " << name;
    return 1;
}

void award(int16_t row, int16_t value) {
    weapons(row, 1).value = value;
    weapons(row, 1).bonus_count = 1;
}

// Every weapon and skill byte of slot 1, to show that nothing changed.
std::vector<char> slot_bytes() {
    std::vector<char> bytes;
    for (int16_t r = 0; r <= WEAPON_COUNT; ++r) {
        const WeaponRow w = weapons(r, 1);
        bytes.insert(bytes.end(), reinterpret_cast<const char*>(&w),
                     reinterpret_cast<const char*>(&w) + sizeof w);
    }
    for (int16_t r = 0; r <= SKILL_COUNT; ++r) {
        const SkillRow s = skills(r, 1);
        bytes.insert(bytes.end(), reinterpret_cast<const char*>(&s),
                     reinterpret_cast<const char*>(&s) + sizeof s);
    }
    return bytes;
}

// ---- reading rows -----------------------------------------------------------------------------

// Text placed at a column in one palette entry (a hex digit: 'a' is entry 10).
struct Segment {
    int column;
    std::string text;
    char entry;
};

int entry_number(char digit) { return digit <= '9' ? digit - '0' : digit - 'a' + 10; }

// Whether text row `row` reads the segments, each visible character in its own entry and in no
// other of the editor's entries. Blanks draw nothing, so a later segment's blank keeps what an
// earlier one put there.
::testing::AssertionResult row_reads(const Frame& frame, int row,
                                     const std::vector<Segment>& segments) {
    std::string text(ROW_WIDTH, ' '), entries(ROW_WIDTH, ' ');
    for (const Segment& s : segments)
        for (size_t k = 0; k < s.text.size(); ++k)
            if (s.text[k] != ' ') {
                text[static_cast<size_t>(s.column - 1) + k] = s.text[k];
                entries[static_cast<size_t>(s.column - 1) + k] = s.entry;
            }
    for (int e : EDITOR_ENTRIES) {
        std::string expected = text;
        for (size_t k = 0; k < expected.size(); ++k)
            if (entry_number(entries[k]) != e || entries[k] == ' ') expected[k] = ' ';
        const std::string shown = text_at(read_screen_text(frame, {palette[e]}), row, 1, ROW_WIDTH);
        if (shown != expected)
            return ::testing::AssertionFailure()
                   << "row " << row << " in palette entry " << e << "\n  shows    \"" << shown
                   << "\"\n  expected \"" << expected << "\"";
    }
    return ::testing::AssertionSuccess();
}

std::string read_at(const Frame& frame, std::initializer_list<Colour> colours, int row,
                    int column, int length) {
    return text_at(read_screen_text(frame, colours), row, column, length);
}

// The id column of a list row, in either list colour ("" for a blank row).
std::string id_on(const Frame& frame, int row) {
    return rt_ltrim(read_at(frame, {palette[7], palette[10]}, row, 75, 2));
}

// Prints one row at PRINTED_ROW over a freshly drawn sheet with the pointer at (x, y).
Frame printed_row(StartedProgram& program, const WeaponRow& weapon, int16_t x, int16_t y) {
    program.run([&] {
        show_character_sheet(3);
        mouse_x = x;
        mouse_y = y;
        print_weapon_row(PRINTED_ROW, weapon, palette[7]);
    });
    return image_frame(sheet_screen);
}

// ---- the running editor -----------------------------------------------------------------------

// The editor opened as the sheet opens it, in mode 2; `left` turns true once it has returned.
struct OpenEditor {
    bool left = false;  // outlives the program, which may still be running the editor
    StartedProgram program;

    // Builds the character on the program thread, then opens the editor over its sheet.
    template <typename Setup>
    explicit OpenEditor(Setup setup) {
        program.run([&] {
            make_character(13, 13);
            setup();
        });
        program.run([this] {
            show_character_sheet(2);
            left = true;
        });
    }
    HeadlessHost& host() { return program.host(); }
    Frame frame() { return host().last_frame(); }
};

}  // namespace

// ---- one row ----------------------------------------------------------------------------------

// Each field stands in its column in its colour: the prefix of handed classes, the strike rank
// of missile and skill-less weapons, the halving when STR or DEX fall short (with both margins),
// ENC as a single-precision number, hit points below the maximum in entry 9.
TEST(WeaponRow, ShowsEachFieldInItsColumnAndColour) {
    struct Case {
        const char* what;
        int16_t str, dex;
        const char *weapon_class, *name;
        int16_t value, bonus_count, experience_check, current_hit_points;
        std::vector<Segment> shows;
    };
    const Case cases[] = {
        {"awarded: entry 10 whatever the list colour, checked, 1H prefix", 13, 13, "1H Axe",
         "Battle Axe", 45, 1, 1, 8,
         {{1, "[X]", 'a'}, {5, "1H Battle Axe", 'a'}, {24, " 7", 'a'}, {28, " 45", 'a'},
          {33, "1D8+2", 'a'}, {41, " 2", 'a'}, {46, " 8", 'a'}, {75, " 2", 'a'}}},
        {"STR 2 short halves whatever the DEX", 9, 18, "2H Axe", "Great Axe", 25, 0, 0, 10,
         {{1, "[ ]", '7'}, {5, "2H Great Axe", '7'}, {24, " 5", '7'}, {28, " 13", 'e'},
          {33, "2D6+2", '7'}, {41, " 2", '7'}, {46, "10", '7'}, {50, "-2", 'e'}, {54, "11", 'e'},
          {75, " 4", '7'}}},
        {"STR 4 over makes up for DEX 2 short", 11, 11, "1H Sword", "Rapier", 45, 0, 0, 8,
         {{1, "[ ]", '7'}, {5, "1H Rapier", '7'}, {24, " 7", '7'}, {28, " 45", '7'},
          {33, "1D6+1", '7'}, {41, " 1", '7'}, {46, " 8", '7'}, {75, "11", '7'}}},
        {"STR 3 over does not", 10, 11, "1H Sword", "Rapier", 45, 0, 0, 8,
         {{1, "[ ]", '7'}, {5, "1H Rapier", '7'}, {24, " 7", '7'}, {28, " 23", 'e'},
          {33, "1D6+1", '7'}, {41, " 1", '7'}, {46, " 8", '7'}, {50, " 3", 'e'}, {54, "-2", 'e'},
          {75, "11", '7'}}},
        {"a halved 1 stays 1 and is not marked", 9, 13, "2H Axe", "Great Axe", 1, 0, 0, 10,
         {{1, "[ ]", '7'}, {5, "2H Great Axe", '7'}, {24, " 6", '7'}, {28, "  1", '7'},
          {33, "2D6+2", '7'}, {41, " 2", '7'}, {46, "10", '7'}, {50, "-2", 'e'}, {54, " 6", 'e'},
          {75, " 4", '7'}}},
        {"a bow strikes at the DEX strike rank", 13, 13, "Bow", "Composite Bow", 0, 0, 0, 7,
         {{1, "[ ]", '7'}, {5, "Composite Bow", '7'}, {24, " 2", '7'}, {28, "  0", '7'},
          {33, "1D8+1", '7'}, {41, " 2", '7'}, {46, " 7", '7'}, {75, "38", '7'}}},
        {"no skill row: own strike rank plus the base", 13, 13, "Atlatl", "Atlatl", 0, 0, 0, 6,
         {{1, "[ ]", '7'}, {5, "Atlatl", '7'}, {24, " 4", '7'}, {28, "  0", '7'},
          {33, "+1D6", '7'}, {41, " .5", '7'}, {46, " 6", '7'}, {75, "45", '7'}}},
        {"no prefix, quarter ENC, hit points below the maximum, check 2 unticked", 13, 13,
         "Dagger", "Dagger", 15, 0, 2, 3,
         {{1, "[ ]", '7'}, {5, "Dagger", '7'}, {24, " 8", '7'}, {28, " 15", '7'},
          {33, "1D4+2", '7'}, {41, " .25", '7'}, {46, " 3", '9'}, {75, " 6", '7'}}},
    };
    StartedProgram program;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponRow weapon{};
        program.run([&] {
            make_character(c.str, c.dex);
            weapon = weapons(weapon_row(c.weapon_class, c.name), 1);
        });
        weapon.value = c.value;
        weapon.bonus_count = c.bonus_count;
        weapon.experience_check = c.experience_check;
        weapon.current_hit_points = c.current_hit_points;
        EXPECT_TRUE(row_reads(printed_row(program, weapon, 0, 0), PRINTED_ROW, c.shows));
    }
}

// The pointer lights the field a click would edit, on the row's 16 pixel rows only; over the
// percentage (two columns wider than its click zone) it also shows the chances.
TEST(WeaponRow, PointerLightsTheFieldUnderItAndShowsChancesOverThePercentage) {
    enum class Lit { none, box, name, percentage, hit_points };
    const struct {
        int16_t x, y;
        Lit lit;
    } cases[] = {
        {0, 310, Lit::box},          {23, 310, Lit::box},          {24, 310, Lit::none},
        {32, 310, Lit::name},        {167, 310, Lit::name},        {168, 310, Lit::none},
        {199, 310, Lit::none},       {200, 310, Lit::percentage},  {239, 310, Lit::percentage},
        {240, 310, Lit::none},       {360, 310, Lit::hit_points},  {375, 310, Lit::hit_points},
        {376, 310, Lit::none},       {100, 304, Lit::name},        {100, 319, Lit::name},
        {100, 303, Lit::none},       {100, 320, Lit::none},
    };
    StartedProgram program;
    WeaponRow rapier{};
    program.run([&] {
        make_character(13, 13);
        rapier = weapons(weapon_row("1H Sword", "Rapier"), 1);
    });
    rapier.value = 50;
    rapier.bonus_count = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.x << ", " << c.y);
        const auto entry_of = [&](Lit field) { return c.lit == field ? 'c' : 'a'; };
        std::vector<Segment> shows = {
            {1, "[ ]", entry_of(Lit::box)},       {5, "1H Rapier", entry_of(Lit::name)},
            {24, " 6", 'a'},                      {28, " 50", entry_of(Lit::percentage)},
            {33, "1D6+1", 'a'},                   {41, " 1", 'a'},
            {46, " 8", entry_of(Lit::hit_points)}, {75, "11", 'a'}};
        if (c.lit == Lit::percentage) shows.push_back({67, "3/10/98", 'c'});
        EXPECT_TRUE(row_reads(printed_row(program, rapier, c.x, c.y), PRINTED_ROW, shows));
    }
}

// The band behind a pointed row: x 0 to 615, from the last pixel row of the row above to the
// first of the row below, blended in (67, 100, 172, 30) before the text.
TEST(WeaponRow, PointedRowIsBandedFromTheRowAboveToTheRowBelow) {
    StartedProgram program;
    WeaponRow dagger{};
    program.run([&] {
        make_character(13, 13);
        dagger = weapons(weapon_row("Dagger", "Dagger"), 1);
    });
    const Frame plain = printed_row(program, dagger, 0, 0);
    const Frame pointed = printed_row(program, dagger, 300, 310);
    const Colour band = rt_rgba32(67, 100, 172, 30);
    const struct {
        int x, y;
        bool banded;
    } probes[] = {{0, 303, true},   {615, 303, true}, {616, 303, false}, {0, 302, false},
                  {610, 320, true}, {610, 321, false}, {300, 312, true}};
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << p.x << ", " << p.y);
        const size_t i = static_cast<size_t>(p.y * plain.width + p.x);
        const uint32_t before = plain.pixels[i];
        EXPECT_EQ(pointed.pixels[i], p.banded ? reference_blend(band, before) : before);
    }
}

// Critical p/20, special p/5 and fumble 101 - (100 - p)/20, each rounded half up; a fumble above
// 99 is written "00".
TEST(WeaponRow, ChancesFollowThePercentage) {
    const struct {
        int16_t percentage;
        const char* chances;
    } cases[] = {{0, "0/0/96"},   {5, "0/1/96"},   {25, "1/5/97"},   {30, "2/6/97"},
                 {50, "3/10/98"}, {53, "3/11/99"}, {70, "4/14/99"},  {71, "4/14/00"},
                 {75, "4/15/00"}, {100, "5/20/00"}};
    StartedProgram program;
    WeaponRow shortsword{};
    program.run([&] {
        make_character(13, 13);
        shortsword = weapons(weapon_row("1H Sword", "Shortsword"), 1);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        shortsword.value = c.percentage;
        const Frame frame = printed_row(program, shortsword, 205, 310);
        EXPECT_EQ(read_at(frame, {palette[12]}, PRINTED_ROW, 67, 10),
                  std::string(c.chances) + std::string(10 - std::strlen(c.chances), ' '));
    }
}

// ---- the lists --------------------------------------------------------------------------------

// Carried weapons (here the last rows of the table) stand above, the rest of the table below from
// the row after the blank one; the wheel moves the lower list until its last row shows weapon 56.
TEST(WeaponEditor, ListsAndTheWheelFollowTheNumberOfCarriedWeapons) {
    const struct {
        int16_t carried;
        int16_t largest_scroll;
    } cases[] = {{0, 27}, {1, 28}, {28, 55}, {29, 56}, {30, 57}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carried << " carried");
        OpenEditor editor([&] {
            for (int16_t r = WEAPON_COUNT - c.carried + 1; r <= WEAPON_COUNT; ++r) award(r, 30);
        });
        const int top = c.carried + 10;
        const auto expect_rows = [&](int16_t scroll) {
            const Frame frame = editor.frame();
            for (int row = 10; row <= 39; ++row) {
                std::string expected;
                if (row < top) expected = std::to_string(WEAPON_COUNT - c.carried + row - 9);
                if (row > top) expected = std::to_string(row - top + scroll);
                EXPECT_EQ(id_on(frame, row), expected) << "row " << row << ", scroll " << scroll;
            }
            EXPECT_EQ(read_at(frame, {palette[3]}, 9, 1, ROW_WIDTH), HEADER);
            EXPECT_EQ(read_at(frame, {palette[14]}, 40, 1, 61), HELP_EDIT);
            EXPECT_EQ(read_at(frame, {palette[14]}, 41, 1, 38), HELP_WHEEL);
            for (int row = 40; row <= 43; ++row) EXPECT_EQ(id_on(frame, row), "") << row;
        };
        expect_rows(0);
        editor.host().wheel(100);
        EXPECT_EQ(editor_scroll, c.largest_scroll);
        expect_rows(c.largest_scroll);
        editor.host().wheel(-1);
        EXPECT_EQ(editor_scroll, c.largest_scroll - 1);
        editor.host().wheel(-100);
        EXPECT_EQ(editor_scroll, 0);
        EXPECT_FALSE(editor.left);
    }
}

// A click finds its weapon by the carried copy's id above and by the scroll below: the scroll
// of the rows the player saw. Wheel steps taken in the same poll as the press move the list only
// after the click.
TEST(WeaponEditor, ClicksFindTheWeaponOnTheirRow) {
    const struct {
        const char* what;
        int wheel_steps;
        int steps_with_the_press;
        int row;
        int16_t weapon;
        int16_t scroll_after;
    } cases[] = {
        {"first carried", 0, 0, 10, 9, 0},
        {"second carried", 0, 0, 11, 30, 0},
        {"first lower row", 0, 0, 13, 1, 0},
        {"last lower row", 0, 0, 39, 27, 0},
        {"lower row after five steps", 5, 0, 13, 6, 5},
        {"last lower row fully scrolled", 100, 0, 39, 56, 29},
        {"lower row, a step taken with the press", 0, 1, 13, 1, 1},
        {"lower row after five steps, two up with the press", 5, -2, 13, 6, 3},
        {"carried row, three steps taken with the press", 0, 3, 11, 30, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor editor([] {
            award(9, 30);
            award(30, 30);
        });
        if (c.wheel_steps) editor.host().wheel(c.wheel_steps);
        const int32_t direction = c.steps_with_the_press > 0 ? 1 : -1;
        const MouseState step{BOX_X, middle_of(c.row), false, false, false, direction};
        for (int k = 0; k < std::abs(c.steps_with_the_press); ++k) editor.host().queue_mouse(step);
        editor.host().click(BOX_X, middle_of(c.row));
        for (int16_t r = 1; r <= WEAPON_COUNT; ++r)
            EXPECT_EQ(+weapons(r, 1).experience_check, r == c.weapon ? 1 : 0) << "weapon " << r;
        EXPECT_EQ(editor_scroll, c.scroll_after);
    }
}

// More than 30 carried weapons: the upper list keeps to rows 10 to 39 and the wheel scrolls it,
// so that the last carried weapons can be seen and clicked; the help row says so.
TEST(WeaponEditor, MoreThanThirtyCarriedScrollTheUpperList) {
    OpenEditor editor([] {
        for (int16_t r = 1; r <= 33; ++r) award(r, 30);
    });
    const auto expect_upper = [&](int first) {
        const Frame frame = editor.frame();
        for (int row = 10; row <= 39; ++row)
            EXPECT_EQ(id_on(frame, row), std::to_string(first + row - 10)) << "row " << row;
        for (int row = 40; row <= 43; ++row) EXPECT_EQ(id_on(frame, row), "") << "row " << row;
        EXPECT_EQ(read_at(frame, {palette[14]}, 40, 1, 61), HELP_EDIT);
        EXPECT_EQ(read_at(frame, {palette[14]}, 41, 1, 40), std::string(HELP_WHEEL_UPPER) + "  ");
    };
    expect_upper(1);
    editor.host().wheel(100);
    EXPECT_EQ(editor_scroll, 3);
    expect_upper(4);
    editor.host().click(BOX_X, middle_of(39));
    EXPECT_EQ(+weapons(33, 1).experience_check, 1);
    editor.host().wheel(-1);
    expect_upper(3);
}

// ---- the fields -------------------------------------------------------------------------------

// A percentage other than 0 becomes the value, levels the class and is an award: the weapon joins
// the upper list in entry 10. 0 or Enter alone changes nothing.
TEST(WeaponEditor, PercentageEntryAwardsAndLevelsTheClass) {
    const struct {
        const char* typed;
        bool changes;
    } cases[] = {{"40\r", true}, {"0\r", false}, {"\r", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenEditor editor([] {});
        // Broadsword, weapon 9, on row 19 of the lower list.
        const std::vector<char> before = slot_bytes();
        editor.host().click(PERCENT_X, middle_of(19));
        EXPECT_EQ(read_at(editor.frame(), {palette[7], palette[10], palette[12]}, 19, 27, 1), "?");
        editor.host().type(c.typed);
        if (!c.changes) {
            EXPECT_EQ(slot_bytes(), before);
            EXPECT_EQ(id_on(editor.frame(), 10), "");
            continue;
        }
        EXPECT_EQ(+weapons(9, 1).value, 40);
        EXPECT_EQ(+weapons(9, 1).bonus_count, 1);
        for (int16_t r : {10, 11, 12}) EXPECT_EQ(+weapons(r, 1).value, 20) << "weapon " << r;
        EXPECT_EQ(+skills(79, 1).value, 40);
        for (int16_t s : {86, 91, 92}) EXPECT_EQ(+skills(s, 1).value, 20) << "skill " << s;
        EXPECT_TRUE(row_reads(editor.frame(), 10,
                              {{1, "[ ]", 'a'}, {5, "1H Broadsword", 'a'}, {24, " 6", 'a'},
                               {28, " 40", 'a'}, {33, "1D8+1", 'a'}, {41, " 1", 'a'},
                               {46, "12", 'a'}, {75, " 9", 'a'}}));
        EXPECT_EQ(id_on(editor.frame(), 12), "1") << "the lower list starts a row lower";
        EXPECT_FALSE(editor.left);
    }
}

// A typed name replaces the weapon's, padded or cut to 18 characters; Enter alone keeps it.
TEST(WeaponEditor, NameEntryRenamesTheWeapon) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"Old Faithful\r", "Old Faithful      "},
                 {"A Very Long Weapon Name\r", "A Very Long Weapon"},
                 {"\r", "Broadsword        "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenEditor editor([] {});
        editor.host().click(NAME_X, middle_of(19));
        EXPECT_EQ(read_at(editor.frame(), {palette[7], palette[10], palette[12]}, 19, 4, 1), "?");
        editor.host().type(c.typed);
        EXPECT_EQ(rt_str_fixed_view(weapons(9, 1).name), c.name);
        EXPECT_EQ(+weapons(9, 1).bonus_count, 0);
    }
}

// Hit points are taken as typed, also above the maximum; Enter alone stores 0, shown in entry 9.
TEST(WeaponEditor, HitPointEntryIsStoredAsTyped) {
    const struct {
        const char* typed;
        int16_t stored;
        char entry;
    } cases[] = {{"\r", 0, '9'}, {"7\r", 7, '9'}, {"15\r", 15, '7'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenEditor editor([] {});
        editor.host().click(HIT_POINTS_X, middle_of(19));
        EXPECT_EQ(read_at(editor.frame(), {palette[7], palette[10], palette[12]}, 19, 45, 1), "?");
        editor.host().type(c.typed);
        EXPECT_EQ(+weapons(9, 1).current_hit_points, c.stored);
        EXPECT_EQ(+weapons(9, 1).max_hit_points, 12);
        editor.host().move(500, 0);
        const std::string shown = std::to_string(c.stored);
        EXPECT_EQ(read_at(editor.frame(), {palette[entry_number(c.entry)]}, 19, 46, 2),
                  std::string(2 - shown.size(), ' ') + shown);
    }
}

// The box toggles 0 and 1 and leaves any other value alone.
TEST(WeaponEditor, BoxClickTogglesTheExperienceCheck) {
    const struct {
        int16_t before, after;
    } cases[] = {{0, 1}, {1, 0}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        OpenEditor editor([&] { weapons(9, 1).experience_check = c.before; });
        editor.host().click(BOX_X, middle_of(19));
        EXPECT_EQ(+weapons(9, 1).experience_check, c.after);
        EXPECT_FALSE(editor.left);
    }
}

// Clicks on the header, the blank row between the lists, the help rows, or between the fields of
// a weapon row (the percentage's hover-only columns included) change nothing and ask nothing:
// a key afterwards still ends the editor.
TEST(WeaponEditor, ClicksOutsideTheFieldsDoNothing) {
    const struct {
        const char* what;
        float x, y;
    } cases[] = {
        {"header row", NAME_X, middle_of(9)},
        {"blank row between the lists", NAME_X, middle_of(11)},
        {"help row", NAME_X, middle_of(40)},
        {"between box and name", 28, middle_of(12)},
        {"after the name", 180, middle_of(12)},
        {"percentage hover only", 210, middle_of(12)},
        {"after the percentage", 300, middle_of(12)},
        {"after the hit points", 380, middle_of(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor editor([] { award(9, 30); });
        const std::vector<char> before = slot_bytes();
        editor.host().click(c.x, c.y);
        EXPECT_EQ(slot_bytes(), before);
        EXPECT_FALSE(editor.left);
        editor.host().key("x");
        EXPECT_TRUE(editor.left);
    }
}

// An entry clears its field's cells first: the prompt and the typed text stand alone where the
// old name or number stood, and can be read.
TEST(WeaponEditor, AnEntryStandsOnItsFieldsClearedCells) {
    const FieldEntry entries[] = {
        {"name", NAME_X, "Old Faithful", 4, "? Old Faithful_      "},
        {"percentage", PERCENT_X, "45", 27, "? 45_"},
        {"hit points", HIT_POINTS_X, "7", 45, "? 7_"},
    };
    for (const FieldEntry& entry : entries) {
        SCOPED_TRACE(entry.field);
        OpenEditor editor([] { weapons(9, 1).value = 123; });  // Broadsword, on row 19
        EXPECT_EQ(cells_after_typing(editor.host(), entry, middle_of(19), 19,
                                     {palette[3], palette[7], palette[9], palette[10], palette[12],
                                      palette[14], palette[15]}),
                  entry.shown);
    }
}

// ---- leaving ----------------------------------------------------------------------------------

// The right button leaves at once, over this pass's rows; a key at the end of the pass, taken,
// over the bare sheet. Either way presentation is automatic again.
TEST(WeaponEditor, RightButtonOrKeyLeavesWithAutomaticPresentation) {
    enum class Way { right_button, key, right_button_held_at_start };
    const struct {
        const char* what;
        Way way;
        bool rows_left_on_screen;
    } cases[] = {{"right button", Way::right_button, true},
                 {"key", Way::key, false},
                 {"right button held at start", Way::right_button_held_at_start, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartedProgram program;
        program.run([] { make_character(13, 13); });
        if (c.way == Way::right_button_held_at_start) {
            MouseState held;
            held.x = 300;
            held.y = 300;
            held.right = true;
            program.host().queue_mouse(held);
        }
        bool left = false;
        program.run([&] {
            show_character_sheet(2);
            left = true;
        });
        if (c.way == Way::right_button) program.host().right_click(300, 300);
        if (c.way == Way::key) program.host().key("q");
        EXPECT_TRUE(left);
        EXPECT_EQ(rt_auto_display_is_on(), RT_TRUE);
        EXPECT_TRUE(program.keys_left().empty()) << "the key that leaves is taken";
        const Frame screen = image_frame(sheet_screen);
        EXPECT_EQ(read_at(screen, {palette[3]}, 9, 1, 3), c.rows_left_on_screen ? "exp" : "   ");
    }
}

// A left button still down from the screen before (a pick held past its pause) edits nothing in
// the editor however long it stays down; released and clicked again, it edits.
TEST(WeaponEditor, LeftButtonHeldFromTheScreenBeforeEditsNothingUntilReleased) {
    StartedProgram program;
    program.run([] { make_character(13, 13); });
    MouseState held;
    held.x = BOX_X;
    held.y = middle_of(19);
    held.left = true;
    program.host().queue_mouse(held);
    program.run([] {
        int16_t no_scroll = 0;
        poll_mouse(0, 0, no_scroll);  // the screen before takes the press
        show_character_sheet(2);
    });
    program.host().run_for(0.6);
    EXPECT_EQ(+weapons(9, 1).experience_check, 0);
    program.host().release();
    program.host().click(BOX_X, middle_of(19));
    EXPECT_EQ(+weapons(9, 1).experience_check, 1);
}

// Closing the window while an entry waits ends the program without storing the entry.
TEST(WeaponEditor, StopDuringAnEntryEndsTheProgram) {
    OpenEditor editor([] {});
    editor.host().click(PERCENT_X, middle_of(19));
    editor.host().type("55");
    editor.host().request_stop();
    editor.host().run();
    EXPECT_TRUE(editor.host().ended());
    EXPECT_EQ(+weapons(9, 1).value, 0);
}

// The editor as the player sees it: three carried weapons (one short of STR and halved), the
// pointer over the second one's percentage.
TEST(WeaponEditor, LooksAsItsGoldenImage) {
    OpenEditor editor([] {
        make_character(10, 13);
        award(weapon_row("1H Sword", "Broadsword"), 55);
        award(weapon_row("2H Axe", "Great Axe"), 45);
        award(weapon_row("Shield", "Medium Shield"), 30);
        weapons(weapon_row("1H Sword", "Broadsword"), 1).experience_check = 1;
    });
    editor.host().move(220, middle_of(11));
    EXPECT_TRUE(matches_golden(editor.frame(), "weapon_editor"));
}

// A row whose skill lies outside the skills (only a damaged file could hold one) raises its
// error in the first pass only, not on every pass, so the editor can still be used and left.
TEST(WeaponEditor, AnErrorRaisedOnEveryPassIsAskedOnce) {
    OpenEditor editor([] { weapons(1, 1).skill_id = 500; });
    editor.host().run_for(2);
    ASSERT_EQ(editor.host().dialogs().size(), 1u);
    EXPECT_EQ(editor.host().dialogs()[0].title, "Unhandled Error #9");
    editor.host().key("q");
    EXPECT_TRUE(editor.left);
}

// The skill editor as the player meets it: which skill rows and arrows the list shows at each
// scroll, how a row reads and which field lights up under the pointer, what a click on a field
// changes, scrolling by arrows and wheel, and the ways out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "core/picture_text.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "screens/character_sheet.h"
#include "screens/skill_editor.h"
#include "support/field_entry.h"
#include "support/golden.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/session_roster.h"
#include "support/started_program.h"

namespace {

constexpr int16_t SLOT = 2;  // the current character, between two others
constexpr int16_t FIRST_ROW = 10;
constexpr int16_t LAST_ROW = 39;
constexpr int16_t LOWEST_LIST_ROW = 38;
constexpr int ROW_START = 16;   // the experience box
constexpr int ROW_LENGTH = 37;  // columns 16 .. 52: box, id, name, value and " x n " to 9 awards
constexpr float AWAY_X = 600, AWAY_Y = 300;  // a pointer over nothing the editor reacts to

SkillRow& skill(int16_t row) { return skills(row, SLOT); }

std::string fixed(const char* field, size_t width) { return std::string(field, width); }
std::string name_of(int16_t row) { return rt_str_fixed_view(skill(row).name); }
std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}
std::string number3(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

// Every byte of the current character's skill and weapon rows.
std::vector<char> slot_bytes() {
    std::vector<char> bytes;
    auto append = [&bytes](const void* data, size_t length) {
        const char* begin = static_cast<const char*>(data);
        bytes.insert(bytes.end(), begin, begin + length);
    };
    for (int16_t k = 0; k <= SKILL_COUNT; ++k) append(&skills(k, SLOT), sizeof(SkillRow));
    for (int16_t k = 0; k <= WEAPON_COUNT; ++k) append(&weapons(k, SLOT), sizeof(WeaponRow));
    return bytes;
}

MouseState pointer_at(float x, float y, bool right = false, bool left = false) {
    MouseState state;
    state.x = x;
    state.y = y;
    state.right = right;
    state.left = left;
    return state;
}

int32_t top_pixel(int row) { return 16 * (row - 1); }

// Slot 2 of three characters is current; its sheet with the skill block is drawn, then the
// editor runs with the sheet's rows and keeps running while the test scripts the input.
class RunningEditor {
public:
    // `held_at_start`: states the screen before has already taken when the editor opens.
    explicit RunningEditor(const std::vector<MouseState>& held_at_start = {}) {
        for (const MouseState& state : held_at_start) host().queue_mouse(state);
        program_.run([this] {
            place_characters(3);
            current_slot = SLOT;
            draw_arrow_reference();
            int16_t no_scroll = 0;
            poll_mouse(0, 0, no_scroll);
            show_character_sheet(1);
            edit_skill_list(FIRST_ROW, LAST_ROW);
            left_ = true;
        });
    }
    HeadlessHost& host() { return program_.host(); }
    const StartedProgram& program() const { return program_; }
    bool left() const { return left_; }
    // Lets a few whole passes run, so the newest frame shows what the test changed.
    void settle() { host().run_for(0.2); }
    void scroll_to(int16_t scroll) {
        editor_scroll = scroll;
        settle();
    }
    std::vector<std::string> shown(std::initializer_list<Colour> colours) {
        return read_screen_text(program_.host().last_frame(), colours);
    }
    // Whether text row `row` of the newest frame shows the arrow picture turned as at that end
    // of the list, pixel for pixel, over the sheet alone.
    bool shows_arrow(int row, bool upper) {
        const Frame& frame = program_.host().last_frame();
        const std::vector<uint32_t>& reference = upper ? upper_reference_ : lower_reference_;
        for (int32_t y = top_pixel(row); y < top_pixel(row) + 16; ++y)
            for (int32_t x = 216; x < 288; ++x) {
                const size_t i = static_cast<size_t>(y) * frame.width + x;
                if (frame.pixels[i] != reference[i]) return false;
            }
        return true;
    }

private:
    // The sheet alone with an arrow drawn as the list's ends draw it.
    void draw_arrow_reference() {
        show_character_sheet(3);
        draw_rotated_image(250, top_pixel(FIRST_ROW) + 8, arrows_image, 1, 1, 0);
        upper_reference_ = rt_image_pixels(sheet_screen);
        show_character_sheet(3);
        draw_rotated_image(250, top_pixel(LOWEST_LIST_ROW) + 8, arrows_image, 1, 1, 180);
        lower_reference_ = rt_image_pixels(sheet_screen);
    }

    StartedProgram program_;
    bool left_ = false;
    std::vector<uint32_t> upper_reference_, lower_reference_;
};

// One list row as printed, and the colour of each of its cells: 'w' white (entry 15), 'g' light
// green (entry 10), 'r' light red (entry 12), ' ' a cell left free.
struct PrintedRow {
    std::string text;
    std::string colours;
};

enum class Hover { none, box, name, value };

PrintedRow expected_row(int16_t row, Hover hover) {
    const SkillRow& s = skill(row);
    const char plain = s.bonus_count > 0 ? 'g' : 'w';
    auto colour = [&](Hover field, char otherwise) { return hover == field ? 'r' : otherwise; };
    PrintedRow printed;
    auto add = [&printed](const std::string& text, char c) {
        printed.text += text;
        printed.colours += std::string(text.size(), c);
    };
    add(s.experience_check == 1 ? "[X]" : "[ ]", colour(Hover::box, 'w'));
    add(" ", ' ');
    add(number3(s.id), plain);
    add(" ", ' ');
    add(fixed(s.name, sizeof s.name), colour(Hover::name, plain));
    add("  ", ' ');
    add(number3(s.value), colour(Hover::value, plain));
    add(" ", ' ');
    add(" x" + rt_str_of_integer(s.bonus_count) + " ", colour(Hover::value, plain));
    return printed;
}

// The cells of `row` that carry colour `c`, every other cell blank.
std::string cells_in(const PrintedRow& row, char c) {
    std::string text = row.text;
    for (size_t k = 0; k < text.size(); ++k)
        if (row.colours[k] != c || text[k] == '\0') text[k] = ' ';
    return text;
}

// The newest frame read once in each of the list's colours, coded as in PrintedRow. Reading a
// frame is the slow part of these tests, so every row is checked on the same reading.
struct ColourReading {
    char code;
    std::vector<std::string> lines;
};
using ListReading = std::vector<ColourReading>;

ListReading read_list(RunningEditor& editor) {
    ListReading reading;
    for (const auto& [code, colour] :
         {std::pair{'w', palette[15]}, std::pair{'g', palette[10]}, std::pair{'r', palette[12]}})
        reading.push_back({code, editor.shown({colour})});
    return reading;
}

// Whether text row `text_row` of the reading shows skill row `row`, cell by cell and colour by
// colour.
::testing::AssertionResult row_reads(const ListReading& list, int text_row, int16_t row,
                                     Hover hover = Hover::none) {
    const PrintedRow expected = expected_row(row, hover);
    for (const ColourReading& c : list) {
        const std::string read =
            text_at(c.lines, text_row, ROW_START, static_cast<int>(expected.text.size()));
        if (read != cells_in(expected, c.code))
            return ::testing::AssertionFailure() << "colour '" << c.code << "' reads \"" << read
                                                 << "\", expected \"" << cells_in(expected, c.code)
                                                 << "\"";
    }
    return ::testing::AssertionSuccess();
}

// Whether text row `text_row` of a frame read in all of the list's colours at once shows no
// list text.
bool row_is_free(const std::vector<std::string>& lines_in_any_list_colour, int text_row) {
    return text_at(lines_in_any_list_colour, text_row, ROW_START, ROW_LENGTH) ==
           std::string(ROW_LENGTH, ' ');
}

std::vector<std::string> read_in_any_list_colour(RunningEditor& editor) {
    return editor.shown({palette[15], palette[10], palette[12]});
}

}  // namespace

// Position p shows skill row scroll + p, except that an arrow takes the first position while
// rows are scrolled off the top and the last while rows remain below; row 115 comes into view
// only at the largest scroll.
TEST(SkillEditor, ListShowsTheRowsOfTheScrollBetweenItsArrows) {
    RunningEditor editor;
    for (int16_t scroll : {0, 1, 59, 85, 86}) {
        SCOPED_TRACE(testing::Message() << "scroll " << scroll);
        editor.scroll_to(scroll);
        const bool upper = scroll > 0;
        const bool lower = scroll + 29 < SKILL_COUNT;
        EXPECT_EQ(editor.shows_arrow(FIRST_ROW, true), upper);
        EXPECT_EQ(editor.shows_arrow(LOWEST_LIST_ROW, false), lower);
        const ListReading list = read_list(editor);
        const std::vector<std::string> any_colour = read_in_any_list_colour(editor);
        for (int16_t p = 1; p <= 29; ++p) {
            const int text_row = FIRST_ROW + p - 1;
            const bool arrow = (p == 1 && upper) || (p == 29 && lower);
            if (arrow)
                EXPECT_TRUE(row_is_free(any_colour, text_row)) << "position " << p;
            else
                EXPECT_TRUE(row_reads(list, text_row, static_cast<int16_t>(scroll + p)))
                    << "position " << p;
        }
        EXPECT_TRUE(row_is_free(any_colour, LAST_ROW));
    }
    EXPECT_FALSE(editor.left());
}

// A row reads "[X]" or "[ ]", the id, the whole 18-character name, the value and " x" with the
// award count; awarded rows are light green, others white, the box always white.
TEST(SkillEditor, RowsReadWithTheirChecksAwardsAndValues) {
    RunningEditor editor;
    const struct {
        int16_t check, bonus_count, value;
    } rows[] = {
        {1, 2, 45}, {0, 0, 5}, {2, 0, -5}, {0, -1, 100}, {1, 12, 7},
    };
    for (int16_t k = 0; k < 5; ++k) {
        skill(k + 1).experience_check = rows[k].check;
        skill(k + 1).bonus_count = rows[k].bonus_count;
        skill(k + 1).value = rows[k].value;
    }
    editor.settle();
    const ListReading list = read_list(editor);
    for (int16_t k = 1; k <= 5; ++k) EXPECT_TRUE(row_reads(list, FIRST_ROW + k - 1, k)) << k;
    EXPECT_EQ(text_at(editor.shown({palette[14]}), 40, 1, 61),
              "hover and left click to edit, any key or right click to exit,");
    EXPECT_EQ(text_at(editor.shown({palette[14]}), 41, 1, 50),
              "arrow hover fast scrolls, mouse wheel slow scrolls");
}

// The field under the pointer turns light red, value and award count together; a row is under
// the pointer on its pixel rows except the last, a field on exactly its cells.
TEST(SkillEditor, FieldUnderThePointerIsHighlighted) {
    RunningEditor editor;
    skill(2).bonus_count = 1;  // an awarded row keeps green where the pointer is not
    const struct {
        float x, y;
        int16_t row;  // 0: no row hovered
        Hover hover;
    } cases[] = {
        {130, 160, 2, Hover::box},   {120, 160, 2, Hover::box},    {143, 174, 2, Hover::box},
        {119, 160, 0, Hover::none},  {144, 160, 0, Hover::none},   {184, 165, 2, Hover::name},
        {327, 165, 2, Hover::name},  {183, 165, 0, Hover::none},   {328, 165, 0, Hover::none},
        {344, 165, 2, Hover::value}, {367, 165, 2, Hover::value},  {343, 165, 0, Hover::none},
        {368, 165, 0, Hover::none},  {200, 159, 0, Hover::none},   {200, 175, 0, Hover::none},
        {200, 144, 1, Hover::name},  {350, 592, 29, Hover::none},  {200, 576, 28, Hover::name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer (" << c.x << ", " << c.y << ")");
        editor.host().move(c.x, c.y);
        const ListReading list = read_list(editor);
        for (int16_t row = 1; row <= 28; ++row)
            ASSERT_TRUE(row_reads(list, FIRST_ROW + row - 1, row,
                                  row == c.row ? c.hover : Hover::none))
                << "row " << row;
    }
}

// A click on the box turns a check of 1 into 0 and any other value into 1, on the current
// character only; nothing else changes.
TEST(SkillEditor, BoxClickTogglesTheExperienceCheck) {
    RunningEditor editor;
    const struct {
        int16_t before, after;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "check " << c.before);
        skill(4).experience_check = c.before;
        const std::vector<char> others = slot_bytes();
        editor.host().click(130, 16 * 12 + 4);  // text row 13: skill row 4
        EXPECT_EQ(+skill(4).experience_check, c.after);
        skill(4).experience_check = c.before;
        EXPECT_EQ(slot_bytes(), others);
        EXPECT_EQ(+skills(4, 1).experience_check, 0);
        EXPECT_EQ(+skills(4, 3).experience_check, 0);
    }
}

// A held button toggles once, then again only after each pause of a quarter second.
TEST(SkillEditor, HeldBoxButtonTogglesAtMostFourTimesASecond) {
    RunningEditor editor;
    struct Seen {
        double time;
        int16_t check;
    };
    std::vector<Seen> seen;
    HeadlessHost& host = editor.host();
    host.on_frame([&](const Frame&) { seen.push_back({host.now(), skill(1).experience_check}); });
    host.move(130, 150);
    host.press();
    host.run_for(1.0);
    host.release();
    host.on_frame(nullptr);
    std::vector<double> toggled_at;
    for (size_t k = 1; k < seen.size(); ++k)
        if (seen[k].check != seen[k - 1].check) toggled_at.push_back(seen[k].time);
    EXPECT_GE(toggled_at.size(), 4u);
    for (size_t k = 1; k < toggled_at.size(); ++k)
        EXPECT_GE(toggled_at[k] - toggled_at[k - 1], 0.25 - 1e-9) << "toggle " << k;
}

// A name click reads a line behind "? " at column 23 of the clicked row; a text that is not
// empty becomes the name, padded or cut to 18 characters; Enter alone keeps the name. Row 115
// at the bottom of the largest scroll is edited like any other.
TEST(SkillEditor, NameClickReadsANewName) {
    RunningEditor editor;
    const struct {
        int16_t scroll;
        float y;
        int16_t row;
        const char* typed;
        const char* name;  // nullptr: unchanged
    } cases[] = {
        {0, 150, 1, "Sword Dance", "Sword Dance"},
        {0, 207, 4, "", nullptr},
        {3, 250, 10, "A name far too long to keep", "A name far too lon"},
        {0, 576, 28, " x", " x"},
        {86, 607, 115, "Homebrew", "Homebrew"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.scroll_to(c.scroll);
        const std::string before = name_of(c.row);
        const int text_row = static_cast<int>(c.y) / 16 + 1;
        editor.host().click(200, c.y);
        EXPECT_EQ(text_at(editor.shown({palette[15]}), text_row, 23, 1), "?");
        type_line(editor.host(), c.typed);
        EXPECT_EQ(name_of(c.row), c.name ? padded(c.name, 18) : before);
        EXPECT_FALSE(editor.left());
    }
}

// A percentage click reads a 16-bit number behind "? " at column 43 straight into the value,
// Enter alone storing 0, and counts one award whatever was typed; the row turns green at its
// first award. No other skill, weapon or character changes.
TEST(SkillEditor, PercentageClickSetsTheValueAndCountsAnAward) {
    RunningEditor editor;
    const struct {
        const char* typed;
        int16_t bonus_before, value_after;
    } cases[] = {{"45", 0, 45}, {"", 0, 0}, {"-7", 3, -7}, {"999", 1, 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        skill(6).bonus_count = c.bonus_before;
        skill(6).value = 12;
        const std::vector<char> before = slot_bytes();
        const std::vector<char> neighbour = [] {
            std::vector<char> bytes(sizeof(SkillRow));
            std::memcpy(bytes.data(), &skills(6, 1), sizeof(SkillRow));
            return bytes;
        }();
        editor.host().click(350, 16 * 14 + 8);  // text row 15: skill row 6
        EXPECT_EQ(text_at(editor.shown({palette[15]}), 15, 43, 1), "?");
        type_line(editor.host(), c.typed);
        EXPECT_EQ(+skill(6).value, c.value_after);
        EXPECT_EQ(+skill(6).bonus_count, c.bonus_before + 1);
        editor.host().move(AWAY_X, AWAY_Y);
        EXPECT_TRUE(row_reads(read_list(editor), 15, 6));
        EXPECT_EQ(text_at(editor.shown({palette[10]}), 15, 20, 3), number3(skill(6).id));
        skill(6).bonus_count = c.bonus_before;
        skill(6).value = 12;
        EXPECT_EQ(slot_bytes(), before);
        EXPECT_EQ(0, std::memcmp(neighbour.data(), &skills(6, 1), sizeof(SkillRow)));
    }
}

// Outside the list rows, between and beside the fields, and on the fields of a position that
// shows an arrow, a click opens nothing and changes nothing: a key then leaves the editor.
TEST(SkillEditor, ClicksBesideTheFieldsDoNothing) {
    const struct {
        const char* what;
        int16_t scroll;
        float x, y;
    } cases[] = {
        {"row above the list", 0, 130, 143},   {"row 39 below it", 0, 200, 610},
        {"left of the box", 0, 119, 160},      {"between box and id", 0, 150, 160},
        {"the id", 0, 170, 160},                {"between name and value", 0, 335, 160},
        {"right of the awards", 0, 420, 160},  {"box under the upper arrow", 5, 130, 150},
        {"name under the upper arrow", 5, 200, 150},
        {"value under the lower arrow", 0, 350, 600},
        {"name under the lower arrow", 40, 200, 607},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningEditor editor;
        editor.scroll_to(c.scroll);
        const std::vector<char> before = slot_bytes();
        editor.host().click(c.x, c.y);
        EXPECT_EQ(slot_bytes(), before);
        editor.host().key("q");
        EXPECT_TRUE(editor.left());
    }
}

// While the pointer rests on the lower arrow the list moves one row on every pass until row 115
// shows in the arrow's place; resting on the upper arrow brings it back the same way.
TEST(SkillEditor, RestingOnAnArrowScrollsOneRowPerPass) {
    RunningEditor editor;
    std::vector<int16_t> per_frame;
    editor.host().on_frame([&per_frame](const Frame&) { per_frame.push_back(editor_scroll); });
    const struct {
        float y;
        int16_t from, to;
    } runs[] = {{600, 0, 86}, {150, 86, 0}};
    for (const auto& run : runs) {
        SCOPED_TRACE(testing::Message() << "to " << run.to);
        per_frame.clear();
        editor.host().move(250, run.y);
        editor.host().run_for(4.0);
        ASSERT_FALSE(per_frame.empty());
        // Frames before the pointer arrived keep the start; from the first step on, every
        // frame is one row further until the end, which then stays.
        const int step = run.to > run.from ? 1 : -1;
        size_t k = 0;
        while (k < per_frame.size() && per_frame[k] == run.from) ++k;
        for (int16_t expected = run.from; expected != run.to && k < per_frame.size(); ++k) {
            expected = static_cast<int16_t>(expected + step);
            ASSERT_EQ(per_frame[k], expected) << "frame " << k;
        }
        for (; k < per_frame.size(); ++k) ASSERT_EQ(per_frame[k], run.to) << "frame " << k;
        EXPECT_EQ(per_frame.back(), run.to);
    }
    editor.host().move(AWAY_X, AWAY_Y);
    EXPECT_TRUE(row_reads(read_list(editor), FIRST_ROW, 1));
    editor.scroll_to(86);
    EXPECT_TRUE(row_reads(read_list(editor), LOWEST_LIST_ROW, SKILL_COUNT));
    editor.host().on_frame(nullptr);
}

// The arrows react to a pointer strictly inside 210 .. 290 on their row's pixel rows but the
// last; the wheel moves one row per step within 0 .. 86.
TEST(SkillEditor, ArrowZonesAndWheelLimits) {
    RunningEditor editor;
    const struct {
        float x, y;
        bool moves;
    } lower_zone[] = {{211, 600, true},  {289, 600, true},  {210, 600, false}, {290, 600, false},
                      {250, 592, true},  {250, 606, true},  {250, 591, false}, {250, 607, false}};
    for (const auto& c : lower_zone) {
        SCOPED_TRACE(testing::Message() << "lower arrow (" << c.x << ", " << c.y << ")");
        editor.host().move(AWAY_X, AWAY_Y);
        editor.scroll_to(40);
        editor.host().move(c.x, c.y);
        EXPECT_EQ(editor_scroll > 40, c.moves);
    }
    const struct {
        float y;
        bool moves;
    } upper_zone[] = {{144, true}, {158, true}, {143, false}, {159, false}};
    for (const auto& c : upper_zone) {
        SCOPED_TRACE(testing::Message() << "upper arrow y " << c.y);
        editor.host().move(AWAY_X, AWAY_Y);
        editor.scroll_to(40);
        editor.host().move(250, c.y);
        EXPECT_EQ(editor_scroll < 40, c.moves);
    }
    editor.host().move(AWAY_X, AWAY_Y);
    const struct {
        int16_t from;
        int steps;
        int16_t to;
    } wheel[] = {{0, -3, 0}, {0, 5, 5}, {85, 5, 86}, {86, -2, 84}, {1, -4, 0}};
    for (const auto& c : wheel) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.steps);
        editor.scroll_to(c.from);
        editor.host().wheel(c.steps);
        EXPECT_EQ(editor_scroll, c.to);
    }
}

// A click acts on the row the player saw under the pointer: wheel steps taken in the same poll
// as the press, before it or while the button is down, move the list only after the click.
TEST(SkillEditor, AWheelStepTakenWithAPressMovesTheListOnlyAfterTheClick) {
    const struct {
        const char* what;
        int16_t scroll;
        int wheel;  // steps, -1 away from the user and 1 towards
        bool wheel_while_down;
    } cases[] = {
        {"one step down before the press", 0, 1, false},
        {"three steps down before the press", 10, 3, false},
        {"one step up before the press", 10, -1, false},
        {"one step down while the button is down", 10, 1, true},
    };
    constexpr float BOX = 130, ROW_13 = 16 * 12 + 4;  // the box of position 4
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningEditor editor;
        editor.host().move(BOX, ROW_13);
        editor.scroll_to(c.scroll);
        const int16_t seen_row = static_cast<int16_t>(c.scroll + 4);
        const std::vector<char> before = slot_bytes();
        const int32_t direction = c.wheel > 0 ? 1 : -1;
        const MouseState step = {BOX, ROW_13, c.wheel_while_down, false, false, direction};
        if (!c.wheel_while_down)
            for (int k = 0; k < std::abs(c.wheel); ++k) editor.host().queue_mouse(step);
        editor.host().queue_mouse(pointer_at(BOX, ROW_13, false, true));
        if (c.wheel_while_down)
            for (int k = 0; k < std::abs(c.wheel); ++k) editor.host().queue_mouse(step);
        editor.host().queue_mouse(pointer_at(BOX, ROW_13), 0.05);
        editor.host().run();
        EXPECT_EQ(+skill(seen_row).experience_check, 1);
        skill(seen_row).experience_check = 0;
        EXPECT_EQ(slot_bytes(), before) << "no other row changed";
        EXPECT_EQ(editor_scroll, c.scroll + c.wheel) << "the list moved after the click";
    }
}

// A key is taken and leaves at the end of the pass, the sheet redrawn without the list; the
// right button leaves at once with the list still over the sheet. Either way presentation is
// automatic again and the sheet stays the drawing target.
TEST(SkillEditor, KeyOrRightButtonLeaves) {
    const struct {
        const char* what;
        bool by_key;
    } cases[] = {{"key", true}, {"right button", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningEditor editor;
        EXPECT_EQ(rt_auto_display_is_on(), RT_FALSE);
        if (c.by_key)
            editor.host().key("q");
        else
            editor.host().right_click(AWAY_X, AWAY_Y);
        ASSERT_TRUE(editor.left());
        EXPECT_TRUE(editor.program().keys_left().empty());
        EXPECT_EQ(rt_auto_display_is_on(), RT_TRUE);
        EXPECT_EQ(rt_dest(), sheet_screen);
        EXPECT_EQ(rt_visible_screen(), sheet_screen);
        const auto lines = read_screen_text(image_frame(sheet_screen), {palette[15], palette[10]});
        const bool list_shown = text_at(lines, FIRST_ROW, ROW_START, 3) == "[ ]";
        EXPECT_EQ(list_shown, !c.by_key);
    }
}

// A right button already held when the editor opens ends it in its first pass.
TEST(SkillEditor, RightButtonHeldAtStartLeavesAtOnce) {
    RunningEditor editor({pointer_at(AWAY_X, AWAY_Y, true)});
    EXPECT_TRUE(editor.left());
    EXPECT_EQ(editor_scroll, 0);
    EXPECT_EQ(rt_auto_display_is_on(), RT_TRUE);
}

// An entry clears its field's cells first: the prompt and the typed text stand alone where the
// old name or value stood, and can be read.
TEST(SkillEditor, AnEntryStandsOnItsFieldsClearedCells) {
    const FieldEntry entries[] = {
        {"name", 200, "Zed", 23, "? Zed_" + std::string(14, ' ')},
        {"percentage", 350, "7", 43, "? 7_"},
    };
    for (const FieldEntry& entry : entries) {
        SCOPED_TRACE(entry.field);
        RunningEditor editor;
        skill(1).value = 123;
        editor.settle();
        EXPECT_EQ(cells_after_typing(editor.host(), entry, 150, FIRST_ROW,
                                     {palette[15], palette[10], palette[12]}),
                  entry.shown);
    }
}

// A left button still down from the screen before, over a name, opens no entry however long it
// stays down; released and pressed again, it does.
TEST(SkillEditor, LeftButtonHeldFromTheScreenBeforeEditsNothingUntilReleased) {
    RunningEditor editor({pointer_at(200, 150, false, true)});
    editor.host().run_for(0.5);
    EXPECT_NE(text_at(editor.shown({palette[15]}), FIRST_ROW, 23, 1), "?");
    editor.host().release();
    editor.host().click(200, 150);
    EXPECT_EQ(text_at(editor.shown({palette[15]}), FIRST_ROW, 23, 1), "?");
    type_line(editor.host(), "Zed");
    EXPECT_EQ(name_of(1), padded("Zed", 18));
}

// The pass in which an arrow takes its last step (85 to 86 at the bottom, 1 to 0 at the top)
// still showed the arrow to the player, and so did the frame after it: a quick click made in
// either pass, or a button held on the arrow through its last step, opens no entry for the row
// that takes the arrow's place, and a key then leaves the editor.
TEST(SkillEditor, AClickOnAnArrowInItsLastStepEditsNothing) {
    const struct {
        const char* what;
        int16_t scroll_before;
        float y;
        int16_t row_in_its_place;
        int press_frame;    // frames after the first with the pointer resting on the arrow
        bool held;          // released by the test half a second later
    } cases[] = {
        {"lower arrow, click in the last step", 85, 600, SKILL_COUNT, 0, false},
        {"upper arrow, click in the last step", 1, 150, 1, 0, false},
        {"lower arrow, click in the pass after", 85, 600, SKILL_COUNT, 1, false},
        {"lower arrow, held through the last step", 85, 600, SKILL_COUNT, 0, true},
        {"upper arrow, held through the last step", 1, 150, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningEditor editor;
        editor.scroll_to(c.scroll_before);
        const std::string name_before = name_of(c.row_in_its_place);
        // The press comes with a frame presented while the pointer rests on the arrow: the next
        // pass takes it (with the last step when it is the first such frame). A quick click's
        // release comes with the frame after.
        int resting_frames = 0;
        bool pressed = false, released = false;
        editor.host().on_frame([&](const Frame&) {
            if (pressed && !released && !c.held) {
                rt_host_push_mouse(pointer_at(250, c.y));
                released = true;
            }
            if (mouse_x != 250 || mouse_y != static_cast<int16_t>(c.y)) return;
            if (!pressed && resting_frames++ == c.press_frame) {
                rt_host_push_mouse(pointer_at(250, c.y, false, true));
                pressed = true;
            }
        });
        editor.host().move(250, c.y);
        editor.host().run_for(0.5);
        editor.host().on_frame(nullptr);
        ASSERT_TRUE(pressed);
        if (c.held) editor.host().release();
        editor.host().type("Zed\r");
        EXPECT_TRUE(editor.left());
        EXPECT_EQ(name_of(c.row_in_its_place), name_before);
    }
}

// Closing the window while an entry waits ends the program with the row as it was.
TEST(SkillEditor, StopDuringAnEntryEndsTheProgramUnchanged) {
    for (float x : {200.0f, 350.0f}) {
        SCOPED_TRACE(x);
        RunningEditor editor;
        const std::vector<char> before = slot_bytes();
        editor.host().click(x, 150);
        ASSERT_FALSE(editor.host().ended());
        editor.host().queue_text("99");
        editor.host().request_stop();
        editor.host().run();
        EXPECT_TRUE(editor.host().ended());
        EXPECT_FALSE(editor.left());
        EXPECT_EQ(slot_bytes(), before);
    }
}

// The list over the sheet as the player sees it: both arrows, a checked and an awarded row,
// and a name under the pointer.
TEST(SkillEditor, LooksAsItsGoldenImage) {
    RunningEditor editor;
    skill(22).experience_check = 1;
    skill(23).bonus_count = 2;
    skill(23).value = 57;
    editor.scroll_to(20);
    editor.host().move(250, 16 * 13 + 4);
    EXPECT_TRUE(matches_golden(editor.host().last_frame(), "skill_editor_list"));
}

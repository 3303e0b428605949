// The operations every screen shares, run after a real start-up on the headless host: the two
// dialog screens, the sampled mouse and the wheel limits, picking list rows, the yes/no prompt,
// and the two styled line printers, checked on state and on the pixels of each text cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "support/golden.h"
#include "support/pixel_fixtures.h"
#include "support/started_program.h"

namespace {

constexpr uint32_t OPAQUE_BLACK = 0xFF000000u;

// The palette entry a colour map names: one hex digit per character, a blank for a cell that
// must stay as it was.
Colour mapped_colour(char digit) {
    return palette[digit <= '9' ? digit - '0' : digit - 'a' + 10];
}

// A map that prints every visible character of `text` in one palette entry.
std::string uniform(const std::string& text, char digit) {
    std::string map = text;
    for (char& c : map) c = c == ' ' ? ' ' : digit;
    return map;
}

// Whether text row `row` of `image`, from column 1 to the last, shows `text` with each
// character in the colour its map names over the picture `before`: glyph pixels in that colour,
// every other pixel as it was; the cells behind the text unchanged.
::testing::AssertionResult row_shows(ImageHandle image, const std::vector<uint32_t>& before,
                                     int32_t row, const std::string& text,
                                     const std::string& colours) {
    const int32_t width = rt_image_width(image);
    const std::vector<uint32_t>& shown = rt_image_pixels(image);
    for (int32_t column = 1; column <= width / 8; ++column) {
        const size_t k = static_cast<size_t>(column - 1);
        const char code = k < text.size() ? text[k] : ' ';
        const char colour = k < colours.size() ? colours[k] : ' ';
        const uint8_t* glyph = rt_font_glyph(static_cast<uint8_t>(code));
        for (int32_t dy = 0; dy < 16; ++dy) {
            for (int32_t dx = 0; dx < 8; ++dx) {
                const size_t i = static_cast<size_t>(16 * (row - 1) + dy) * width + 8 * k + dx;
                const bool lit = colour != ' ' && ((glyph[dy] >> (7 - dx)) & 1);
                const uint32_t expected = lit ? mapped_colour(colour) : before[i];
                if (shown[i] == expected) continue;
                char message[128];
                std::snprintf(message, sizeof message,
                              "column %d ('%c') pixel (%d, %d): 0x%08X, expected 0x%08X", column,
                              code, dx, dy, shown[i], expected);
                return ::testing::AssertionFailure() << message;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct Cursor {
    int32_t row = 0, column = 0;
    bool operator==(const Cursor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << "(" << c.row << ", " << c.column << ")";
}

Cursor cursor() { return {rt_cursor_row(), rt_cursor_column()}; }

// The sheet screen visible and drawn on, covered by the background picture, in print mode 2:
// wide enough for the main menu's command row.
void show_sheet_for_printing() {
    rt_screen(sheet_screen);
    rt_cls();
    rt_put_image(background_image);
    rt_set_print_mode(2);
}

struct Printed {
    std::vector<uint32_t> before;  // the screen before the printer ran
    Cursor after;                  // the cursor right after it
};

// Shows a screen, puts the cursor at the start of text row `row` in the caller's colour, runs
// the printer, and then prints an "x": the colour the printer left behind shows on that letter.
Printed print_on(StartedProgram& program, void (*show)(), const ImageHandle& screen, int32_t row,
                 Colour caller_colour, const std::function<void()>& printer) {
    Printed printed;
    program.run([&] {
        show();
        rt_color(caller_colour);
        rt_locate(row, 1);
        printed.before = rt_image_pixels(screen);
        printer();
        printed.after = cursor();
        rt_print_string("x", EndLine::no);
    });
    return printed;
}

MouseState pointer(float x, float y, bool left = false, bool right = false, int32_t wheel = 0) {
    MouseState state;
    state.x = x;
    state.y = y;
    state.left = left;
    state.right = right;
    state.wheel = wheel;
    return state;
}

void queue_states(HeadlessHost& host, const std::vector<MouseState>& states) {
    for (const MouseState& state : states) host.queue_mouse(state);
}

// The row get_clicked_row finds in a list of ten items from text row 3, between the column
// bounds, right after a poll that took the queued states; `screen_opens`: a new list or editor
// starts there, so it first ignores a button held from the screen before and presses made
// before it was shown.
int16_t clicked_row_after_a_poll(StartedProgram& program, int16_t x_min, int16_t x_max,
                                 bool screen_opens = false) {
    int16_t row = -1;
    program.run([&] {
        if (screen_opens) start_taking_clicks();
        int16_t scroll = 0;
        poll_mouse(0, 0, scroll);
        row = get_clicked_row(2, 10, x_min, x_max);
    });
    return row;
}

// One poll of a scripted run: the states queued before it and the row it must find.
struct ClickStep {
    const char* name;
    std::vector<MouseState> states;
    int16_t expected;
    bool screen_opens = false;
};

// The steps one after another on the dialog screen, the whole width a click zone.
void expect_rows_step_by_step(const std::vector<ClickStep>& steps) {
    StartedProgram program;
    program.run(show_dialog_screen);
    for (const ClickStep& step : steps) {
        SCOPED_TRACE(step.name);
        queue_states(program.host(), step.states);
        EXPECT_EQ(clicked_row_after_a_poll(program, 0, 320, step.screen_opens), step.expected);
    }
}

}  // namespace

// ---- the dialog screens ---------------------------------------------------------------------

// Whatever the screen showed and however it was left, it comes back visible, drawn on, in the
// window's size, all background picture, cursor home, print mode 2, the caller's colour kept.
TEST(DialogScreens, BecomeTheVisibleClearedBackgroundWithCursorHome) {
    const struct {
        const char* name;
        void (*show)();
        ImageHandle* screen;
        int32_t width, height;
    } cases[] = {
        {"dialog", show_dialog_screen, &dialog_screen, 320, 275},
        {"wide dialog", show_wide_dialog_screen, &wide_dialog_screen, 480, 400},
    };
    StartedProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cursor home;
        ImageHandle visible = RT_INVALID_IMAGE, target = RT_INVALID_IMAGE;
        std::vector<uint32_t> cleared;
        program.run([&] {
            const ImageHandle screen = *c.screen;
            rt_screen(screen);
            rt_set_print_mode(1);
            rt_color(palette[13]);
            rt_locate(6, 7);
            rt_print_string("left over", EndLine::no);
            rt_screen(sheet_screen);
            rt_set_dest(glyph_images[65]);
            c.show();
            visible = rt_visible_screen();
            target = rt_dest();
            home = cursor();
            cleared = rt_image_pixels(screen);
            rt_print_string("A", EndLine::no);
        });
        EXPECT_EQ(visible, *c.screen);
        EXPECT_EQ(target, *c.screen);
        EXPECT_EQ(home, (Cursor{1, 1}));
        int32_t width = 0, height = 0;
        rt_host_visible_size(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // The 800 x 688 picture stretched by nearest pixel over black.
        const int32_t picture_width = rt_image_width(background_image);
        const int32_t picture_height = rt_image_height(background_image);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const uint32_t source = rt_point(background_image, x * picture_width / c.width,
                                                 y * picture_height / c.height);
                ASSERT_EQ(cleared[static_cast<size_t>(y) * c.width + x],
                          reference_blend(source, OPAQUE_BLACK))
                    << x << "," << y;
            }
        // Only the letter's pixels change, in the colour the screen had before.
        EXPECT_TRUE(row_shows(*c.screen, cleared, 1, "A", "d"));
    }
}

// A dialog as the screens build it: a title in entry 14 and lines in entry 15 over the stretched
// background, and a chooser on the wide dialog screen with one row awarded and one hovered.
TEST(DialogScreens, LookAsTheirGoldenImages) {
    StartedProgram program;
    program.run([] {
        show_dialog_screen();
        rt_color(palette[14]);
        rt_print_string("Title in palette entry 14", EndLine::yes);
        rt_print_string("", EndLine::yes);
        rt_color(palette[15]);
        rt_print_string("First line in palette entry 15", EndLine::yes);
        rt_print_string("Second line, also entry 15", EndLine::yes);
    });
    EXPECT_TRUE(matches_golden(program.host().last_frame(), "dialog_screen_title_and_lines"));

    program.run([] {
        show_wide_dialog_screen();
        current_slot = 1;
        const struct {
            int16_t row;
            const char* name;
            int16_t value, bonus_count;
        } rows[] = {{80, "Composite Bow", 5, 0}, {81, "Climb", -3, 1}, {82, "Ride", 100, 0}};
        for (const auto& r : rows) {
            rt_str_assign(skills(r.row, 1).name, r.name);
            skills(r.row, 1).value = r.value;
            skills(r.row, 1).bonus_count = r.bonus_count;
        }
        rt_color(palette[14]);
        rt_print_string("Choose a skill", EndLine::yes);
        rt_print_string("", EndLine::yes);
        rt_color(palette[15]);
        print_skill_choice_line("1", 80, 0);
        print_skill_choice_line("2", 81, 0);
        print_skill_choice_line("3", 82, 1);
    });
    EXPECT_TRUE(matches_golden(program.host().last_frame(), "wide_dialog_screen_chooser"));
}

// ---- the mouse ------------------------------------------------------------------------------

// The wheel moves `scroll` one step per state, kept within 0..limit after every state; with no
// state at all nothing changes, not even a value outside the limits.
TEST(PollMouse, WheelStepsAreLimitedAfterEveryState) {
    const struct {
        const char* name;
        int16_t wheel_mode, limit, start;
        std::vector<int32_t> steps;  // -1 away from the user, 1 towards
        int16_t expected;
    } cases[] = {
        {"no state keeps an out-of-range value", 1, 5, 9, {}, 9},
        {"away from 0 stays 0", 1, 5, 0, {-1}, 0},
        {"three towards", 1, 5, 0, {1, 1, 1}, 3},
        {"eight towards stop at the limit", 1, 5, 0, {1, 1, 1, 1, 1, 1, 1, 1}, 5},
        {"away, away, towards from 0", 1, 5, 0, {-1, -1, 1}, 1},
        {"the top limit before a step back", 1, 5, 3, {1, 1, 1, -1}, 4},
        {"a state without a step", 1, 5, 2, {0}, 2},
        {"wheel mode 0 leaves scroll alone", 0, 5, 2, {1, 1, -1, -1, -1}, 2},
        {"a negative limit wins over 0", 1, -2, 3, {0}, -2},
    };
    StartedProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t step : c.steps)
            program.host().queue_mouse(pointer(50, 60, false, false, step));
        int16_t scroll = 0;
        program.run([&] {
            scroll = c.start;
            poll_mouse(c.wheel_mode, c.limit, scroll);
        });
        EXPECT_EQ(scroll, c.expected);
    }
}

// The newest state's position is kept, each coordinate rounded to the nearest integer with ties
// to even; with no state the old position stays.
TEST(PollMouse, KeepsTheNewestPositionRounded) {
    const struct {
        std::vector<MouseState> states;
        int16_t x, y;
    } cases[] = {
        {{pointer(10, 20), pointer(30.4f, 40.6f)}, 30, 41},
        {{pointer(12.5f, 13.5f)}, 12, 14},
        {{}, 12, 14},
        {{pointer(319, 274), pointer(0, 0)}, 0, 0},
    };
    StartedProgram program;
    program.run(show_dialog_screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        queue_states(program.host(), c.states);
        int16_t scroll = 0;
        program.run([&] { poll_mouse(0, 0, scroll); });
        EXPECT_EQ(mouse_x, c.x);
        EXPECT_EQ(mouse_y, c.y);
    }
}

// ---- picking a row --------------------------------------------------------------------------

// Item r of a list from text row 3 covers pixel rows 16(r + 1) to 16(r + 1) + 15; the pointer
// must be strictly between the column bounds and the left button down.
TEST(GetClickedRow, PicksTheRowUnderThePointerCellByCell) {
    constexpr int16_t X_MIN = 10, X_MAX = 300;
    const struct {
        float x, y;
        bool left, right;
        int16_t expected;
    } cases[] = {
        {100, 31, true, false, 0},   {100, 32, true, false, 1},   {100, 47, true, false, 1},
        {100, 48, true, false, 2},   {100, 176, true, false, 10}, {100, 191, true, false, 10},
        {100, 192, true, false, 0},  {100, 0, true, false, 0},    {10, 40, true, false, 0},
        {11, 40, true, false, 1},    {299, 40, true, false, 1},   {300, 40, true, false, 0},
        {100, 40, false, true, 0},   {100, 40, true, true, 1},    {100, 40, false, false, 0},
    };
    StartedProgram program;
    program.run(show_dialog_screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y << " left " << c.left
                                          << " right " << c.right);
        program.host().queue_mouse(pointer(c.x, c.y, c.left, c.right));
        EXPECT_EQ(clicked_row_after_a_poll(program, X_MIN, X_MAX), c.expected);
    }
}

// A press is never missed: a press and release between two polls are seen as the button down on
// one poll and up on the next. Otherwise the newest state's button counts, and a button still
// held is seen on every poll, wherever it has moved.
TEST(GetClickedRow, SeesEveryPressAndOtherwiseTheNewestState) {
    expect_rows_step_by_step({
        {"nothing pressed yet", {}, 0},
        {"press and release between polls", {pointer(100, 40, true), pointer(100, 72)}, 1},
        {"the release on the next poll", {}, 0},
        {"release and press between polls", {pointer(100, 40), pointer(100, 40, true)}, 1},
        {"held, no new state", {}, 1},
        {"held and moved to item 3", {pointer(100, 72, true)}, 3},
        {"released", {pointer(100, 72)}, 0},
    });
}

// A list or editor opened while the left button is still down takes no click from it, wherever
// it moves, until a poll has taken a state with the button released; the next press counts.
TEST(GetClickedRow, IgnoresAButtonHeldFromTheScreenBeforeUntilReleased) {
    constexpr bool OPENS = true;
    expect_rows_step_by_step({
        {"held on the screen before", {pointer(100, 40, true)}, 1},
        {"the next screen opens", {}, 0, OPENS},
        {"still held and moved to item 3", {pointer(100, 72, true)}, 0},
        {"released and pressed again between polls", {pointer(100, 72), pointer(100, 72, true)}, 3},
        {"another screen opens and the button is released", {pointer(100, 72)}, 0, OPENS},
        {"pressed there", {pointer(100, 40, true)}, 1},
        {"released", {pointer(100, 40)}, 0},
        {"a screen opens with the button up and is clicked once shown", {}, 0, OPENS},
        {"a quick click", {pointer(100, 56, true), pointer(100, 56)}, 2},
    });
}

// A list or editor takes no press made before its first frame was presented, however quick, and
// none of the states until that press is released; a press after that frame counts, however
// quick, also one whose release is queued with it.
TEST(GetClickedRow, IgnoresPressesMadeBeforeTheScreenWasShown) {
    constexpr bool OPENS = true;
    expect_rows_step_by_step({
        {"a double click's second press while the screen opens",
         {pointer(100, 40, true), pointer(100, 40), pointer(100, 56, true)}, 0, OPENS},
        {"still held and moved to item 3", {pointer(100, 72, true)}, 0},
        {"released", {pointer(100, 72)}, 0},
        {"a quick click once shown", {pointer(100, 72, true), pointer(100, 72)}, 3},
        {"its release", {}, 0},
        {"a quick click queued before the next screen opens",
         {pointer(100, 40, true), pointer(100, 40)}, 0, OPENS},
        {"its release", {}, 0},
        {"pressed and held once shown", {pointer(100, 40, true)}, 1},
    });
}

// ---- the yes/no prompt ----------------------------------------------------------------------

// Every key but Y and N (Enter, Escape, the arrows, other letters, digits) is taken and dropped;
// the answer comes back as a capital, stands behind the prompt, and ends the line; keys after
// it stay queued for the next reader.
TEST(AskYesNo, SwallowsOtherKeysAndEchoesTheCapital) {
    const std::string other_keys =
        std::string("\r\x1b") + std::string("\0H\0P\0K\0M", 8) + "axZ1 ";
    const struct {
        std::string answer;
        const char* expected;
    } cases[] = {{"y", "Y"}, {"n", "N"}, {"Y", "Y"}, {"N", "N"}};
    StartedProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<uint32_t> before;
        std::string answer;
        bool answered = false;
        Cursor after;
        program.run([&] {
            show_dialog_screen();
            rt_color(palette[15]);
            rt_locate(3, 1);
            before = rt_image_pixels(dialog_screen);
            answer = ask_yes_no("Are you sure? ");
            answered = true;
            after = cursor();
        });
        const size_t keys_left_before = program.keys_left().size();
        program.host().type(other_keys);
        EXPECT_FALSE(answered);
        EXPECT_FALSE(rt_host_input_pending());
        program.host().type(c.answer + "q");
        ASSERT_TRUE(answered);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(after, (Cursor{4, 1}));
        const std::string echoed = std::string("Are you sure? ") + c.expected;
        EXPECT_TRUE(row_shows(dialog_screen, before, 3, echoed, uniform(echoed, 'f')));
        EXPECT_EQ(std::vector<std::string>(program.keys_left().begin() + keys_left_before,
                                           program.keys_left().end()),
                  std::vector<std::string>{"q"});
    }
}

// ---- the styled printers --------------------------------------------------------------------

// Lower-case letters, "/" and ":" come out in the current colour, every other character in the
// highlight colour, after which the colour is the normal one: characters before the first
// highlighted one keep the caller's colour, blanks draw nothing, and the line is not ended.
TEST(PrintHotkeyText, CapitalsStandOutInTheHighlightColour) {
    const struct {
        std::string text;
        std::string colours;  // palette entries; caller's colour 10, normal 15, highlight 12
        char colour_after;
    } cases[] = {
        {"New/ Homeland/ Occupation/ Weapons/ Load/ Save/ Remove/ Quit: ",
         "cfff cffffffff cffffffffff cfffffff cffff cffff cffffff cffff ", 'f'},
        {"ab Cd1-:/#", "aa cfccffc", 'f'},
        {"quit", "aaaa", 'a'},
    };
    StartedProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Printed printed = print_on(program, show_sheet_for_printing, sheet_screen, 12,
                                         palette[10], [&] {
                                             print_hotkey_text(c.text, palette[15], palette[12]);
                                         });
        EXPECT_EQ(printed.after, (Cursor{12, static_cast<int32_t>(c.text.size()) + 1}));
        EXPECT_TRUE(row_shows(sheet_screen, printed.before, 12, c.text + "x",
                              c.colours + c.colour_after));
    }
}

// The line is label, "-> ", the 18 characters of the name, " (", the value with its sign blank,
// one blank and ")": white when awarded, entry 12 when hovered (over the award), otherwise the
// caller's colour; the line is ended and the colour left at entry 15.
TEST(PrintSkillChoiceLine, SpacesTheValueAndColoursByAwardAndHover) {
    const struct {
        const char* label;
        const char* name;
        int16_t value, bonus_count, hovered;
        char caller_colour;
        const char* line;
        char colour;
    } cases[] = {
        {"1", "Composite Bow", 5, 0, 0, 'a', "1-> Composite Bow      ( 5 )", 'a'},
        {"1", "Composite Bow", 5, 2, 0, 'a', "1-> Composite Bow      ( 5 )", 'f'},
        {"1", "Composite Bow", 5, 2, 1, 'a', "1-> Composite Bow      ( 5 )", 'c'},
        {"2", "Composite Bow", 5, 0, 1, 'a', "2-> Composite Bow      ( 5 )", 'c'},
        {"3", "Climb", -3, 1, 0, 'a', "3-> Climb              (-3 )", 'f'},
        {"12", "Ride", 100, 0, 0, 'e', "12-> Ride               ( 100 )", 'e'},
        {"4", "Ride", 0, 0, 2, 'e', "4-> Ride               ( 0 )", 'e'},
    };
    constexpr int16_t ROW = 80;
    StartedProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        current_slot = 1;
        rt_str_assign(skills(ROW, 1).name, c.name);
        skills(ROW, 1).value = c.value;
        skills(ROW, 1).bonus_count = c.bonus_count;
        const Printed printed = print_on(program, show_dialog_screen, dialog_screen, 5,
                                         mapped_colour(c.caller_colour), [&] {
                                             print_skill_choice_line(c.label, ROW, c.hovered);
                                         });
        EXPECT_EQ(printed.after, (Cursor{6, 1}));
        EXPECT_TRUE(row_shows(dialog_screen, printed.before, 5, c.line, uniform(c.line, c.colour)));
        EXPECT_TRUE(row_shows(dialog_screen, printed.before, 6, "x", "f"));
    }
    EXPECT_TRUE(program.host().dialogs().empty());
}

// A row outside the skills table is the platform's index error, answered and gone past.
TEST(PrintSkillChoiceLine, ARowOutsideTheTableIsError9) {
    StartedProgram program;
    program.run([] {
        show_dialog_screen();
        current_slot = 1;
        print_skill_choice_line("1", SKILL_COUNT + 1, 0);
    });
    ASSERT_FALSE(program.host().dialogs().empty());
    EXPECT_EQ(program.host().dialogs()[0].title, "Unhandled Error #9");
    EXPECT_FALSE(program.host().ended());
}

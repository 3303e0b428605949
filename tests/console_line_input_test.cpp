// Line entry: which keys each kind of target refuses, what Enter stores, the echo on the
// drawing target, stops, and presentation while a line is typed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/headless_host.h"
#include "console/rt.h"

using namespace std::string_literals;

namespace {

constexpr Colour YELLOW = 0xFFFCFC54u;
constexpr Colour BLUE = 0xFF0000A8u;

// Types `keys` into one entry on a fresh 320 x 275 screen and returns what `read` stored.
template <typename Read>
void run_entry(const std::string& keys, Read read) {
    HeadlessHost host([&] {
        rt_screen(rt_new_image(320, 275));
        rt_locate(5, 10);
        read();
    });
    host.type(keys);
    EXPECT_TRUE(host.ended()) << "the entry did not end on Enter";
}

int16_t enter_number(const std::string& keys) {
    int16_t value = 99;
    run_entry(keys, [&] { rt_input(value); });
    return value;
}

std::string enter_text(const std::string& keys, InputRule rule) {
    std::string text = "old";
    run_entry(keys, [&] { rt_input(text, rule); });
    return text;
}

// What printing `text` (and then the cursor mark, when asked) gives on a fresh image of the
// same size, in the same colours; the drawing target is left as it was.
std::vector<uint32_t> printed(const std::string& text, bool with_mark) {
    const ImageHandle target = rt_dest();
    const ImageHandle reference = rt_new_image(320, 275);
    rt_set_dest(reference);
    rt_color(YELLOW, BLUE);
    rt_locate(5, 10);
    rt_print_string(text, EndLine::no);
    if (with_mark) {
        rt_set_print_mode(2);
        rt_print_string("_", EndLine::no);
    }
    std::vector<uint32_t> pixels = rt_image_pixels(reference);
    rt_free_image(reference);
    rt_set_dest(target);
    return pixels;
}

}  // namespace

// A 16-bit entry takes digits after one leading "-" and refuses every key that would leave no
// valid prefix of a number in -32768..32767.
TEST(ConsoleLineInput, NumberEntryRefusesKeysThatLeaveNoValidNumber) {
    struct Case {
        std::string keys;
        int16_t stored;
    };
    const Case cases[] = {
        {"123\r", 123},
        {"32767\r", 32767},
        {"-32768\r", -32768},
        {"32768\r", 3276},
        {"-32769\r", -3276},
        {"99999\r", 9999},
        {"007\r", 7},
        {"1-2\r", 12},
        {"--5\r", -5},
        {"+5\r", 5},
        {"1 2,3.4e5\r", 12345},
        {"\r", 0},
        {"-\r", 0},
        {"12\b3\r", 13},
        {"\b\b7\r", 7},
        {"3276\b\b\b\b-32768\r", -32768},
        {"1\t2\x1b\r", 12},
        {"1\0H2\0P\r"s, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(enter_number(c.keys), c.stored) << c.keys;
}

// A text refuses a bare comma and control keys; a file stem also refuses "/", "\" and the
// double quote, which could not name a file inside the data folder.
TEST(ConsoleLineInput, TextEntryRefusesCommasAndFileStemsRefusePathCharacters) {
    struct Case {
        std::string keys;
        InputRule rule;
        std::string stored;
    };
    const Case cases[] = {
        {"Arnvald\r", InputRule::text, "Arnvald"},
        {"a,b\r", InputRule::text, "ab"},
        {"say \"hi\"/\\x\r", InputRule::text, "say \"hi\"/\\x"},
        {"a\tb\x1b\x7f\r", InputRule::text, "ab"},
        {"\xe9t\xe9\r", InputRule::text, "\xe9t\xe9"},
        {"ab\b\bc\r", InputRule::text, "c"},
        {"\r", InputRule::text, ""},
        {"a/b\\c\"d,e\r", InputRule::file_stem, "abcde"},
        {"Brisa Two\r", InputRule::file_stem, "Brisa Two"},
    };
    for (const Case& c : cases) EXPECT_EQ(enter_text(c.keys, c.rule), c.stored) << c.keys;
}

// A fixed field takes the line cut or padded with blanks; Enter alone leaves only blanks.
TEST(ConsoleLineInput, FixedFieldIsCutOrPadded) {
    struct Case {
        std::string keys;
        std::string stored;
    };
    const Case cases[] = {
        {"abcdefg\r", "abcde"},
        {"ab\r", "ab   "},
        {"\r", "     "},
        {"a,b\r", "ab   "},
    };
    for (const Case& c : cases) {
        char field[5];
        std::memset(field, 'z', sizeof field);
        run_entry(c.keys, [&] { rt_input(field); });
        EXPECT_EQ(rt_str_fixed_view(field), c.stored) << c.keys;
    }
}

// A line holds at most 255 bytes, and never more than the screen shows from the cursor on
// (one cell stays free for the cursor mark).
TEST(ConsoleLineInput, LineLengthIsBoundedByTheLimitAndTheScreen) {
    struct Case {
        int width, height, row, column;
        size_t stored_length;
    };
    const Case cases[] = {
        {800, 688, 1, 1, 255},
        {320, 275, 17, 35, 5},   // the last row, six cells to its end
        {320, 275, 16, 40, 0},   // the last view row's last cell holds only the mark
    };
    for (const Case& c : cases) {
        std::string text;
        HeadlessHost host([&] {
            rt_screen(rt_new_image(c.width, c.height));
            rt_locate(c.row, c.column);
            rt_input(text);
        });
        host.type(std::string(300, 'x') + "\r");
        ASSERT_TRUE(host.ended());
        EXPECT_EQ(text.size(), c.stored_length) << c.width << " x " << c.height << " at "
                                                << c.row << ", " << c.column;
    }
}

// The line is printed at the cursor with the target's colours and print mode, a steady
// underscore stands behind it while it is edited, and after Enter the mark is gone and the
// cursor starts the next line.
TEST(ConsoleLineInput, EchoShowsTheLineAndTheCursorMark) {
    ImageHandle screen = RT_INVALID_IMAGE;
    std::string text;
    HeadlessHost host([&] {
        screen = rt_new_image(320, 275);
        rt_screen(screen);
        rt_color(YELLOW, BLUE);
        rt_locate(5, 10);
        rt_input(text);
    });
    EXPECT_EQ(rt_image_pixels(screen), printed("", true)) << "the mark alone at the start";
    host.type("ab");
    EXPECT_EQ(rt_image_pixels(screen), printed("ab", true));
    host.type("c\b");
    EXPECT_EQ(rt_image_pixels(screen), printed("ab", true)) << "Backspace erases the cell";
    host.key("\r");
    ASSERT_TRUE(host.ended());
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(rt_image_pixels(screen), printed("ab", false));
    rt_set_dest(screen);
    EXPECT_EQ(rt_cursor_row(), 6);
    EXPECT_EQ(rt_cursor_column(), 1);
}

// A stop request while the line is typed returns at once and leaves the target unchanged.
TEST(ConsoleLineInput, StopDuringEntryLeavesTheTargetUnchanged) {
    int16_t value = 7;
    int32_t stop_seen = 0;
    HeadlessHost host([&] {
        rt_screen(rt_new_image(320, 275));
        rt_input(value);
        stop_seen = rt_stop_requested();
        rt_exit_program();
    });
    host.type("12");
    ASSERT_FALSE(host.ended());
    host.request_stop();
    host.run();
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(value, 7);
    EXPECT_EQ(stop_seen, RT_TRUE);
}

// While a line is typed the screen is presented automatically even under manual presentation;
// the caller's presentation mode comes back when the entry ends.
TEST(ConsoleLineInput, EntryPresentsAutomaticallyAndRestoresTheMode) {
    for (bool manual : {false, true}) {
        int32_t mode_after = 0;
        std::string text;
        HeadlessHost host([&] {
            rt_screen(rt_new_image(320, 275));
            if (manual) rt_display();
            rt_input(text);
            mode_after = rt_auto_display_is_on();
        });
        const int frames_before = host.frame_count();
        host.type("ab");
        EXPECT_GT(host.frame_count(), frames_before) << "manual " << manual;
        EXPECT_EQ(host.last_frame().pixels, rt_image_pixels(rt_visible_screen()))
            << "the last frame shows the typed line";
        host.key("\r");
        ASSERT_TRUE(host.ended());
        EXPECT_EQ(mode_after, manual ? RT_FALSE : RT_TRUE);
    }
}

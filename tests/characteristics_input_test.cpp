// The characteristics input, run from the main menu as the player runs it: one prompt per
// characteristic, values stored as typed, maxima set after the seventh, and the roster count.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "support/program_session.h"
#include "support/screen_cells.h"

namespace {

// What text row `row` shows in `colour`, trailing blanks removed.
std::string row_text(const Frame& frame, int row, Colour colour) {
    return rt_rtrim(text_at(read_screen_text(frame, {colour}), row, 1, frame.width / 8));
}

// `length` cells of text row `row` from `column` on, as shown in `colour`.
std::string cells_at(const Frame& frame, int row, int column, size_t length, Colour colour) {
    return text_at(read_screen_text(frame, {colour}), row, column, static_cast<int>(length));
}

// A dialog screen that no other dialog has used yet prints in a new image's opaque white.
constexpr Colour NEW_SCREEN_WHITE = 0xFFFFFFFFu;

struct Prompt {
    CharacteristicIndex row;
    const char* text;  // all 29 characters, blanks included
    const char* typed;
};

// The worked example, with the prompt that asks for each value.
constexpr Prompt WORKED_EXAMPLE[] = {
    {STR, "Roll 3D6   for Strength    ? ", "14"}, {CON, "Roll 3D6   for Constitution? ", "12"},
    {SIZ, "Roll 2D6+6 for Size        ? ", "15"}, {INT, "Roll 2D6+6 for Intelligence? ", "16"},
    {POW, "Roll 3D6   for Power       ? ", "9"},  {DEX, "Roll 3D6   for Dexterity   ? ", "17"},
    {CHA, "Roll 3D6   for Charisma    ? ", "8"},
};

void enter_values(HeadlessHost& host, const std::vector<std::string>& typed) {
    host.key("c");
    for (const std::string& value : typed) type_line(host, value);
}

std::array<int16_t, 7> values_of(int16_t slot) {
    std::array<int16_t, 7> values{};
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) values[r - 1] = characteristics(r, slot).value;
    return values;
}

std::array<int16_t, 7> maxima_of(int16_t slot) {
    std::array<int16_t, 7> maxima{};
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) maxima[r - 1] = characteristics(r, slot).maximum;
    return maxima;
}

}  // namespace

// Each screen shows the title and its own prompt; what is typed appears from column 30 on.
TEST(CharacteristicsInput, AsksInOrderWithTheTypingAtColumnThirty) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    host.key("c");
    for (const Prompt& prompt : WORKED_EXAMPLE) {
        SCOPED_TRACE(prompt.text);
        const Frame& frame = host.last_frame();
        ASSERT_EQ(frame.width, 320);
        EXPECT_EQ(row_text(frame, 1, NEW_SCREEN_WHITE), "        INPUT CHARACTERISTICS");
        EXPECT_EQ(row_text(frame, 8, NEW_SCREEN_WHITE), std::string(prompt.text) + "_");
        host.type(prompt.typed);
        const std::string typed = prompt.typed;
        EXPECT_EQ(cells_at(host.last_frame(), 8, 30, typed.size() + 1, NEW_SCREEN_WHITE), typed + "_");
        EXPECT_EQ(has_characteristics(1), 0) << "the slot counts as a character only at the end";
        host.type("\r");
    }
    EXPECT_EQ(values_of(1), (std::array<int16_t, 7>{14, 12, 15, 16, 9, 17, 8}));
    EXPECT_EQ(has_characteristics(1), 1);
    EXPECT_EQ(roster_count, 1);
    EXPECT_EQ(current_slot, 1);
    EXPECT_EQ(host.last_frame().width, 800) << "the main menu shows the sheet again";
}

// STR, CON, POW and CHA always get 21; SIZ and INT their own value; DEX one and a half times its
// value, rounded up, at most 21.
TEST(CharacteristicsInput, SetsTheMaximaAfterTheSeventhValue) {
    struct Case {
        std::vector<std::string> typed;
        std::array<int16_t, 7> maxima;
    };
    const Case cases[] = {
        {{"14", "12", "14", "13", "9", "13", "8"}, {21, 21, 14, 13, 21, 20, 21}},
        {{"10", "10", "0", "16", "10", "14", "10"}, {21, 21, 0, 16, 21, 21, 21}},
        {{"10", "10", "15", "8", "10", "15", "10"}, {21, 21, 15, 8, 21, 21, 21}},
        {{"10", "10", "18", "18", "10", "2", "10"}, {21, 21, 18, 18, 21, 3, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        ProgramSession session;
        enter_values(session.host, c.typed);
        EXPECT_EQ(maxima_of(1), c.maxima);
    }
}

// Nothing typed is checked: Enter alone is 0, and negative or too large values stay as typed.
TEST(CharacteristicsInput, StoresEveryValueAsTyped) {
    ProgramSession session;
    enter_values(session.host, {"25", "", "-3", "32767", "0", "-32768", "7"});
    EXPECT_EQ(values_of(1), (std::array<int16_t, 7>{25, 0, -3, 32767, 0, -32768, 7}));
    EXPECT_EQ(roster_count, 1);
}

// A value above its maximum is shown in light red (palette entry 12), one at or below it in
// yellow (entry 14): STR 25 against 21, CON 21 against 21.
TEST(CharacteristicsInput, TheSheetShowsAValueAboveItsMaximumInLightRed) {
    ProgramSession session;
    enter_values(session.host, {"25", "21", "15", "16", "9", "17", "8"});
    const Frame& sheet = session.host.last_frame();
    EXPECT_EQ(cells_at(sheet, 1, 6, 2, palette[12]), "25");
    EXPECT_EQ(cells_at(sheet, 1, 6, 2, palette[14]), "  ");
    EXPECT_EQ(cells_at(sheet, 2, 6, 2, palette[14]), "21");
    EXPECT_EQ(cells_at(sheet, 2, 6, 2, palette[12]), "  ");
}

// Closing the window in the middle ends the program there: no further screen, nothing counted.
TEST(CharacteristicsInput, ClosingTheWindowWhileTypingEndsTheProgram) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    host.key("c");
    type_line(host, "14");
    host.type("1");
    const int frames_before = host.frame_count();
    host.request_stop();
    host.run();
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(roster_count, 0);
    EXPECT_EQ(has_characteristics(1), 0);
    EXPECT_EQ(int{characteristics(CON, 1).value}, 0) << "the entry that was cut short stores nothing";
    EXPECT_LE(host.frame_count(), frames_before + 1);
}

// A loaded character without characteristics is already in the roster: entering them must not
// count it a second time (the roster list would show an entry that holds nothing).
TEST(CharacteristicsInput, ALoadedCharacterIsNotCountedAgain) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    host.key("s");
    type_line(host, "Bare");
    ASSERT_EQ(roster_count, 0) << "saving the blank slot does not make it a character";
    enter_values(host, {"10", "10", "10", "10", "10", "10", "10"});
    ASSERT_EQ(roster_count, 1);
    host.key("l");
    type_line(host, "Bare");
    ASSERT_EQ(roster_count, 2);
    ASSERT_EQ(current_slot, 2);
    ASSERT_EQ(has_characteristics(2), 0);
    enter_values(host, {"11", "11", "11", "11", "11", "11", "11"});
    EXPECT_EQ(roster_count, 2);
    EXPECT_EQ(current_slot, 2);
    EXPECT_EQ(has_characteristics(2), 1);
    EXPECT_EQ(values_of(2), (std::array<int16_t, 7>{11, 11, 11, 11, 11, 11, 11}));
}

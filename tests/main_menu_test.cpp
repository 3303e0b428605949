// The main menu as the player drives it: keys in either case, the click that beats a key, the
// menu row, new characters and roster growth, scrolling the roster list by keys and wheel, and
// the orderly end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/state.h"
#include "support/creation_run.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/session_roster.h"
#include "support/slot_bytes.h"

using namespace std::string_literals;

namespace {

const std::string UP = "\0H"s;
const std::string DOWN = "\0P"s;

std::string repeated(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

// Any key without a command: the main menu only redraws the sheet.
void redraw(HeadlessHost& host) { host.key("X"); }

void type_characteristics(HeadlessHost& host) {
    for (int i = 0; i < CHARACTERISTIC_COUNT; ++i) type_line(host, "10");
}

bool data_folder_is_empty(const ProgramSession& session) {
    return std::filesystem::is_empty(session.folder.path() + "/data");
}

// A full roster put straight into the state: fifteen characters for the list, every table sized
// for 32767 characters, and the last one a named character, current. The slots in between hold
// zeros; nothing on the way reads them.
void fill_roster_to_the_limit() {
    place_characters(ROSTER_LIST_ROWS);
    resize_slot_tables(ROSTER_LIMIT);
    init_character_slot(ROSTER_LIMIT);
    rt_str_assign(character_name(ROSTER_LIMIT).text, "The last");
    has_characteristics(ROSTER_LIMIT) = 1;
    compute_derived_attributes(ROSTER_LIMIT);
    compute_category_modifiers(ROSTER_LIMIT);
    roster_count = ROSTER_LIMIT;
    current_slot = ROSTER_LIMIT;
}

}  // namespace

// The row names the commands that fit the current character, their capitals in entry 12; a
// progress flag other than 0 counts as 1 and is stored as 1.
TEST(MainMenu, MenuRowFollowsTheCurrentCharacter) {
    struct Case {
        int16_t flag;
        const char* row;
        const char* capitals;
        int16_t flag_after;
    };
    const Case cases[] = {
        {0, "Characteristics/ Load/ Quit: ", "C                L     Q", 0},
        {1, "New/ Homeland/ Occupation/ Weapons/ Load/ Save/ Remove/ Quit: ",
         "N    H         O           W        L     S     R       Q", 1},
        {2, "New/ Homeland/ Occupation/ Weapons/ Load/ Save/ Remove/ Quit: ",
         "N    H         O           W        L     S     R       Q", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        ProgramSession session;
        has_characteristics(1) = c.flag;
        redraw(session.host);
        const auto both = read_screen_text(session.host.last_frame(), {palette[15], palette[12]});
        const auto highlighted = read_screen_text(session.host.last_frame(), {palette[12]});
        const std::string row = c.row;
        const std::string capitals = c.capitals;
        EXPECT_EQ(text_at(both, 40, 1, static_cast<int>(row.size()) + 1), row + " ");
        EXPECT_EQ(text_at(highlighted, 40, 1, static_cast<int>(capitals.size())), capitals);
        EXPECT_EQ(has_characteristics(1), c.flag_after);
    }
}

// "c" acts as "C": the characteristics input opens for the blank slot 1 and, filled in, makes
// it the first character.
TEST(MainMenu, LetterKeysActInEitherCase) {
    for (const char* key : {"c", "C"}) {
        SCOPED_TRACE(key);
        ProgramSession session;
        session.host.key(key);
        EXPECT_EQ(rt_visible_screen(), dialog_screen);
        type_characteristics(session.host);
        EXPECT_EQ(has_characteristics(1), 1);
        EXPECT_EQ(roster_count, 1);
        EXPECT_EQ(rt_visible_screen(), sheet_screen);
    }
}

// Q ends the program at once with status 0: no question, nothing saved, characters or not.
TEST(MainMenu, QuitEndsAtOnceWithoutAskingOrSaving) {
    for (const char* key : {"q", "Q"}) {
        SCOPED_TRACE(key);
        ProgramSession session;
        place_characters(2);
        session.host.key(key);
        EXPECT_TRUE(session.host.ended());
        EXPECT_EQ(session.host.exit_status(), 0);
        EXPECT_TRUE(session.host.dialogs().empty());
        EXPECT_TRUE(data_folder_is_empty(session));
    }
}

// A key and a left press arriving together: the click runs and the key is dropped, never run
// later. The button stays down, so the pass that takes the key also sees the button.
TEST(MainMenu, ClickSeenWithAKeyWinsAndTheKeyIsDropped) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    place_characters(3);
    host.queue_key("Q");
    host.queue_mouse(MouseState{700, 303, true, false, false, 0});
    host.run();
    EXPECT_EQ(current_slot, 2) << "the roster click on entry 2 ran";
    host.release();
    host.run_for(1);
    EXPECT_FALSE(host.ended()) << "the dropped Q must not end the program";
    EXPECT_EQ(current_slot, 2);
}

// A click shorter than a pass, its press and release both arriving between two polls, is taken
// as a click all the same, once.
TEST(MainMenu, ClickBetweenTwoPollsIsTaken) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    place_characters(3);
    host.queue_mouse(MouseState{700, 303, true, false, false, 0});
    host.queue_mouse(MouseState{700, 303, false, false, false, 0});
    host.run();
    EXPECT_EQ(current_slot, 2) << "the roster click on entry 2 ran";
    host.run_for(0.1);
    EXPECT_EQ(rt_mouse_button(1), RT_FALSE) << "the next pass saw the release";
}

// A button held down through a command was pressed on another screen: the sheet shown after
// the command takes it no more, however long it stays down; a fresh press runs the word again.
TEST(MainMenu, AButtonHeldThroughItsCommandIsNotTakenAgain) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    host.move(150, 630);  // the Load word of the short menu row
    host.press();
    EXPECT_EQ(text_at(read_screen_text(image_frame(dialog_screen), {palette[14]}), 1, 13, 14),
              "LOAD CHARACTER");
    EXPECT_EQ(roster_count, 1) << "the load takes the next slot while it asks";
    type_line(host, "Nobody");
    host.run_for(4);  // the message stays three seconds; the failed load gives the slot back
    EXPECT_EQ(rt_visible_screen(), sheet_screen);
    EXPECT_EQ(roster_count, 0);
    host.release();
    host.run_for(1);
    EXPECT_EQ(rt_visible_screen(), sheet_screen);
    host.press();
    EXPECT_EQ(rt_visible_screen(), dialog_screen) << "a fresh press on the sheet runs Load again";
    EXPECT_EQ(roster_count, 1);
    host.release();
    type_line(host, "Nobody");
    host.run_for(4);
    EXPECT_EQ(rt_visible_screen(), sheet_screen);
    EXPECT_EQ(roster_count, 0);
    EXPECT_EQ(current_slot, 1);
}

// A click made while a question or message stood on the screen was made there, not on the
// sheet: after the answer the sheet does not carry it out (here it would have fallen on the name
// field and opened PC NAME). A click on the sheet once it is back still counts.
TEST(MainMenu, AClickMadeOnAQuestionIsNotCarriedOutOnTheSheet) {
    struct Case {
        const char* what;
        std::function<void(HeadlessHost&)> ask;  // leaves a question or message on the screen
        const char* answer;
    };
    const auto new_character = [](HeadlessHost& host) {
        host.key("n");
        type_characteristics(host);
    };
    const auto save_as_arn = [](HeadlessHost& host) {
        host.key("s");
        type_line(host, "Arn");
    };
    // Arn's files are there, from a character removed since: saving another Arn asks.
    const auto ask_to_replace = [&](HeadlessHost& host) {
        new_character(host);
        save_as_arn(host);
        host.key("r");
        host.key("y");
        new_character(host);
        save_as_arn(host);
    };
    const Case cases[] = {
        {"removal question", [&](HeadlessHost& host) { new_character(host); host.key("r"); }, "n"},
        {"Replace question", ask_to_replace, "n"},
        {"Not saved.",
         [&](HeadlessHost& host) {
             ask_to_replace(host);
             host.key("n");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        c.ask(host);
        ASSERT_EQ(rt_visible_screen(), dialog_screen);
        host.click(40, 120);  // the sheet's name field
        if (*c.answer != 0) host.key(c.answer);
        host.run_for(4);
        EXPECT_EQ(rt_visible_screen(), sheet_screen) << "no name entry opened";
        host.click(40, 120);
        EXPECT_EQ(rt_visible_screen(), dialog_screen) << "a click on the sheet opens the name entry";
    }
}

// Keys without a command, and C on a character that has its characteristics, change nothing:
// the sheet is drawn again exactly as it was.
TEST(MainMenu, KeysWithoutACommandOnlyRedrawTheSheet) {
    for (const std::string& key : {"C"s, "c"s, "X"s, "\x1b"s, "\r"s, "\0K"s}) {
        SCOPED_TRACE(testing::PrintToString(key));
        ProgramSession session;
        place_characters(1);
        redraw(session.host);
        const Frame before = session.host.last_frame();
        session.host.key(key);
        EXPECT_EQ(rt_visible_screen(), sheet_screen);
        EXPECT_EQ(roster_count, 1);
        EXPECT_EQ(current_slot, 1);
        EXPECT_EQ(rt_ubound(has_characteristics, 1), INITIAL_SLOT_COUNT);
        EXPECT_TRUE(session.host.last_frame().pixels == before.pixels);
        EXPECT_FALSE(session.host.ended());
    }
}

// N (key or the menu row's New) takes the slot after the last character; from ten characters
// on the tables grow by exactly that slot first. What an earlier occupant left there is gone.
TEST(MainMenu, NewCharacterTakesTheSlotAfterTheLast) {
    struct Case {
        int16_t characters;
        bool by_click;
        int16_t slot;
        int32_t last_table_slot;
    };
    const Case cases[] = {
        {9, false, 10, 10}, {9, true, 10, 10}, {10, false, 11, 11}, {10, true, 11, 11},
        {11, false, 12, 12}, {0, false, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters << (c.by_click ? " by click" : " by key"));
        ProgramSession session;
        place_characters(c.characters);
        if (c.slot <= INITIAL_SLOT_COUNT) rt_str_assign(character_name(c.slot).text, "Old occupant");
        if (c.by_click)
            session.host.click(10, 630);
        else
            session.host.key("n");
        EXPECT_EQ(current_slot, c.slot);
        EXPECT_EQ(rt_ubound(has_characteristics, 1), c.last_table_slot);
        EXPECT_EQ(rt_ubound(skills, 2), c.last_table_slot);
        EXPECT_EQ(rt_visible_screen(), dialog_screen);
        type_characteristics(session.host);
        EXPECT_EQ(roster_count, c.characters + 1);
        EXPECT_EQ(has_characteristics(c.slot), 1);
        EXPECT_EQ(rt_str_fixed_view(character_name(c.slot).text), "Click/Name     ");
    }
}

// The roster holds at most 32767 characters. There N (key or the New word) and L change
// nothing: the roster-full message shows on the dialog screen for three seconds or until a key,
// then the sheet is back with the same last character.
TEST(MainMenu, AFullRosterTakesNoFurtherCharacter) {
    using Action = std::function<void(HeadlessHost&)>;
    const Action three_seconds = [](HeadlessHost& host) { host.run_for(3.5); };
    const Action a_key = [](HeadlessHost& host) { redraw(host); };
    struct Case {
        const char* name;
        Action command, end_message;
    };
    const Case cases[] = {
        {"N, three seconds", [](HeadlessHost& host) { host.key("n"); }, three_seconds},
        {"N, a key", [](HeadlessHost& host) { host.key("N"); }, a_key},
        // The button is let go while the message shows.
        {"the New word",
         [](HeadlessHost& host) {
             host.move(10, 630);
             host.press();
         },
         [](HeadlessHost& host) {
             host.release();
             host.run_for(3.5);
         }},
        {"L, three seconds", [](HeadlessHost& host) { host.key("l"); }, three_seconds},
        {"L, a key", [](HeadlessHost& host) { host.key("L"); }, a_key},
    };
    ProgramSession session;
    fill_roster_to_the_limit();
    redraw(session.host);
    const std::string last = slot_bytes(ROSTER_LIMIT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.command(session.host);
        ASSERT_EQ(rt_visible_screen(), dialog_screen);
        const auto lines = read_screen_text(image_frame(dialog_screen), {palette[15]});
        EXPECT_EQ(text_at(lines, 12, 2, 38), "The roster is full (32767 characters).");
        c.end_message(session.host);
        EXPECT_EQ(rt_visible_screen(), sheet_screen);
        EXPECT_EQ(roster_count, ROSTER_LIMIT);
        EXPECT_EQ(current_slot, ROSTER_LIMIT);
        EXPECT_TRUE(slot_bytes(ROSTER_LIMIT) == last) << "the last character changed";
        EXPECT_EQ(rt_ubound(skills, 2), ROSTER_LIMIT);
    }
    EXPECT_TRUE(session.host.dialogs().empty());
    EXPECT_FALSE(session.host.ended());
}

// The occupation list reads no keys: Escape and Q typed there while it waits are dropped when
// the occupation is clicked, and never reach the main menu as its Q.
TEST(MainMenu, KeysTypedAtAListNeverQuitAfterIt) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    place_characters(1);
    host.key("o");
    host.type("\x1bq");
    host.click(150, middle_of_text_row(10));  // Healer, item 8: no further screens
    host.run_for(1);
    EXPECT_FALSE(host.ended());
    EXPECT_EQ(rt_visible_screen(), sheet_screen);
    EXPECT_EQ(rt_str_fixed_view(occupation_name(1).text), "Healer         ");
}

// Keys typed ahead at the main menu before a list appeared are meant for the screen after it:
// O and N typed together open the occupation list and, once it is chosen, a new character. A
// key typed at the list itself is still dropped.
TEST(MainMenu, KeysTypedBeforeAListStayForTheScreenAfterIt) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    place_characters(1);
    host.type("on");
    EXPECT_EQ(rt_visible_screen(), wide_dialog_screen) << "the occupation list waits";
    host.type("q");
    host.click(150, middle_of_text_row(10));  // Healer, item 8: no further screens
    host.run_for(1);
    EXPECT_EQ(rt_str_fixed_view(occupation_name(1).text), "Healer         ");
    EXPECT_FALSE(host.ended()) << "the q typed at the list is dropped";
    EXPECT_EQ(current_slot, 2) << "the n typed before the list made a new character";
    EXPECT_EQ(rt_visible_screen(), dialog_screen) << "its characteristics are asked";
}

// A list or editor opened by a click or a key takes no press made before it was shown: the
// second press of a double click on a box of the skill block falls in the main menu's pause,
// and a press that comes right behind the O key falls before the list's first frame. A quick
// click once the screen is shown counts.
TEST(MainMenu, AScreenTakesNoPressMadeBeforeItWasShown) {
    const float BOX_X = 130, BOX_Y = 150;                      // skill row 1's experience box
    const float HEALER_X = 150, HEALER_Y = middle_of_text_row(10);  // item 8 of the occupations
    const struct {
        const char* what;
        std::function<void(HeadlessHost&)> open_with_early_press;
        float x, y;
        std::function<bool()> acted;
    } cases[] = {
        {"double click on a box of the skill block",
         [&](HeadlessHost& host) {
             host.queue_mouse(MouseState{BOX_X, BOX_Y, true, false, false, 0});
             host.queue_mouse(MouseState{BOX_X, BOX_Y, false, false, false, 0}, 0.05);
             host.queue_mouse(MouseState{BOX_X, BOX_Y, true, false, false, 0}, 0.05);
             host.queue_mouse(MouseState{BOX_X, BOX_Y, false, false, false, 0}, 0.05);
         },
         BOX_X, BOX_Y, [] { return skills(1, 1).experience_check == 1; }},
        {"O with a click right behind it",
         [&](HeadlessHost& host) {
             host.queue_key("o");
             host.queue_mouse(MouseState{HEALER_X, HEALER_Y, true, false, false, 0}, 0.001);
             host.queue_mouse(MouseState{HEALER_X, HEALER_Y, false, false, false, 0}, 0.05);
         },
         HEALER_X, HEALER_Y,
         [] { return rt_str_fixed_view(occupation_name(1).text) == "Healer         "; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        place_characters(1);
        redraw(host);
        c.open_with_early_press(host);
        host.run();
        EXPECT_FALSE(c.acted()) << "the press made before the screen was shown";
        host.click(c.x, c.y);
        EXPECT_TRUE(c.acted()) << "a quick click once it is shown";
    }
}

// A failing save asks the error dialog each time, reached by a click as by the S key: with no
// data folder, the S key's failure is asked, and so is the failed save of the next character,
// chosen in the roster and saved by the menu row's Save, and that save clicked again.
TEST(MainMenu, AFailingSaveReachedByAClickIsAskedEachTime) {
    ProgramSession session({}, false);
    HeadlessHost& host = session.host;
    place_characters(2);
    redraw(host);
    host.key("s");
    host.run_for(4);  // past the failure line
    ASSERT_EQ(host.dialogs().size(), 1u);
    host.click(700, 303);  // roster entry 2
    ASSERT_EQ(current_slot, 2);
    const float SAVE_X = 350, MENU_ROW_Y = 630;
    host.click(SAVE_X, MENU_ROW_Y);
    host.run_for(4);
    EXPECT_EQ(host.dialogs().size(), 2u);
    host.click(SAVE_X, MENU_ROW_Y);
    host.run_for(4);
    EXPECT_EQ(host.dialogs().size(), 3u);
    for (const HeadlessHost::Dialog& dialog : host.dialogs())
        EXPECT_EQ(dialog.title.rfind("Unhandled Error #", 0), 0u) << dialog.title;
}

// No at the error dialog ends the program: an N typed together with the key that raised it
// answers nothing, nor does it make a new character once Yes has answered. Ctrl+L with a missing
// batch name, Enter and N; S and N on a named character without a data folder.
TEST(MainMenu, AKeyTypedBeforeTheErrorDialogIsDropped) {
    const struct {
        const char* what;
        bool with_data;
        const char* typed;
        const char* together;
    } cases[] = {
        {"a missing batch file", true, "\x0c" "absent", "\rn"},
        {"a save without a data folder", false, "", "sn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session({}, c.with_data);
        HeadlessHost& host = session.host;
        place_characters(1);
        current_slot = 1;
        redraw(host);
        host.type(c.typed);
        for (const char* key = c.together; *key != '\0'; ++key) host.queue_key(std::string(1, *key));
        host.run_for(4);  // past the failed save's message
        EXPECT_EQ(host.dialogs().size(), 1u);
        EXPECT_FALSE(host.ended());
        EXPECT_EQ(current_slot, 1) << "no new character";
        EXPECT_EQ(rt_visible_screen(), sheet_screen);
    }
}

// Up and Down move the roster list one entry, within 0..roster_count - 15.
TEST(MainMenu, UpAndDownScrollWithinTheRoster) {
    struct Case {
        int16_t characters;
        std::string keys;
        int16_t scroll;
    };
    const Case cases[] = {
        {3, repeated(DOWN, 2), 0},
        {15, repeated(DOWN, 3), 0},
        {16, repeated(DOWN, 3), 1},
        {20, repeated(DOWN, 7), 5},
        {20, repeated(DOWN, 7) + repeated(UP, 2), 3},
        {20, repeated(DOWN, 7) + repeated(UP, 7), 0},
        {20, repeated(UP, 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters << " characters, " << c.keys.size() / 2
                                        << " keys");
        ProgramSession session;
        place_characters(c.characters);
        session.host.type(c.keys);
        EXPECT_EQ(roster_scroll, c.scroll);
    }
}

// The wheel scrolls the roster list one entry a step, only while it holds more than 15.
TEST(MainMenu, WheelScrollsOnlyARosterOfMoreThanFifteen) {
    struct Case {
        int16_t characters;
        std::vector<int> wheel;
        int16_t scroll;
    };
    const Case cases[] = {
        {15, {3}, 0}, {16, {3}, 1}, {20, {10}, 5}, {20, {10, -2}, 3}, {20, {-3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        ProgramSession session;
        place_characters(c.characters);
        for (int steps : c.wheel) session.host.wheel(steps);
        EXPECT_EQ(roster_scroll, c.scroll);
    }
}

// When the roster shrinks under a scrolled list (a removal, a shorter batch), the next pass of
// the main menu, after a key or a click, brings the scroll back into 0..roster_count - 15.
TEST(MainMenu, ScrollComesBackIntoRangeWhenTheRosterShrinks) {
    struct Case {
        int16_t characters_left;
        bool by_click;
        int16_t scroll;
        const char* last_entry;
    };
    const Case cases[] = {
        {17, false, 2, "PC 17"}, {17, true, 2, "PC 17"}, {12, false, 0, "PC 12"},
        {12, true, 0, "PC 12"}, {20, false, 5, "PC 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters_left << (c.by_click ? " click" : " key"));
        ProgramSession session;
        place_characters(20);
        session.host.type(repeated(DOWN, 5));
        ASSERT_EQ(roster_scroll, 5);
        roster_count = c.characters_left;
        if (c.by_click)
            session.host.click(700, 100);  // the right panel above the list: no command
        else
            redraw(session.host);
        EXPECT_EQ(roster_scroll, c.scroll);
        const int shown = c.characters_left < ROSTER_LIST_ROWS ? c.characters_left : ROSTER_LIST_ROWS;
        const auto lines = read_screen_text(session.host.last_frame(), {palette[7], palette[14]});
        EXPECT_EQ(rt_rtrim(text_at(lines, 18 + shown, 82, 15)), c.last_entry);
        EXPECT_EQ(rt_rtrim(text_at(lines, 19 + shown, 82, 15)), "");
    }
}

// H and O open the homeland and occupation lists, W the weapons step (its editor), R asks before removing the current
// character, Ctrl+S and Ctrl+L open the batch screens.
TEST(MainMenu, RemovalAndBatchKeysOpenTheirScreens) {
    struct Case {
        std::string key;
        const char* title;
    };
    const Case cases[] = {{"h", "Roll D10 or Choose Homeland"},
                          {"O", "Roll D20 or choose Occupation"},
                          {"w", "exp Weapon"},
                          {"r", "WARNING!"},
                          {"R", "WARNING!"},
                          {"\x13", "BATCH SAVE"},
                          {"\x0c", "BATCH LOAD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ProgramSession session;
        place_characters(1);
        session.host.key(c.key);
        EXPECT_TRUE(frame_shows_text(session.host.last_frame(), c.title,
                                     {palette[3], palette[14], palette[15], 0xFFFFFFFFu}));
    }
}

// Runs the program a millisecond at a time until the frame it handed over last shows `screen`,
// told from the screen before by its size.
void run_until_handed_over(HeadlessHost& host, ImageHandle screen) {
    for (int step = 0; step < 1000; ++step) {
        host.run_for(0.001);
        const Frame& frame = host.last_frame();
        if (frame.width == rt_image_width(screen) && frame.height == rt_image_height(screen)) return;
    }
    FAIL() << "the screen was never handed over";
}

// A display shows a frame some milliseconds after the program hands it over. A key or click made
// in between was made before the player could see the screen it would answer: it is dropped
// where input typed ahead is, and the same input made once the screen is shown acts.
TEST(MainMenu, InputMadeBeforeTheDisplayShowsItsScreenIsDropped) {
    constexpr double LATENCY = 0.03;  // from handing a frame over to its being shown
    const float NAME_X = 40, NAME_Y = 120;  // the sheet's name field
    const float SECOND_ROW_X = 150, SECOND_ROW_Y = middle_of_text_row(4);
    const auto key = [](const char* k) { return [k](HeadlessHost& host) { host.queue_key(k); }; };
    const auto click_at = [](float x, float y) {
        return [x, y](HeadlessHost& host) {
            host.queue_mouse(MouseState{x, y, true, false, false, 0});
            host.queue_mouse(MouseState{x, y, false, false, false, 0}, HeadlessHost::CLICK_HOLD);
        };
    };
    const auto new_arn = [&](HeadlessHost& host) {
        host.key("n");
        type_characteristics(host);
        host.click(NAME_X, NAME_Y);
        type_line(host, "Arn");
    };
    // Arn's files are there, from a character removed since: S on another Arn asks.
    const auto named_arn_over_a_removed_arn = [&](HeadlessHost& host) {
        new_arn(host);
        host.key("s");
        host.key("r");
        host.key("y");
        new_arn(host);
    };
    const struct {
        const char* what;
        std::function<void(HeadlessHost&)> set_up;
        const char* opening_key;
        ImageHandle& screen;                        // what the opening key shows
        std::function<void(HeadlessHost&)> input;  // made as soon as it is handed over
        std::function<bool()> acted;
    } cases[] = {
        {"Y at the Replace question", named_arn_over_a_removed_arn, "s", dialog_screen, key("y"),
         [] { return owns_files(roster_count) == 1; }},
        {"Y at the removal question", [](HeadlessHost&) { place_characters(2); }, "r",
         dialog_screen, key("y"), [] { return roster_count == 1; }},
        {"a click on the homeland chooser's second row",
         [&](HeadlessHost& host) {
             host.key("n");
             type_characteristics(host);
             host.move(SECOND_ROW_X, SECOND_ROW_Y);
         },
         "h", dialog_screen, click_at(SECOND_ROW_X, SECOND_ROW_Y),
         [] { return rt_str_fixed_view(homeland_name(1).text).starts_with("Esrolia"); }},
        {"a click on the sheet after N at the removal question",
         [](HeadlessHost& host) {
             place_characters(1);
             redraw(host);
             host.key("r");
         },
         "n", sheet_screen, click_at(NAME_X, NAME_Y),
         [] { return rt_visible_screen() == dialog_screen; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        c.set_up(host);
        host.set_display_latency(LATENCY);
        host.queue_key(c.opening_key);
        run_until_handed_over(host, c.screen);
        c.input(host);
        host.run();
        EXPECT_FALSE(c.acted()) << "input made before its screen was on the display";
        c.input(host);
        host.run();
        EXPECT_TRUE(c.acted()) << "the same input once the screen is shown";
    }
}

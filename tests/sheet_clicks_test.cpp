// Clicks on the main screen and the roster list ("Loaded List"): which pixel zone runs which
// command, entries picked with and without scrolling, and what the list shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/session_roster.h"

namespace {

// What a click led to, as the player sees it.
enum class Outcome {
    nothing, characteristics_input, new_character, load_prompt, save, quit, characteristic_edit,
    name_entry, removal_question, skill_editor, batch_load, batch_save, homeland_list,
    occupation_list, weapon_editor, other
};

const char* describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::nothing: return "nothing";
        case Outcome::characteristics_input: return "characteristics input";
        case Outcome::new_character: return "new character";
        case Outcome::load_prompt: return "load prompt";
        case Outcome::save: return "save";
        case Outcome::quit: return "quit";
        case Outcome::characteristic_edit: return "characteristic edit";
        case Outcome::name_entry: return "name entry";
        case Outcome::removal_question: return "removal question";
        case Outcome::skill_editor: return "skill editor";
        case Outcome::batch_load: return "batch load";
        case Outcome::batch_save: return "batch save";
        case Outcome::homeland_list: return "homeland list";
        case Outcome::occupation_list: return "occupation list";
        case Outcome::weapon_editor: return "weapon editor";
        case Outcome::other: return "something else";
    }
    return "?";
}

bool shows_load_prompt() {
    const auto lines = read_screen_text(image_frame(dialog_screen), {palette[14]});
    return rt_visible_screen() == dialog_screen && text_at(lines, 1, 13, 14) == "LOAD CHARACTER";
}

// Whether the visible screen's last frame shows the text anywhere, in any of the screens' colours.
bool screen_shows(const HeadlessHost& host, const std::string& text) {
    return frame_shows_text(host.last_frame(), text,
                            {palette[3], palette[14], palette[15], 0xFFFFFFFFu});
}

// The dialogs and editors a click can open, by what they show.
Outcome opened_screen(const HeadlessHost& host) {
    if (screen_shows(host, "PC NAME")) return Outcome::name_entry;
    if (screen_shows(host, "WARNING!")) return Outcome::removal_question;
    if (screen_shows(host, "BATCH LOAD")) return Outcome::batch_load;
    if (screen_shows(host, "BATCH SAVE")) return Outcome::batch_save;
    // Both editors share their help row: the weapon editor is known by its header.
    if (screen_shows(host, "exp Weapon")) return Outcome::weapon_editor;
    if (screen_shows(host, "hover and left click to edit")) return Outcome::skill_editor;
    if (screen_shows(host, "Roll D10 or Choose Homeland")) return Outcome::homeland_list;
    if (screen_shows(host, "Roll D20 or choose Occupation")) return Outcome::occupation_list;
    return Outcome::nothing;
}

bool saved_files_exist(const ProgramSession& session) {
    std::string stem = placed_name(1);
    stem.resize(IDENTITY_LENGTH, ' ');
    return std::filesystem::exists(session.folder.data_file(stem + ".pc1"));
}

// Clicks at (x, y) on the sheet of slot 1, blank or a character, and tells what followed.
Outcome outcome_of_click(int x, int y, bool with_characteristics) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    if (with_characteristics) place_characters(1);
    const int16_t roster_before = roster_count;
    host.click(static_cast<float>(x), static_cast<float>(y));
    if (host.ended()) return host.exit_status() == 0 ? Outcome::quit : Outcome::other;
    if (saved_files_exist(session)) return Outcome::save;
    if (shows_load_prompt()) return Outcome::load_prompt;
    if (const Outcome opened = opened_screen(host); opened != Outcome::nothing) return opened;
    if (rt_visible_screen() == sheet_screen && with_characteristics) {
        // The in-place edit waits for a value typed over the old one.
        const int16_t row = rt_store_int16(static_cast<int64_t>(y / 16) + 1);
        if (row >= 1 && row <= CHARACTERISTIC_COUNT) {
            const int16_t before = characteristics(row, 1).value;
            type_line(host, "17");
            if (characteristics(row, 1).value == 17 && before != 17)
                return Outcome::characteristic_edit;
        }
    }
    if (rt_visible_screen() == dialog_screen) {
        const int16_t slot = current_slot;
        for (int i = 0; i < CHARACTERISTIC_COUNT; ++i) type_line(host, "10");
        if (has_characteristics(slot) != 1 || rt_visible_screen() != sheet_screen)
            return Outcome::other;
        return slot == roster_before + 1 && with_characteristics ? Outcome::new_character
                                                                 : Outcome::characteristics_input;
    }
    const bool unchanged = rt_visible_screen() == sheet_screen && current_slot == 1 &&
                           roster_count == roster_before && host.dialogs().empty();
    return unchanged ? Outcome::nothing : Outcome::other;
}

struct ZoneCase {
    int x, y;
    bool with_characteristics;
    Outcome outcome;
};

void expect_outcomes(const std::vector<ZoneCase>& cases) {
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")"
                                        << (c.with_characteristics ? " character" : " blank"));
        EXPECT_STREQ(describe(outcome_of_click(c.x, c.y, c.with_characteristics)),
                     describe(c.outcome));
    }
}

}  // namespace

// The characteristic values (x 40..54, text rows 1..7) open the input on a blank character;
// the zones around them, and the identity fields whose screens are not built yet, do nothing.
TEST(SheetClicks, CharacteristicAndIdentityZones) {
    expect_outcomes({
        {40, 0, false, Outcome::characteristics_input},
        {54, 111, false, Outcome::characteristics_input},
        {47, 40, false, Outcome::characteristics_input},
        {39, 40, false, Outcome::nothing},
        {55, 40, false, Outcome::nothing},
        {47, 112, false, Outcome::name_entry},  // below the values: the name field
        {47, 40, true, Outcome::characteristic_edit},
        {40, 0, true, Outcome::characteristic_edit},
        {54, 111, true, Outcome::characteristic_edit},
        {425, 96, true, Outcome::homeland_list},
        {527, 111, true, Outcome::homeland_list},
        {424, 100, true, Outcome::nothing},
        {528, 100, true, Outcome::nothing},
        {425, 100, false, Outcome::nothing},  // a blank character has no homeland step yet
        {425, 50, true, Outcome::nothing},    // same x on rows 1..6
        {60, 120, true, Outcome::name_entry},
        {0, 112, false, Outcome::name_entry},
        {119, 127, true, Outcome::name_entry},
        {120, 120, true, Outcome::nothing},
        {500, 120, true, Outcome::occupation_list},
        {425, 127, true, Outcome::occupation_list},
        {528, 120, true, Outcome::nothing},
        {300, 300, true, Outcome::skill_editor},
        {0, 128, false, Outcome::skill_editor},
        {639, 607, true, Outcome::skill_editor},
    });
}

// The menu row's words act by the row that is shown: a blank character's short row, or the
// long row of a character with characteristics.
TEST(SheetClicks, MenuRowWordsFollowTheRowShown) {
    expect_outcomes({
        {0, 624, false, Outcome::characteristics_input},
        {40, 630, false, Outcome::characteristics_input},   // Homeland's x in the long row
        {103, 639, false, Outcome::characteristics_input},
        {119, 630, false, Outcome::characteristics_input},
        {120, 630, false, Outcome::nothing},
        {136, 630, false, Outcome::load_prompt},
        {167, 630, false, Outcome::load_prompt},
        {168, 630, false, Outcome::nothing},
        {184, 630, false, Outcome::quit},
        {215, 630, false, Outcome::quit},
        {216, 630, false, Outcome::nothing},                // Weapons' x in the long row
        {271, 630, false, Outcome::nothing},
        {10, 623, false, Outcome::nothing},
        {10, 640, false, Outcome::nothing},
        {0, 630, true, Outcome::new_character},
        {31, 639, true, Outcome::new_character},
        {32, 630, true, Outcome::nothing},
        {40, 630, true, Outcome::homeland_list},
        {103, 630, true, Outcome::homeland_list},
        {104, 630, true, Outcome::nothing},
        {120, 630, true, Outcome::occupation_list},
        {199, 639, true, Outcome::occupation_list},
        {200, 630, true, Outcome::nothing},
        {216, 630, true, Outcome::weapon_editor},
        {271, 639, true, Outcome::weapon_editor},
        {272, 630, true, Outcome::nothing},
        {288, 624, true, Outcome::load_prompt},
        {319, 630, true, Outcome::load_prompt},
        {334, 630, true, Outcome::nothing},
        {335, 630, true, Outcome::save},
        {367, 630, true, Outcome::save},
        {383, 630, true, Outcome::nothing},
        {384, 630, true, Outcome::removal_question},
        {431, 639, true, Outcome::removal_question},
        {432, 630, true, Outcome::nothing},
        {448, 630, true, Outcome::quit},
        {489, 630, true, Outcome::quit},
        {490, 630, true, Outcome::nothing},
    });
}

// The batch buttons fill their zones; beside them, and on the panel above the list, nothing
// happens.
TEST(SheetClicks, RightPanelOutsideTheListAndButtonsDoesNothing) {
    expect_outcomes({
        {664, 568, true, Outcome::batch_load},
        {774, 618, false, Outcome::batch_load},
        {664, 628, true, Outcome::batch_save},
        {774, 678, false, Outcome::batch_save},
        {700, 622, true, Outcome::nothing},
        {663, 590, true, Outcome::nothing},
        {775, 590, true, Outcome::nothing},
        {663, 650, true, Outcome::nothing},
        {775, 650, true, Outcome::nothing},
        {700, 287, true, Outcome::nothing},
        {700, 100, true, Outcome::nothing},
    });
}

// Entry e covers y 287 + 16(e - 1) + 1 .. 287 + 16e; scrolled, the entry counts from the
// scroll position; a click below the last character changes nothing unscrolled and picks the
// last character scrolled.
TEST(RosterList, EntryClicksPickTheCharacterUnderThePointer) {
    struct Case {
        int16_t characters, scroll, current_before;
        int x, y;
        int16_t current_after;
    };
    const Case cases[] = {
        {3, 0, 3, 700, 290, 1},   {3, 0, 1, 700, 302, 1},  {3, 0, 1, 700, 303, 2},
        {3, 0, 2, 640, 350, 2},   {3, 0, 2, 799, 327, 3},  {3, 0, 2, 700, 527, 2},
        {3, 0, 2, 700, 528, 2},   {16, 0, 1, 700, 527, 16}, {20, 5, 1, 700, 290, 6},
        {20, 5, 1, 700, 510, 19}, {20, 5, 1, 700, 527, 20}, {20, 5, 1, 700, 528, 1},
        {0, 0, 1, 700, 290, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters << " characters, scroll " << c.scroll
                                        << ", y " << c.y);
        ProgramSession session;
        place_characters(c.characters);
        roster_scroll = c.scroll;
        current_slot = c.current_before;
        session.host.click(static_cast<float>(c.x), static_cast<float>(c.y));
        EXPECT_EQ(current_slot, c.current_after);
        EXPECT_EQ(roster_scroll, c.scroll);
    }
}

// The list shows up to 15 characters from the scroll position at text column 82, rows 19 on:
// the current one in entry 14 of the palette, the others in entry 7, an unnamed one as
// "unnamed #" and its slot with a blank; the frame's bottom follows the number of characters.
TEST(RosterList, ShowsTheRosterFromTheScrollPosition) {
    struct Case {
        int16_t characters, scroll, current, unnamed;
        std::vector<std::string> entries;
        int current_entry;
        int frame_bottom;
    };
    const Case cases[] = {
        {0, 0, 1, 0, {}, 0, 304},
        {3, 0, 2, 3, {"PC 1", "PC 2", "unnamed # 3"}, 2, 352},
        {20, 5, 19, 0,
         {"PC 6", "PC 7", "PC 8", "PC 9", "PC 10", "PC 11", "PC 12", "PC 13", "PC 14", "PC 15",
          "PC 16", "PC 17", "PC 18", "PC 19", "PC 20"},
         14, 544},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.characters << " characters");
        ProgramSession session;
        place_characters(c.characters);
        if (c.unnamed > 0) rt_str_assign(character_name(c.unnamed).text, "Click/Name");
        roster_scroll = c.scroll;
        current_slot = c.current;
        session.host.key("X");
        const Frame& frame = session.host.last_frame();
        const auto all = read_screen_text(frame, {palette[7], palette[14]});
        const auto highlighted = read_screen_text(frame, {palette[14]});
        EXPECT_EQ(text_at(highlighted, 17, 85, 11), "Loaded List");
        for (size_t i = 0; i <= c.entries.size(); ++i) {
            const int row = static_cast<int>(i) + 19;
            const std::string want = i < c.entries.size() ? c.entries[i] : "";
            EXPECT_EQ(rt_rtrim(text_at(all, row, 82, 15)), want) << "entry " << i + 1;
            const bool is_current = static_cast<int>(i) + 1 == c.current_entry;
            EXPECT_EQ(rt_rtrim(text_at(highlighted, row, 82, 15)), is_current ? want : "")
                << "entry " << i + 1;
        }
        const auto at = [&](int x, int y) { return frame.pixels[static_cast<size_t>(y * frame.width + x)]; };
        EXPECT_EQ(at(640, 248), palette[14]);
        EXPECT_EQ(at(791, c.frame_bottom), palette[14]);
        EXPECT_EQ(at(700, c.frame_bottom), palette[14]);
        EXPECT_NE(at(700, c.frame_bottom + 1), palette[14]);
        EXPECT_NE(at(700, c.frame_bottom - 1), palette[14]);
    }
}

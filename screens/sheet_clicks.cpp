/*
 * Turns a left-button press at pixel (x, y) into a command. handle_sheet_click splits the screen
 * at x 640 into the sheet area and the right panel, and each area tests fixed pixel zones in
 * order; the first zone that matches runs its command. Menu-row clicks follow whichever row
 * print_menu_row shows: the short row while the current character has no characteristics, the long
 * row otherwise. draw_roster_list repaints the scrolling roster, highlighting current_slot, on
 * every pass of the main menu's wait loop.
 */
#include "screens/sheet_clicks.h"

#include <cmath>

#include "console/rt.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "creation/characteristics_input.h"
#include "creation/first_weapons.h"
#include "creation/homeland.h"
#include "creation/occupation.h"
#include "screens/batch_files.h"
#include "screens/character_edit.h"
#include "screens/character_files.h"
#include "screens/menu_commands.h"
#include "screens/skill_editor.h"
#include "screens/pixel_span.h"

namespace {

// The words of the menu row at text row 40, by the row that is shown.
enum class MenuWord { characteristics, new_character, homeland, occupation, weapons, load, save,
                      remove, quit };

struct WordZone {
    Span x;
    MenuWord word;
};

// Each zone spans a word at 8 pixels per character: "Characteristics" fills columns 0..14, so x
// 0..119, and "Load" starts at character 17, so x 136..167.
constexpr WordZone SHORT_ROW_WORDS[] = {
    {{0, 119}, MenuWord::characteristics},
    {{136, 167}, MenuWord::load},
    {{184, 215}, MenuWord::quit},
};

constexpr WordZone LONG_ROW_WORDS[] = {
    {{0, 31}, MenuWord::new_character}, {{40, 103}, MenuWord::homeland},
    {{120, 199}, MenuWord::occupation}, {{216, 271}, MenuWord::weapons},
    {{288, 319}, MenuWord::load},       {{335, 367}, MenuWord::save},
    {{384, 431}, MenuWord::remove},     {{448, 489}, MenuWord::quit},
};

void run_menu_word(MenuWord word) {
    switch (word) {
        case MenuWord::characteristics: enter_characteristics(); break;
        case MenuWord::new_character: run_new_character(); break;
        case MenuWord::load: run_load_character(); break;
        case MenuWord::save: save_character(); break;
        case MenuWord::remove: edit_name_or_remove_character(MODE_REMOVE); break;
        case MenuWord::homeland: choose_homeland(); break;
        case MenuWord::occupation: choose_occupation(); break;
        case MenuWord::weapons: assign_weapons(); break;
        case MenuWord::quit: run_quit();
    }
}

// The first zone holding x wins, and an x in a gap between words runs nothing.
template <size_t N>
void click_menu_row(const WordZone (&zones)[N], int16_t x) {
    for (const WordZone& zone : zones) {
        if (zone.x.holds(x)) {
            run_menu_word(zone.word);
            return;
        }
    }
}

void click_left_area(int16_t x, int16_t y) {
    // The blank test is taken before any command runs, so it reflects the sheet as it was clicked.
    const bool blank = has_characteristics(current_slot) == 0;
    // Text rows 1..7 hold the characteristic values at columns 6..7 (x 40..55); y / 16 + 1 gives
    // the row, so y 50 edits characteristic 4.
    if (Span{0, 111}.holds(y) && Span{40, 54}.holds(x)) {
        if (blank)
            enter_characteristics();
        else
            edit_characteristic(rt_store_int16(static_cast<int64_t>(y / 16) + 1));
        return;
    }
    if (Span{96, 111}.holds(y) && Span{425, 527}.holds(x)) {
        if (current_slot > 0) choose_homeland();
        return;
    }
    if (Span{112, 127}.holds(y) && Span{425, 527}.holds(x)) {
        if (current_slot > 0) choose_occupation();
        return;
    }
    if (Span{112, 127}.holds(y) && Span{0, 119}.holds(x)) {
        if (current_slot > 0) edit_name_or_remove_character(MODE_NAME);
        return;
    }
    // Text rows 9..38 hold the skill block; any click there goes to the skill editor, whatever x
    // is.
    if (Span{128, 607}.holds(y)) {
        edit_skill_list(10, 39);
        return;
    }
    // Text row 40 is the menu row.
    if (Span{624, 639}.holds(y)) {
        if (blank)
            click_menu_row(SHORT_ROW_WORDS, x);
        else
            click_menu_row(LONG_ROW_WORDS, x);
    }
}

// Entry e covers pixel rows 287 + 16(e - 1) + 1 .. 287 + 16e: the last row of a cell counts for
// the next entry, so y 527 gives entry 16.
void click_roster_entry(int16_t y) {
    // Here y 288 gives entry 1 and y 527 gives entry 16.
    const int16_t entry =
        rt_store_int16(static_cast<int64_t>(std::floor((static_cast<long double>(y) - 287) / 16)) + 1);
    // When scrolled, the slot is the entry plus the scroll. When not scrolled, a click below the
    // last character keeps the slot as it was. Either way the result is then capped at
    // roster_count.
    if (roster_scroll > 0) {
        current_slot = rt_store_int16(static_cast<int64_t>(entry) + roster_scroll);
    } else {
        const int16_t remembered = current_slot;
        current_slot = entry;
        if (current_slot > roster_count) current_slot = remembered;
    }
    if (current_slot > roster_count) current_slot = roster_count;
}

void click_right_panel(int16_t x, int16_t y) {
    // 288..527 covers fifteen 16-pixel cells, the rows draw_roster_list prints from text row 19.
    if (Span{288, 527}.holds(y)) {
        click_roster_entry(y);
    } else if (Span{568, 618}.holds(y) && Span{664, 774}.holds(x)) {
        load_batch();
    } else if (Span{628, 678}.holds(y) && Span{664, 774}.holds(x)) {
        save_batch();
    }
}

}  // namespace

void handle_sheet_click(int16_t x, int16_t y) {
    // A click with x outside 0..799 does nothing.
    if (Span{0, 639}.holds(x))
        click_left_area(x, y);
    else if (Span{640, 799}.holds(x))
        click_right_panel(x, y);
}

void draw_roster_list() {
    rt_locate(17, 85);
    rt_color(palette[14]);
    print_fitted("Loaded List", EndLine::yes);
    const int16_t shown = roster_count < ROSTER_LIST_ROWS ? roster_count : ROSTER_LIST_ROWS;
    // The old list is covered with the background before reprinting, so a name that has scrolled
    // away leaves no trace.
    rt_put_image(PixelRect{641, 271, 790, 543}, background_copy, sheet_screen,
                 PixelRect{641, 271, 790, 543});
    // The frame grows 16 pixels for each character up to 240; for example, with 3 characters it
    // reaches from y 248 down to y 352.
    const int32_t frame_height = roster_count * 16 < 240 ? roster_count * 16 : 240;
    rt_line(640, 248, 791, frame_height + 304, palette[14], LineKind::box);
    for (int16_t i = 1; i <= shown; ++i) {
        // List row i shows slot i + roster_scroll on text row i + 18, and it is highlighted when
        // that slot is current.
        const int16_t slot = rt_store_int16(static_cast<int64_t>(i) + roster_scroll);
        rt_color(palette[7]);
        rt_locate(i + 18, 82);
        if (current_slot - roster_scroll == i) rt_color(palette[14]);
        const std::string name = rt_str_fixed_view(character_name(slot).text);
        const std::string text =
            rt_str_equal(rt_mid(name, 1, 6), "Click/")
                ? rt_str_concat("unnamed #", rt_str_of_single(static_cast<float>(slot)))
                : name;
        print_fitted(text, EndLine::yes);
    }
    rt_display();
}

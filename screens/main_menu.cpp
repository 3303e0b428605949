#include "screens/main_menu.h"

#include <string>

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
#include "screens/character_sheet.h"
#include "screens/menu_commands.h"
#include "screens/sheet_clicks.h"

namespace {

constexpr const char* SHORT_MENU = "Characteristics/ Load/ Quit: ";
constexpr const char* LONG_MENU = "New/ Homeland/ Occupation/ Weapons/ Load/ Save/ Remove/ Quit: ";

// The roster list shows 15 entries; beyond that the list scrolls within 0..roster_count - 15.
int16_t roster_scroll_limit() {
    return rt_store_int16(static_cast<int64_t>(roster_count) - ROSTER_LIST_ROWS);
}

void keep_roster_scroll_in_range() {
    const int16_t limit = roster_scroll_limit();
    if (roster_scroll > limit) roster_scroll = limit;
    if (roster_scroll < 0) roster_scroll = 0;
}

void show_empty_roster_slot() {
    if (roster_count == 0 && current_slot == 0) current_slot = 1;
}

void print_menu_row() {
    std::string menu = SHORT_MENU;
    if (has_characteristics(current_slot) != 0) {
        has_characteristics(current_slot) = 1;
        menu = LONG_MENU;
    }
    rt_locate(40, 1);
    print_hotkey_text(menu, palette[15], palette[12]);
}

// Waits, one unpaced pass after another, for a key or the left button pressed on the sheet.
std::string wait_for_command() {
    std::string key;
    for (;;) {
        key = rt_str_ucase(rt_inkey());
        const int16_t wheel_mode = roster_count > ROSTER_LIST_ROWS ? 1 : 0;
        poll_mouse(wheel_mode, roster_scroll_limit(), roster_scroll);
        draw_roster_list();
        if (left_button_clicks()) return "";
        if (!key.empty()) return key;
    }
}

void run_key_command(const std::string& key) {
    if (rt_str_equal(key, std::string(1, '\0') + RT_KEY_UP)) {
        if (roster_scroll > 0) --roster_scroll;
    } else if (rt_str_equal(key, std::string(1, '\0') + RT_KEY_DOWN)) {
        roster_scroll = rt_store_int16(static_cast<int64_t>(roster_scroll) + 1);
        keep_roster_scroll_in_range();
    } else if (rt_str_equal(key, "C")) {
        if (has_characteristics(current_slot) == 0) enter_characteristics();
    } else if (rt_str_equal(key, "L")) {
        run_load_character();
    } else if (rt_str_equal(key, "N")) {
        run_new_character();
    } else if (rt_str_equal(key, "H")) {
        choose_homeland();
    } else if (rt_str_equal(key, "O")) {
        choose_occupation();
    } else if (rt_str_equal(key, "W")) {
        assign_weapons();
    } else if (rt_str_equal(key, "S")) {
        save_character();
    } else if (rt_str_equal(key, rt_chr(19))) {
        save_batch();
    } else if (rt_str_equal(key, rt_chr(12))) {
        load_batch();
    } else if (rt_str_equal(key, "R")) {
        edit_name_or_remove_character(MODE_REMOVE);
    } else if (rt_str_equal(key, "Q")) {
        run_quit();
    }
    // Any other key only redraws the sheet.
}

// The sheet after a command. A click made on the screen the command showed (a question, a
// name entry, a message) was not made on the sheet: only presses made once it is shown count.
void show_sheet() {
    show_empty_roster_slot();
    show_character_sheet(SHEET_WITH_SKILLS);
    start_taking_clicks();
}

}  // namespace

void run_main_menu() {
    for (;;) {
        show_sheet();
        for (;;) {
            // A removal or a shorter batch may have left the scroll past the roster's end.
            keep_roster_scroll_in_range();
            print_menu_row();
            const std::string key = wait_for_command();
            rt_auto_display_on();
            if (key.empty()) {
                rt_delay(0.2);
                handle_sheet_click(mouse_x, mouse_y);
                break;
            }
            run_key_command(key);
            show_sheet();
            rt_limit(60);
        }
    }
}

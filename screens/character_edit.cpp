#include "screens/character_edit.h"

#include <string>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/screen_toolkit.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "screens/character_files.h"
#include "screens/character_sheet.h"

namespace {

void print_title(std::string_view title) {
    rt_locate(1, 16);
    rt_color(palette[14]);
    print_fitted(title, EndLine::yes);
    rt_color(palette[15]);
}

// Whole records of rows 1..`last_row`; row 0 belongs to no character and stays.
template <typename Row>
void move_rows(RtArray<Row>& table, int16_t last_row, int16_t to, int16_t from) {
    for (int16_t r = 1; r <= last_row; ++r) table(r, to) = table(r, from);
}

// The character of slot `from` takes slot `to`. Its derived values and modifiers are not
// copied: they follow from the characteristics it brings.
void move_character(int16_t to, int16_t from) {
    has_characteristics(to) = has_characteristics(from);
    has_weapons(to) = has_weapons(from);
    owns_files(to) = owns_files(from);
    move_rows(characteristics, CHARACTERISTIC_COUNT, to, from);
    move_rows(skills, SKILL_COUNT, to, from);
    move_rows(weapons, WEAPON_COUNT, to, from);
    compute_category_modifiers(to);
    compute_derived_attributes(to);
    homeland_name(to) = homeland_name(from);
    occupation_name(to) = occupation_name(from);
    character_name(to) = character_name(from);
}

void remove_current_character() {
    for (int16_t i = current_slot; i != roster_count; ++i) move_character(i, i + 1);
    init_character_slot(roster_count);
    --roster_count;
    if (roster_count == 0) {
        // The blank slot 1 the main menu shows next gets the values of all-zero characteristics.
        init_character_slot(1);
        compute_category_modifiers(1);
        compute_derived_attributes(1);
    }
    if (current_slot > roster_count) current_slot = roster_count;
}

void show_name_question() {
    show_dialog_screen();
    print_title("PC NAME");
}

void enter_name() {
    show_name_question();
    give_name(ask_name_not_in_roster(show_name_question, 3, 11));
}

void ask_and_remove() {
    show_dialog_screen();
    print_title("WARNING!");
    rt_locate(3, 1);
    print_fitted("You are about to remove: ", EndLine::yes);
    print_fitted("", EndLine::yes);
    std::string line = rt_str_concat(" #", rt_str_concat(rt_str_of_integer(current_slot), " "));
    line = rt_str_concat(line, "- ");
    line = rt_str_concat(line, rt_rtrim(rt_str_fixed_view(character_name(current_slot).text)));
    print_fitted(rt_str_concat(line, " from the list."), EndLine::yes);
    print_fitted("", EndLine::yes);
    if (rt_str_equal(ask_yes_no("Do you wish to proceed? (Y/N)"), "N")) return;
    // Only a character of the roster can be removed: the moving loop would never meet
    // `roster_count` from a slot outside it, and a blank slot has nothing to remove.
    if (current_slot < 1 || current_slot > roster_count) return;
    remove_current_character();
}

}  // namespace

void edit_characteristic(int16_t row) {
    CharacteristicRow& characteristic = characteristics(row, current_slot);
    rt_set_print_mode(1);
    rt_locate(row, 5);
    rt_color(palette[14], palette[1]);
    print_fitted(rt_str_concat(rt_str_of_integer(characteristic.value), " "), EndLine::yes);
    rt_locate(row, 4);
    print_fitted("  ", EndLine::no);
    int16_t typed = 0;
    input_line(typed);
    if (typed != 0) characteristics(row, current_slot).value = typed;
    show_character_sheet(SHEET_WITH_SKILLS);
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
    reapply_category_modifiers();
}

void edit_name_or_remove_character(int16_t mode) {
    if (mode == MODE_NAME)
        enter_name();
    else if (mode == MODE_REMOVE)
        ask_and_remove();
}

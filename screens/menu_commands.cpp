#include "screens/menu_commands.h"

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/state.h"
#include "creation/characteristics_input.h"
#include "screens/character_files.h"

void run_new_character() {
    if (roster_count >= 10) grow_roster();
    current_slot = rt_store_int16(static_cast<int64_t>(roster_count) + 1);
    // A new character never inherits what an earlier occupant of the slot left there.
    init_character_slot(current_slot);
    enter_characteristics();
}

void run_load_character() {
    load_character("I", 0);
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
}

void run_quit() { rt_exit_program(); }

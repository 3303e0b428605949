/*
 * Carries out the New, Load and Quit commands for both the keys and the menu-row clicks; a load
 * then recomputes the derived values and modifiers of the slot it made current.
 */
#include "screens/menu_commands.h"

#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/state.h"
#include "creation/characteristics_input.h"
#include "screens/character_files.h"

// The characteristics input counts the new character into the roster.
void run_new_character() {
    if (!take_next_roster_slot()) return;
    enter_characteristics();
}

void run_load_character() {
    load_character(LOAD_BY_TYPED_NAME, 0);
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
}

void run_quit() { rt_exit_program(); }

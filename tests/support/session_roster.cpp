/*
 * Adds named characters to the shared roster until roster_count reaches the requested count,
 * restoring current_slot afterwards.
 */
#include "support/session_roster.h"

#include "console/rt.h"
#include "core/roster.h"
#include "core/state.h"

std::string placed_name(int16_t slot) { return "PC " + std::to_string(slot); }

void place_characters(int16_t count) {
    const int16_t shown = current_slot;
    // Does nothing when the roster already holds count characters or more.
    while (roster_count < count) {
        take_next_roster_slot();
        rt_str_assign(character_name(current_slot).text, placed_name(current_slot));
        has_characteristics(current_slot) = 1;
        count_current_slot();
    }
    current_slot = shown;
}

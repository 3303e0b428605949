#include "support/session_roster.h"

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/roster.h"
#include "core/state.h"

std::string placed_name(int16_t slot) { return "PC " + std::to_string(slot); }

void place_characters(int16_t count) {
    while (roster_count < count) {
        if (roster_count >= INITIAL_SLOT_COUNT) grow_roster();
        const auto slot = static_cast<int16_t>(roster_count + 1);
        init_character_slot(slot);
        rt_str_assign(character_name(slot).text, placed_name(slot));
        has_characteristics(slot) = 1;
        roster_count = slot;
    }
}

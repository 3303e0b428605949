#include "core/roster.h"

#include <limits>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/screen_toolkit.h"
#include "core/state.h"

static_assert(ROSTER_LIMIT == std::numeric_limits<int16_t>::max());

namespace {

void show_roster_full() {
    show_dialog_screen();
    rt_color(palette[15]);
    rt_locate(12, 2);
    const std::string_view message = "The roster is full (32767 characters).";
    print_fitted(message, EndLine::yes);
    rt_sleep(3);
}

}  // namespace

void grow_roster() {
    // A slot index is 16-bit: a wrapped bound would empty every table and lose the roster.
    if (roster_count >= ROSTER_LIMIT) {
        rt_raise_error(RT_ERROR_OVERFLOW);
        return;
    }
    const auto new_slot = static_cast<int16_t>(roster_count + 1);
    resize_slot_tables(new_slot);
    init_character_slot(new_slot);
}

bool take_next_roster_slot() {
    if (roster_count >= ROSTER_LIMIT) {
        show_roster_full();
        return false;
    }
    current_slot = static_cast<int16_t>(roster_count + 1);
    // Whatever an earlier occupant left in the slot (a removed character, a longer roster
    // replaced by a batch) never passes to the new character; growth blanks the slot it adds.
    if (roster_count >= INITIAL_SLOT_COUNT)
        grow_roster();
    else
        init_character_slot(current_slot);
    return true;
}

void empty_roster() { roster_count = 0; }

void count_current_slot() {
    if (current_slot == roster_count + 1) roster_count = current_slot;
}

void give_back_current_slot() {
    init_character_slot(current_slot);
    current_slot = rt_store_int16(int64_t{current_slot} - 1);
    roster_count = rt_store_int16(int64_t{roster_count} - 1);
}

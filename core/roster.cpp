#include "core/roster.h"

#include <cstdint>
#include <limits>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/state.h"

void grow_roster() {
    // A slot index is 16-bit: a wrapped bound would empty every table and lose the roster.
    if (roster_count >= std::numeric_limits<int16_t>::max()) {
        rt_raise_error(RT_ERROR_OVERFLOW);
        return;
    }
    const auto new_slot = static_cast<int16_t>(roster_count + 1);
    resize_slot_tables(new_slot);
    init_character_slot(new_slot);
}

// Blank characters: a roster slot with no characteristics and no weapons yet, its identity
// texts at their "Click/" placeholders and its records filled from the reference tables.
#pragma once

#include <cstdint>

// Makes `slot` a blank character that owns no files, with no category modifier applied to any
// weapon yet. Leaves alone what the reference tables do not give: row 0 of each record table,
// the name, category and base of skill row 115, every characteristic's maximum and reserved
// word, the derived attributes and the category modifiers. Does not change `roster_count` or
// `current_slot`.
void init_character_slot(int16_t slot);

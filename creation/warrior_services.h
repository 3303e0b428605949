// The four military service packages a warrior chooses from: the unit's name as the occupation,
// its fixed skill awards, the row of the unit's weapon list the player's D6 gives, and the
// closing weapon-skill choices. Each works on `current_slot` and tests nothing itself: the
// occupation step has already required entered characteristics.
#pragma once

#include <cstdint>

void apply_heavy_infantry_service();
void apply_light_infantry_service();
void apply_heavy_cavalry_service();
void apply_light_cavalry_service();

// Shows the unit weapon list whose first item the reference read position stands on (the count,
// then that many labels) under "ROLL D6 OR CHOOSE UNIT WEAPONS" and returns the clicked row,
// 1 to the count. Reads no keys and cannot be left without a choice.
int16_t choose_unit_weapon_row();

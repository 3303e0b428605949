// Roster growth: room for one more character beyond the slots the tables already have.
#pragma once

// Resizes every per-slot table and the slot dimension of the three record tables to exactly
// slots 0..`roster_count` + 1 (shorter or longer than before), keeping the slots that remain,
// and makes slot `roster_count` + 1 a blank character. Changes neither `roster_count` nor
// `current_slot`. When slot `roster_count` + 1 would lie beyond the 16-bit slot range, raises
// error 6 ("Overflow") and changes nothing.
void grow_roster();

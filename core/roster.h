// The roster's slots: growing the tables for one more character, and putting a character into
// the slot after the last one.
#pragma once

#include <cstdint>

// Slot numbers are 16-bit, so the roster holds at most this many characters.
constexpr int16_t ROSTER_LIMIT = 32767;

// Resizes every per-slot table and the slot dimension of the three record tables to exactly
// slots 0..`roster_count` + 1 (shorter or longer than before), keeping the slots that remain,
// and makes slot `roster_count` + 1 a blank character. Changes neither `roster_count` nor
// `current_slot`. When slot `roster_count` + 1 would lie beyond the 16-bit slot range, raises
// error 6 ("Overflow") and changes nothing.
void grow_roster();

// Makes slot `roster_count` + 1 current as a blank character, growing the tables when it lies
// beyond the ten slots start-up makes; `roster_count` is left to `count_current_slot`. Returns
// false when the roster is full: then nothing changes, and "The roster is full (32767
// characters)." is shown on the dialog screen for 3 seconds or until a key (left queued).
bool take_next_roster_slot();

// The roster starts again from slot 1 (a batch replaces it); the slots keep what they hold until
// each is taken again.
void empty_roster();

// The current slot joins the roster when it is the slot after the last character; a slot
// already in the roster is not counted again.
void count_current_slot();

// A character that could not be put into the current slot after all (it was just taken and
// counted): the slot is blanked and leaves the roster again, and the slot before it becomes
// current.
void give_back_current_slot();

// Characters placed straight into the shared state of a parked session, as many as a test
// needs, without typing each one in.
#pragma once

#include <cstdint>
#include <string>

// Fills slots roster_count + 1 .. `count` as the program would: the tables grow one slot at a
// time from the tenth character on, each slot is a blank character named `name_of(slot)` and
// marked as having characteristics. `current_slot` is left as it was.
void place_characters(int16_t count);

// The name place_characters gives a slot: "PC 1", "PC 2", ...
std::string placed_name(int16_t slot);

// Whole-slot views for tests of the shared state: everything held under one roster slot as
// bytes, and a way to fill a slot with recognisable junk that stands for an earlier character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Every value of the slot in a fixed order: flags, identity texts, derived attributes (the two
// dice texts with their lengths), category modifiers, then all rows of the three record tables,
// row 0 included.
std::string slot_bytes(int16_t slot);

// Only the record rows of the slot (rows 0..115, 0..7, 0..56), for comparing table contents.
std::string slot_record_bytes(int16_t slot);

// Every byte of every record row and identity text becomes `fill`; every number of the slot
// becomes `fill` and the dice texts a short marker.
void fill_slot(int16_t slot, uint8_t fill);

// The per-slot tables and the three record tables.
constexpr size_t SLOT_TABLE_COUNT = 34;

// The last slot of each of the 31 per-slot tables and of the slot dimension of the three record
// tables, in that order.
std::vector<int32_t> last_slot_of_every_table();

// The game's reference data: one constant sequence of items read in order from the runtime's
// shared read position. Every table begins at its own first item, named below; a reader sets
// the position to one of them (rt_restore_data) and then reads the table whole.
#pragma once

#include <cstdint>

#include "console/rt.h"
#include "core/reference_data.h"

// First item of each table, in the order the tables follow one another.
constexpr int32_t SKILL_TABLE = 0;                   // 114 rows: category code, name, base
constexpr int32_t WEAPON_TABLE = 342;                // 56 rows of ten columns
constexpr int32_t CHARACTERISTIC_TABLE = 902;        // 7 rows: name, abbreviation, dice
constexpr int32_t ONE_HANDED_SKILL_LIST = 923;       // counted lists: the count, then its items
constexpr int32_t TWO_HANDED_SKILL_LIST = 933;
constexpr int32_t MELEE_SKILL_LIST = 941;
constexpr int32_t MISSILE_SKILL_LIST = 961;
constexpr int32_t LORE_SKILL_LIST = 974;
constexpr int32_t CRAFT_LIST = 985;
constexpr int32_t HOMELAND_LIST = 995;
constexpr int32_t OCCUPATION_LIST = 1006;
constexpr int32_t MILITARY_UNIT_LIST = 1024;
constexpr int32_t HEAVY_INFANTRY_WEAPON_LIST = 1029;
constexpr int32_t LIGHT_INFANTRY_WEAPON_LIST = 1032;
constexpr int32_t HEAVY_CAVALRY_WEAPON_LIST = 1037;
constexpr int32_t LIGHT_CAVALRY_WEAPON_LIST = 1041;
constexpr int32_t PALETTE_TABLE = 1047;              // 16 rows: red, green, blue

// Hands the data to the runtime's reader; start-up calls it before anything is read.
void install_reference_data();

// The next item as a 16-bit integer or a single. Record fields are packed and cannot be bound
// to the reader's reference, so numbers come back as values to be stored.
int16_t read_data_int16();
float read_data_single();

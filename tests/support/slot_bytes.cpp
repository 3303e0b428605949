/*
 * Serialises and overwrites everything stored under one roster slot for tests of the shared state.
 * number_tables lists the 16-bit per-slot tables once, so slot_bytes, fill_slot and
 * last_slot_of_every_table walk the same tables in the same order. After them come the three
 * identity text tables, the two dice texts and the skill, characteristic and weapon record tables.
 */
#include "support/slot_bytes.h"

#include <array>
#include <cstring>
#include <vector>

#include "core/state.h"

namespace {

template <typename T>
void append_raw(std::string& out, const T& value) {
    // Copies sizeof value bytes of the object as it lies in memory, with no conversion.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void append_text(std::string& out, const std::string& text) {
    // The length goes first, so "+1D4" then "" cannot be confused with "+1" then "D4".
    append_raw(out, text.size());
    out += text;
}

// The 16-bit per-slot tables: flags, derived attributes and category modifiers.
std::array<RtArray<int16_t>*, 26> number_tables() {
    return {&has_characteristics, &has_weapons, &owns_files, &hit_points, &leg_hit_points,
            &abdomen_hit_points, &chest_hit_points, &arm_hit_points, &head_hit_points,
            &magic_points, &dex_strike_rank, &siz_strike_rank, &base_strike_rank, &healing_rate,
            &max_enc, &agility_modifier, &communication_modifier, &knowledge_modifier,
            &magic_modifier, &manipulation_modifier, &perception_modifier, &stealth_modifier,
            &melee_modifier, &missile_modifier, &shield_modifier, &natural_weapon_modifier};
}

}  // namespace

std::string slot_record_bytes(int16_t slot) {
    std::string out;
    // Each loop runs up to its count inclusive, so row 0 is part of the bytes.
    for (int16_t r = 0; r <= SKILL_COUNT; ++r)
        append_raw(out, skills(r, slot));
    for (int16_t r = 0; r <= CHARACTERISTIC_COUNT; ++r)
        append_raw(out, characteristics(r, slot));
    for (int16_t r = 0; r <= WEAPON_COUNT; ++r)
        append_raw(out, weapons(r, slot));
    return out;
}

std::string slot_bytes(int16_t slot) {
    std::string out;
    for (RtArray<int16_t>* table : number_tables())
        append_raw(out, (*table)(slot));
    // Identity texts are appended whole as raw bytes, not by their text length.
    for (RtArray<IdentityText>* table : {&homeland_name, &occupation_name, &character_name})
        append_raw(out, (*table)(slot));
    append_text(out, damage_bonus(slot));
    append_text(out, spirit_combat_damage(slot));
    // Record rows come last, so a slot's bytes end with slot_record_bytes of the same slot.
    return out + slot_record_bytes(slot);
}

void fill_slot(int16_t slot, uint8_t fill) {
    // The fill byte becomes each 16-bit number as its value: fill 0xAB makes each number 171,
    // while memset makes each record byte 0xAB.
    const auto number = static_cast<int16_t>(fill);
    for (RtArray<int16_t>* table : number_tables())
        (*table)(slot) = number;
    for (RtArray<IdentityText>* table : {&homeland_name, &occupation_name, &character_name})
        std::memset(&(*table)(slot), fill, sizeof(IdentityText));
    // The dice texts are strings, not raw memory, so they get fixed markers instead of the fill
    // byte.
    damage_bonus(slot) = "+9D9";
    spirit_combat_damage(slot) = "9D9+9";
    for (int16_t r = 0; r <= SKILL_COUNT; ++r)
        std::memset(&skills(r, slot), fill, sizeof(SkillRow));
    for (int16_t r = 0; r <= CHARACTERISTIC_COUNT; ++r)
        std::memset(&characteristics(r, slot), fill, sizeof(CharacteristicRow));
    for (int16_t r = 0; r <= WEAPON_COUNT; ++r)
        std::memset(&weapons(r, slot), fill, sizeof(WeaponRow));
}

std::vector<int32_t> last_slot_of_every_table() {
    std::vector<int32_t> last;
    // Ties number_tables to SLOT_TABLE_COUNT: the 26 number tables plus the eight tables listed
    // after them.
    static_assert(std::tuple_size_v<decltype(number_tables())> + 8 == SLOT_TABLE_COUNT);
    for (RtArray<int16_t>* table : number_tables())
        last.push_back(table->ubound(1));
    for (RtArray<IdentityText>* table : {&homeland_name, &occupation_name, &character_name})
        last.push_back(table->ubound(1));
    last.push_back(damage_bonus.ubound(1));
    last.push_back(spirit_combat_damage.ubound(1));
    last.push_back(skills.ubound(2));
    last.push_back(characteristics.ubound(2));
    last.push_back(weapons.ubound(2));
    return last;
}

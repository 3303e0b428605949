/*
 * Fills a roster slot from the reference tables: placeholder identity texts, then skills,
 * characteristics and weapons. Each is read in sequence from its own table after the data pointer
 * is restored to that table. Each reader takes the fields in the exact order the table holds them,
 * so reordering one read would shift every later field.
 */
#include "core/blank_character.h"

#include "console/rt.h"
#include "core/reference_tables.h"
#include "core/state.h"

namespace {

void set_identity_placeholders(int16_t slot) {
    rt_str_assign(homeland_name(slot).text, "Click/Homeland");
    rt_str_assign(occupation_name(slot).text, "Click/Occupation");
    rt_str_assign(character_name(slot).text, "Click/Name");
}

void clear_skill_progress(SkillRow& row, int16_t id) {
    row.id = id;
    row.bonus_count = 0;
    row.value = 0;
    row.category_modifier = 0;
    row.experience_check = 0;
}

// Rows 1..114 come from the table in order; row 115 has no table row and keeps its texts.
void blank_skills(int16_t slot) {
    rt_restore_data(SKILL_TABLE);
    // The loop stops one short of SKILL_COUNT; the last row only has its progress cleared after
    // the loop.
    for (int16_t r = 1; r < SKILL_COUNT; ++r) {
        SkillRow& row = skills(r, slot);
        clear_skill_progress(row, r);
        rt_read_data_string(row.category);
        rt_read_data_string(row.name);
        row.base = read_data_int16();
    }
    clear_skill_progress(skills(SKILL_COUNT, slot), SKILL_COUNT);
}

void blank_characteristics(int16_t slot) {
    rt_restore_data(CHARACTERISTIC_TABLE);
    // Unlike skills, every characteristic row from 1 to CHARACTERISTIC_COUNT comes from the table.
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) {
        CharacteristicRow& row = characteristics(r, slot);
        rt_read_data_string(row.name);
        rt_read_data_string(row.abbreviation);
        rt_read_data_string(row.roll);
        row.value = 0;
    }
}

// The field order must match the weapon table's column order; enc is the only single-precision
// column read.
void read_weapon_row(WeaponRow& row) {
    rt_read_data_string(row.weapon_class);
    rt_read_data_string(row.name);
    row.base = read_data_int16();
    row.min_str = read_data_int16();
    row.min_dex = read_data_int16();
    rt_read_data_string(row.damage);
    row.strike_rank = read_data_int16();
    row.enc = read_data_single();
    row.max_hit_points = read_data_int16();
    row.skill_id = read_data_int16();
}

void blank_weapons(int16_t slot) {
    rt_restore_data(WEAPON_TABLE);
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) {
        WeaponRow& row = weapons(r, slot);
        row.id = r;
        read_weapon_row(row);
        row.bonus_count = 0;
        row.handled = 0;
        row.experience_check = 0;
        row.value = 0;
        // A weapon moves by its modifier less this one when the modifiers change: an earlier
        // occupant's would move the blank weapons of a character loaded without its own.
        row.category_modifier = 0;
        // A blank weapon starts undamaged, so its current hit points copy the maximum just read.
        row.current_hit_points = row.max_hit_points;
    }
}

}  // namespace

void init_character_slot(int16_t slot) {
    has_characteristics(slot) = 0;
    has_weapons(slot) = 0;
    owns_files(slot) = 0;
    set_identity_placeholders(slot);
    blank_skills(slot);
    blank_characteristics(slot);
    blank_weapons(slot);
}

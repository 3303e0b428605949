/*
 * Brings the current slot's skill and weapon values in line with its category modifier tables.
 * apply_category_modifiers sets each value from base and modifier, keeping a higher one, while
 * reapply_category_modifiers shifts each value by how far its modifier moved. Both end by updating
 * Dodge and Jump. category_modifier remembers the modifier a row last counted.
 */
#include "core/skill_values.h"

#include <string_view>

#include "core/derived_attributes.h"
#include "core/state.h"

namespace {

struct CategoryCode {
    std::string_view code;
    RtArray<int16_t>* modifier;
};

const CategoryCode CATEGORY_CODES[] = {
    {"agil", &agility_modifier},  {"comm", &communication_modifier},
    {"know", &knowledge_modifier}, {"magi", &magic_modifier},
    {"mani", &manipulation_modifier}, {"perc", &perception_modifier},
    {"stlt", &stealth_modifier},  {"mele", &melee_modifier},
    {"miss", &missile_modifier},  {"shld", &shield_modifier},
    {"natu", &natural_weapon_modifier},
};

// The modifier table that a skill's 4-character code selects; none for any other code.
RtArray<int16_t>* modifier_for(const SkillRow& skill) {
    // The whole fixed-width field is compared, so a code matches only when every byte of the field
    // equals it.
    const std::string_view code(skill.category, sizeof skill.category);
    for (const CategoryCode& entry : CATEGORY_CODES)
        if (entry.code == code)
            return entry.modifier;
    return nullptr;
}

void apply_to_skill(SkillRow& skill) {
    if (RtArray<int16_t>* modifier = modifier_for(skill))
        skill.category_modifier = (*modifier)(current_slot);
    if (skill.base == 0) {
        skill.value = 0;
        return;
    }
    // Example: base 10 and modifier -5 give 5; a value already raised to 20 stays 20, and one of 3
    // becomes 5.
    const int64_t with_modifier = int64_t{skill.base} + skill.category_modifier;
    int64_t value = with_modifier > skill.value ? with_modifier : skill.value;
    if (value < 0)
        value = 0;
    skill.value = rt_store_int16(value);
}

// The value a skill takes when its modifier moves by `change`, floors included.
int64_t moved_value(const SkillRow& skill, int64_t change) {
    const int64_t value = int64_t{skill.value} + change;
    // Example: base 0 with one award, value 7 and change -4 give 3, raised to 5, while a rise from
    // 3 to 4 stays 4; with a positive base any result below 5 becomes 5.
    if (skill.base == 0 && skill.bonus_count > 0)
        return value < 5 && change < 0 ? 5 : value;
    return skill.base > 0 && value < 5 ? 5 : value;
}

}  // namespace

void apply_category_modifiers() {
    for (int16_t row = 1; row <= SKILL_COUNT; ++row)
        apply_to_skill(skills(row, current_slot));
    const int16_t modifier = manipulation_modifier(current_slot);
    for (int16_t row = 1; row <= WEAPON_COUNT; ++row) {
        WeaponRow& weapon = weapons(row, current_slot);
        const int64_t value = int64_t{weapon.base} + modifier;
        weapon.category_modifier = modifier;
        // Weapons are set afresh from base plus the manipulation modifier, at least 5, so an
        // earlier raise is not kept.
        weapon.value = rt_store_int16(value < 5 ? 5 : value);
    }
    update_dodge_and_jump(current_slot);
}

void reapply_category_modifiers() {
    for (int16_t row = 1; row <= SKILL_COUNT; ++row)
        if (RtArray<int16_t>* modifier = modifier_for(skills(row, current_slot)))
            update_skill_for_modifier(row, (*modifier)(current_slot));
    const int16_t modifier = manipulation_modifier(current_slot);
    for (int16_t row = 1; row <= WEAPON_COUNT; ++row) {
        WeaponRow& weapon = weapons(row, current_slot);
        // Only the difference from the remembered modifier moves the value, keeping earlier
        // raises; no floor applies here.
        weapon.value = rt_store_int16(int64_t{weapon.value} + modifier - weapon.category_modifier);
        weapon.category_modifier = modifier;
    }
    update_dodge_and_jump(current_slot);
}

void update_skill_for_modifier(int16_t skill, int16_t new_modifier) {
    SkillRow& row = skills(skill, current_slot);
    if (row.category_modifier == new_modifier)
        return;
    // An unawarded skill without a base does not count its modifier yet (see add_skill_bonus).
    if (row.base != 0 || row.bonus_count != 0)
        row.value = rt_store_int16(moved_value(row, int64_t{new_modifier} - row.category_modifier));
    // Recorded even when the value stays, so a first award later adds the modifier now in force.
    row.category_modifier = new_modifier;
}

void add_skill_bonus(int16_t skill, int16_t points) {
    SkillRow& row = skills(skill, current_slot);
    int64_t value = int64_t{row.value} + points;
    // Example: base 0, value 0 and modifier 5 with 10 points give 15 on the first award; a second
    // award of 10 gives 25.
    if (row.bonus_count == 0 && row.base == 0)
        value += row.category_modifier;
    row.value = rt_store_int16(value);
    row.bonus_count = rt_store_int16(int64_t{row.bonus_count} + 1);
}

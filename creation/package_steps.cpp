#include "creation/package_steps.h"

#include "console/rt.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "core/weapon_classes.h"
#include "creation/craft_chooser.h"
#include "creation/skill_choosers.h"

namespace {

int16_t one_more(int16_t count) { return rt_store_int16(int64_t{count} + 1); }

// The weapon and its skill are one thing under one name (the whip): the weapon follows the
// skill's value and counts the award with it.
void take_skill_value(int16_t weapon_row, int16_t skill_row) {
    WeaponRow& weapon = weapons(weapon_row, current_slot);
    weapon.value = skills(skill_row, current_slot).value;
    weapon.bonus_count = one_more(weapon.bonus_count);
}

// The lance is marked as dealt with so that the first weapon set-up leaves it alone.
void give_lance(int16_t weapon_row, int16_t points) {
    WeaponRow& weapon = weapons(weapon_row, current_slot);
    weapon.value = rt_store_int16(int64_t{weapon.value} + points);
    weapon.bonus_count = one_more(weapon.bonus_count);
    weapon.handled = 1;
    level_weapon_class(weapon);
}

void run_step(const PackageStep& step) {
    switch (step.kind) {
        case StepKind::award: add_skill_bonus(step.rows[0], step.points); break;
        case StepKind::rename_skill:
            rt_str_assign(skills(step.rows[0], current_slot).name, step.text);
            break;
        case StepKind::rename_weapon:
            rt_str_assign(weapons(step.rows[0], current_slot).name, step.text);
            break;
        case StepKind::weapon_takes_skill: take_skill_value(step.rows[0], step.rows[1]); break;
        case StepKind::skill_choice:
            choose_skill_bonus(step.rows[0], step.rows[1], step.rows[2], step.points);
            break;
        case StepKind::weapon_skill_choice:
            choose_weapon_skill(step.text, step.points, step.label);
            break;
        case StepKind::lore_choice: choose_lore(step.points, step.text); break;
        case StepKind::craft_choice: choose_craft(step.points, step.text); break;
        case StepKind::lance: give_lance(step.rows[0], step.points); break;
    }
}

}  // namespace

void run_package_steps(std::span<const PackageStep> steps) {
    for (const PackageStep& step : steps) run_step(step);
}

void store_occupation_name(std::string_view name) {
    rt_str_assign(occupation_name(current_slot).text, name);
}

// The packages of the occupation and service steps, held as data: ordered lists of awards,
// renames and sub-choices carried out one after another on `current_slot`. The order is part of
// the behaviour: a rename standing before a choice changes the name that choice lists.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/row_names.h"

enum class StepKind : uint8_t {
    award,                // add_skill_bonus(rows[0], points)
    rename_skill,         // skill row rows[0] takes `text` as its name
    rename_weapon,        // weapon row rows[0] takes `text` as its name
    weapon_takes_skill,   // weapon row rows[0] takes the value of skill row rows[1]; one more award
    skill_choice,         // choose_skill_bonus(rows[0], rows[1], rows[2], points); rows[2] 0: two
    weapon_skill_choice,  // choose_weapon_skill(text, points, label)
    lore_choice,          // choose_lore(points, text)
    craft_choice,         // choose_craft(points, text)
    lance,                // the lance gets points, counts as handled, and its class is levelled
};

struct PackageStep {
    StepKind kind;
    std::array<int16_t, 3> rows;
    int16_t points;
    std::string_view text;
    std::string_view label;
};

constexpr PackageStep award(SkillRowName skill, int16_t points) {
    return {StepKind::award, {skill, 0, 0}, points, {}, {}};
}
constexpr PackageStep rename_skill(SkillRowName skill, std::string_view name) {
    return {StepKind::rename_skill, {skill, 0, 0}, 0, name, {}};
}
constexpr PackageStep rename_weapon(WeaponRowName weapon, std::string_view name) {
    return {StepKind::rename_weapon, {weapon, 0, 0}, 0, name, {}};
}
constexpr PackageStep weapon_takes_skill(WeaponRowName weapon, SkillRowName skill) {
    return {StepKind::weapon_takes_skill, {weapon, skill, 0}, 0, {}, {}};
}
constexpr PackageStep skill_choice(SkillRowName first, SkillRowName second, int16_t points) {
    return {StepKind::skill_choice, {first, second, 0}, points, {}, {}};
}
constexpr PackageStep skill_choice(SkillRowName first, SkillRowName second, SkillRowName third,
                                   int16_t points) {
    return {StepKind::skill_choice, {first, second, third}, points, {}, {}};
}
constexpr PackageStep weapon_skill_choice(std::string_view skill_class, std::string_view label,
                                          int16_t points) {
    return {StepKind::weapon_skill_choice, {0, 0, 0}, points, skill_class, label};
}
constexpr PackageStep lore_choice(std::string_view kind, int16_t points) {
    return {StepKind::lore_choice, {0, 0, 0}, points, kind, {}};
}
constexpr PackageStep craft_choice(std::string_view which, int16_t points) {
    return {StepKind::craft_choice, {0, 0, 0}, points, which, {}};
}
// The lance step gives the Lance 25 points.
constexpr int16_t LANCE_POINTS = 25;
constexpr PackageStep lance() {
    return {StepKind::lance, {WEAPON_LANCE, 0, 0}, LANCE_POINTS, {}, {}};
}

// Carries out `steps` in order on `current_slot`; returns once the last sub-choice was made.
void run_package_steps(std::span<const PackageStep> steps);

// Stores `name` (blank-padded) as the occupation of `current_slot`.
void store_occupation_name(std::string_view name);

// The choosers through which a creation step lets the player pick which skill of `current_slot`
// receives an award: one list of candidate skills, a click on one row, the award through
// add_skill_bonus. None can be cancelled; each awards exactly once per call.
#pragma once

#include <cstdint>
#include <string_view>

// A choice between two skill rows, or three when `third_skill` is not 0 (rows in argument order).
void choose_skill_bonus(int16_t first_skill, int16_t second_skill, int16_t third_skill,
                        int16_t points);

// A choice among the lore skills; `kind` ("primary", "secondary" or empty) names the award in
// the title.
void choose_lore(int16_t points, std::string_view kind);

// A choice among the weapon skills of one class: "1H", "2H", "ALL" (every melee skill) or "MS"
// (missile), compared exactly; `label` names the award in the title. Any other class is a
// programming fault: it raises "Illegal function call" and awards nothing.
void choose_weapon_skill(std::string_view skill_class, int16_t points, std::string_view label);

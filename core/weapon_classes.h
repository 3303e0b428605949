// Levelling the weapons of one class: a character good with one weapon of a class is at least
// half as good with the others.
#pragma once

#include "core/state.h"

// For the class of `weapon` (only its `weapon_class` is read) in `current_slot`: every weapon of
// the class below half the best one's value is raised to that half (ties to even: half of 25 is
// 12), with its skill row; the best weapon's skill row then takes the best value. A skill row
// that already holds more keeps its value: levelling only ever raises. Every weapon of the class
// takes part, however many there are.
void level_weapon_class(const WeaponRow& weapon);

// The weapon list editor over the character sheet: the carried weapons above, the whole weapon
// table below (scrolled by the wheel), hover highlights and click-to-edit fields.
#pragma once

#include <cstdint>

#include "console/rt.h"
#include "core/state.h"

// Runs the weapon editor on `sheet_screen` (visible, drawn on, print mode 2, the sheet drawn)
// until the right button is down or a key is pressed; presentation is automatic again after it.
// Changes go straight into `weapons` of `current_slot`: the experience check, the name, the
// percentage (an award that levels the weapon's class) and the current hit points. A left button
// still held when it opens edits nothing until it has been released.
void edit_weapon_list();

// Prints one weapon row of `current_slot` at text row `text_row` in `row_colour` (entry 10 for
// an awarded weapon), with the pointer's highlights as the latest poll left it; the percentage
// is shown halved while the character falls short of the weapon's STR or DEX minimum.
void print_weapon_row(int16_t text_row, const WeaponRow& weapon, Colour row_colour);

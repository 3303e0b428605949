// The character sheet of the current character on `sheet_screen`.
#pragma once

#include <cstdint>
#include <string_view>

// Redraws the whole sheet of `current_slot`. Mode 1 adds the skill block, 2 runs the weapon
// editor over the sheet until it is left, 3 (or any other value) draws the sheet alone.
void show_character_sheet(int16_t mode);
constexpr int16_t SHEET_WITH_SKILLS = 1;
constexpr int16_t SHEET_WITH_WEAPON_EDITOR = 2;
constexpr int16_t SHEET_ONLY = 3;

// Prints one identity text at (row, column): an unset "Click/" text letter by letter in the two
// prompt colours (line not ended), a set one in palette entry 14 (line ended).
void print_field_text(std::string_view text, int16_t row, int16_t column);

// Covers columns `first_column` .. `last_column` of text row `row` with the sheet's background
// picture again, so that an entry typed there is not drawn over the text it replaces.
void clear_sheet_cells(int16_t row, int16_t first_column, int16_t last_column);

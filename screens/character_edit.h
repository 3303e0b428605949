// Changing the current character by hand: one characteristic typed over on the sheet, the name
// typed on a dialog, and the removal of the character from the roster.
#pragma once

#include <cstdint>

// Types a new value over characteristic `row` (1..7) on the sheet: 0 or an empty line keeps the
// old one. The sheet is redrawn, then the derived attributes and category modifiers follow and
// every skill and weapon moves by the change of its modifier.
void edit_characteristic(int16_t row);

// Mode 3: asks for the character's name (at most 15 characters, cut; no "/", "\" or double
// quote, since the name is the stem of its files). A name another roster character bears is
// refused for 3 seconds or until a key, and the character keeps its name. Mode 4: after a yes,
// removes the character and moves every later one down a slot, blanking the slot freed at the
// end. A character outside the roster is not removed. Any other mode does nothing.
void edit_name_or_remove_character(int16_t mode);
constexpr int16_t MODE_NAME = 3;
constexpr int16_t MODE_REMOVE = 4;

// The skill list editor over the character sheet: every skill row of the current character in
// a scrolling list whose experience box, name and percentage are edited by clicking them.
#pragma once

#include <cstdint>

// Runs the editor on text rows `first_row` .. `last_row` - 1 of `sheet_screen` (the sheet passes
// 10 and 39) until the right button is down or a key is pressed. Expects `sheet_screen` visible
// and drawn on in print mode 2; starts at `editor_scroll` 0 and presents one frame per pass;
// presentation is automatic again when it returns, and nothing is drawn on the way out. A left
// button still held when it opens edits nothing until it has been released.
void edit_skill_list(int16_t first_row, int16_t last_row);

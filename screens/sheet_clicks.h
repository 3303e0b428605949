// The main screen's mouse: click zones of the sheet and the roster list ("Loaded List").
#pragma once

#include <cstdint>

// Runs the command whose zone holds the pixel (x, y) of `sheet_screen`, if any.
void handle_sheet_click(int16_t x, int16_t y);

// Redraws the roster list in the right-hand panel and presents the frame.
void draw_roster_list();

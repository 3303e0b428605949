// The small operations every screen shares: dialog screens, the mouse poll, list picking, the
// yes/no prompt, the fitted print, line entry and the two styled line printers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/rt.h"

// Makes `dialog_screen` (or `wide_dialog_screen`) visible and the drawing target, cleared and
// covered by the stretched background; cursor (1, 1), print mode 2. Colours are left as they were.
void show_dialog_screen();
void show_wide_dialog_screen();

// Takes every queued mouse state; `mouse_x` and `mouse_y` keep the newest position. In wheel
// mode 1 each state's wheel step moves `scroll`, kept within 0..`scroll_limit` after every state.
void poll_mouse(int16_t wheel_mode, int16_t scroll_limit, int16_t& scroll);

// A list, an editor or the sheet after a command takes a click only from a press made while it
// is shown. Called as one opens:
// a left button down now, still held from the screen before, or pressed before the screen's
// first frame is presented, counts as up until `poll_mouse` has taken a state with it released.
// A press made after that frame counts, however quick.
void start_taking_clicks();

// A left button down now counts as up until `poll_mouse` has taken a state with it released.
void ignore_held_left_button();

// Whether the left button is down in the current mouse state by a press the screen may take.
bool left_button_clicks();

// One poll of a list editor, whose wheel moves `editor_scroll` within 0..`scroll_limit`. A press
// is aimed at the rows the player saw, so the poll leaves `editor_scroll` as it was: the editor
// handles the press, then moves the list with `scroll_editor_list`.
struct EditorPoll {
    bool left_clicks;  // as left_button_clicks
    bool right_down;
    int16_t wheel_move;  // rows, the limits applied after every state
};
EditorPoll poll_editor_mouse(int16_t scroll_limit);
void scroll_editor_list(const EditorPoll& poll);

// The 1-based row of a list whose item r stands on text row `top_row` + r, while the left button
// is down over it (x strictly between the bounds) by a press `left_button_clicks` takes; 0
// otherwise.
int16_t get_clicked_row(int16_t top_row, int16_t row_count, int16_t x_min, int16_t x_max);

// Prints the prompt, shows the screen and waits for Y or N (either case) pressed after that:
// keys typed before, and the auto-repeats of a key held down, are dropped. Echoes the capital
// and ends the line.
std::string ask_yes_no(std::string_view prompt);

// Prints a command row: lower-case letters, "/" and ":" in the current colour, every other
// character in `highlight_colour`, after which the colour is `normal_colour`. No line end.
void print_hotkey_text(std::string_view text, Colour normal_colour, Colour highlight_colour);

// One numbered line of a skill choice list: label, "-> ", the 18-character name, " (", value,
// " )". White when awarded, palette entry 12 when hovered; ends the line in entry 15.
void print_skill_choice_line(std::string_view label, int16_t skill, int16_t hovered);

// Prints at the cursor; a new line first when the text does not fit on the rest of the row.
void print_fitted(std::string_view text, EndLine end_line = EndLine::no);

// The window was closed while a line was being typed: nothing typed counts, the program ends.
void end_program_on_stop();

// Reads a typed line into `target` (any form `rt_input` takes), then ends the program when a
// stop was requested meanwhile.
template <typename Target, typename... Rule>
void input_line(Target& target, Rule... rule) {
    rt_input(target, rule...);
    end_program_on_stop();
}

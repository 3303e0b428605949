// The loop every choice screen runs: its rows from text row 3 on, printed anew over themselves on
// each paced pass with the row under the pointer marked, until the left button is down over one.
// Such a screen reads no keys and cannot be left without choosing; the keys typed while it waits
// are dropped when it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// Where a choice screen's rows stand and how the pointer meets them. The hover test and the click
// zone are separate because several screens mark a row where a click would not take it.
struct ChoiceLayout {
    int32_t column;         // text column of every row; row i stands on text row i + 2
    int32_t hover_offset;   // row i is marked when INT((mouse_y - hover_offset) / 16) = i
    int32_t hover_x_min;    // ... and hover_x_min < mouse_x <= hover_x_max
    int32_t hover_x_max;
    int16_t click_x_min;    // a click takes a row when click_x_min < mouse_x < click_x_max
    int16_t click_x_max;
    int32_t passes_per_second;
};

// Prints row `item` at the cursor (already placed), marked when `hovered`; ends the line.
using ChoiceRowPrinter = std::function<void(int16_t item, bool hovered)>;

// Runs the passes on the screen already shown until a row is clicked, pauses a quarter of a
// second, drops every queued key and returns that row (1..row_count; the list holds at least
// one row). A left button still held from the screen before picks nothing until it has been
// released. The marking follows the pointer as the previous pass's poll left it (on the first
// pass, as the screen before left it).
int16_t wait_for_choice(int16_t row_count, const ChoiceLayout& layout,
                        const ChoiceRowPrinter& print_row);


#include "creation/choice_list.h"

#include "console/rt.h"
#include "core/screen_toolkit.h"
#include "core/state.h"

namespace {

constexpr int16_t TOP_ROW = 2;
constexpr double PAUSE_AFTER_CHOICE = 0.25;

// INT is the floor, also for a pointer above the list.
int32_t floor_div16(int32_t value) { return value >= 0 ? value / 16 : -((15 - value) / 16); }

bool is_hovered(int16_t item, const ChoiceLayout& layout) {
    const bool on_row = floor_div16(int32_t{mouse_y} - layout.hover_offset) == item;
    return on_row && mouse_x > layout.hover_x_min && mouse_x <= layout.hover_x_max;
}

void print_rows(int16_t row_count, const ChoiceLayout& layout, const ChoiceRowPrinter& print_row) {
    for (int16_t item = 1; item <= row_count; ++item) {
        rt_locate(item + TOP_ROW, layout.column);
        print_row(item, is_hovered(item, layout));
    }
}

}  // namespace

int16_t wait_for_choice(int16_t row_count, const ChoiceLayout& layout,
                        const ChoiceRowPrinter& print_row) {
    start_taking_clicks();
    const int64_t keys_before_list = rt_keys_mark();
    int16_t clicked = 0;
    do {
        print_rows(row_count, layout, print_row);
        int16_t no_scroll = 0;
        poll_mouse(0, 0, no_scroll);
        clicked = get_clicked_row(TOP_ROW, row_count, layout.click_x_min, layout.click_x_max);
        rt_limit(layout.passes_per_second);
    } while (clicked == 0);
    rt_delay(PAUSE_AFTER_CHOICE);
    // The list read none of the keys typed while it waited: left queued, an Escape and a Q typed
    // at a list that cannot be left would reach the main menu as its next command and end the
    // program. Keys typed ahead before the list appeared were meant for the screen after it.
    rt_clear_keys_after(keys_before_list);
    return clicked;
}


/*
 * Turns counted label lists in the reference data into click lists. Each chooser reads the labels
 * at the current read position, draws its screen and title, and gives wait_for_choice a drawing
 * function called with a 1-based row and a hover flag. Callers position the read with
 * rt_restore_data first.
 */
#include "creation/labelled_list.h"

#include "console/rt.h"
#include "core/reference_tables.h"
#include "core/screen_toolkit.h"
#include "core/state.h"

std::vector<std::string> read_counted_labels() {
    const int16_t count = read_data_int16();
    // A count of zero or below gives an empty list and reads no labels.
    std::vector<std::string> labels(static_cast<size_t>(count > 0 ? count : 0));
    for (std::string& label : labels) rt_read_data_string(label);
    return labels;
}

namespace {

void print_title(std::string_view title, int32_t column) {
    rt_locate(1, column);
    rt_color(palette[14]);
    print_fitted(title, EndLine::yes);
    rt_color(palette[15]);
}

void print_row(std::string_view text, bool hovered) {
    if (hovered) rt_color(palette[12]);
    print_fitted(text, EndLine::yes);
    rt_color(palette[15]);
}

}  // namespace

int16_t choose_labelled_row(std::string_view title, const ChoiceLayout& layout) {
    const std::vector<std::string> labels = read_counted_labels();
    show_wide_dialog_screen();
    print_title(title, 15);
    return wait_for_choice(static_cast<int16_t>(labels.size()), layout,
                           [&labels](int16_t item, bool hovered) {
                               print_row(labels[static_cast<size_t>(item - 1)], hovered);
                           });
}

int16_t choose_numbered_row(std::string_view title, int32_t title_column,
                            const ChoiceLayout& layout) {
    const std::vector<std::string> labels = read_counted_labels();
    show_dialog_screen();
    print_title(title, title_column);
    return wait_for_choice(
        static_cast<int16_t>(labels.size()), layout, [&labels](int16_t item, bool hovered) {
            // The number text grows with the digits, so row 10 prints one column wider than row 9
            // and its label starts one column further right.
            const std::string number = rt_str_concat(rt_str_of_single(item), "  ");
            print_row(rt_str_concat(number, labels[static_cast<size_t>(item - 1)]), hovered);
        });
}

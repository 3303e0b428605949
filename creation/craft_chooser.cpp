/*
 * Reads the craft list from its data table and shows it as a choice list on the dialog screen. The
 * craft that is clicked names one of the two craft rows, which is then awarded the points. Only
 * "secondary" selects the secondary row; any other text, empty included, selects the primary row.
 */
#include "creation/craft_chooser.h"

#include <string>
#include <vector>

#include "console/rt.h"
#include "core/reference_tables.h"
#include "core/screen_toolkit.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "creation/choice_list.h"
#include "creation/labelled_list.h"

namespace {

// The row is marked from one pixel line above the cells a click takes.
constexpr ChoiceLayout CRAFT_LAYOUT{.column = 10, .hover_offset = 15,
                                    .hover_x_min = 120, .hover_x_max = 223,
                                    .click_x_min = 120, .click_x_max = 224,
                                    .passes_per_second = 30};

std::vector<std::string> read_crafts() {
    rt_restore_data(CRAFT_LIST);
    return read_counted_labels();
}

// The number as numbers print (a blank on each side), "-> " and the craft's name.
void print_craft_row(int16_t item, bool hovered, const std::string& craft) {
    // The hovered row is drawn in palette entry 12. The colour goes back to entry 15 after every
    // row, so the next row and any later text are not highlighted.
    if (hovered) rt_color(palette[12]);
    print_fitted(rt_str_concat(rt_str_of_integer(item), " "));
    print_fitted("-> ");
    print_fitted(craft, EndLine::yes);
    rt_color(palette[15]);
}

}  // namespace

void choose_craft(int16_t points, std::string_view which) {
    const std::vector<std::string> crafts = read_crafts();
    show_dialog_screen();
    rt_locate(1, 8);
    rt_color(palette[14]);
    print_fitted(rt_str_concat(rt_str_concat("Choose ", which), " craft"), EndLine::yes);
    rt_color(palette[15]);
    // Items are numbered from 1, so item i prints crafts[i - 1], and the returned row maps back to
    // a craft the same way.
    const int16_t chosen = wait_for_choice(
        static_cast<int16_t>(crafts.size()), CRAFT_LAYOUT, [&crafts](int16_t item, bool hovered) {
            print_craft_row(item, hovered, crafts[item - 1]);
        });
    const int16_t row =
        rt_str_equal(which, "secondary") ? SKILL_SECONDARY_CRAFT : SKILL_PRIMARY_CRAFT;
    // The row is renamed before it is awarded, so the points go to the craft the player chose. On
    // a first award of a row without a base, add_skill_bonus also adds the category modifier: 10
    // points with a modifier of 5 give 15.
    rt_str_assign(skills(row, current_slot).name, crafts[chosen - 1]);
    add_skill_bonus(row, points);
}

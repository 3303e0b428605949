#include "creation/skill_choosers.h"

#include <string>
#include <vector>

#include "console/rt.h"
#include "core/reference_tables.h"
#include "core/screen_toolkit.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "creation/choice_list.h"

namespace {

// The skill chooser marks a row on exactly the cells a click takes; the lore and weapon-skill
// choosers mark it from one pixel line higher.
constexpr ChoiceLayout SKILL_LAYOUT{.column = 6, .hover_offset = 16,
                                    .hover_x_min = 48, .hover_x_max = 263,
                                    .click_x_min = 48, .click_x_max = 264,
                                    .passes_per_second = 50};
constexpr ChoiceLayout LORE_LAYOUT{.column = 6, .hover_offset = 15,
                                   .hover_x_min = 40, .hover_x_max = 263,
                                   .click_x_min = 40, .click_x_max = 264,
                                   .passes_per_second = 50};
constexpr ChoiceLayout WEAPON_LAYOUT{.column = 10, .hover_offset = 15,
                                     .hover_x_min = 80, .hover_x_max = 303,
                                     .click_x_min = 80, .click_x_max = 304,
                                     .passes_per_second = 50};

using SkillList = std::vector<int16_t>;

// A counted list of skill rows, read whole from its first item.
SkillList read_skill_list(int32_t list_position) {
    rt_restore_data(list_position);
    const int16_t count = read_data_int16();
    SkillList list;
    for (int16_t i = 1; i <= count; ++i) list.push_back(read_data_int16());
    return list;
}

// "Choose ... (" + the points with their leading blank and one blank behind + ")".
std::string points_in_brackets(std::string_view opening, int16_t points) {
    return rt_str_concat(rt_str_concat(opening, rt_str_of_integer(points)), " )");
}

void print_title(int32_t column, std::string_view title) {
    rt_locate(1, column);
    print_fitted(title, EndLine::yes);
}

// Waits for a click on one of the listed skills, then awards it.
void award_chosen(const SkillList& list, const ChoiceLayout& layout, int16_t points) {
    const int16_t chosen = wait_for_choice(
        static_cast<int16_t>(list.size()), layout, [&list](int16_t item, bool hovered) {
            print_skill_choice_line(rt_ltrim(rt_str_of_integer(item)), list[item - 1],
                                    hovered ? 1 : 0);
        });
    add_skill_bonus(list[chosen - 1], points);
}

// The reference list a weapon class selects, or -1 for none.
int32_t weapon_list_of(std::string_view skill_class) {
    if (rt_str_equal(skill_class, "1H")) return ONE_HANDED_SKILL_LIST;
    if (rt_str_equal(skill_class, "2H")) return TWO_HANDED_SKILL_LIST;
    if (rt_str_equal(skill_class, "ALL")) return MELEE_SKILL_LIST;
    if (rt_str_equal(skill_class, "MS")) return MISSILE_SKILL_LIST;
    return -1;
}

}  // namespace

void choose_skill_bonus(int16_t first_skill, int16_t second_skill, int16_t third_skill,
                        int16_t points) {
    SkillList list{first_skill, second_skill};
    if (third_skill != 0) list.push_back(third_skill);
    show_dialog_screen();
    rt_color(palette[14]);
    print_title(14, "CHOOSE SKILL");
    award_chosen(list, SKILL_LAYOUT, points);
}

void choose_lore(int16_t points, std::string_view kind) {
    const SkillList list = read_skill_list(LORE_SKILL_LIST);
    show_dialog_screen();
    rt_color(palette[14]);
    if (kind.empty()) {
        print_title(11, points_in_brackets("Choose Lore (", points));
    } else {
        const std::string opening = rt_str_concat(rt_str_concat("Choose ", kind), " Lore (");
        print_title(7, points_in_brackets(opening, points));
    }
    rt_color(palette[15]);
    award_chosen(list, LORE_LAYOUT, points);
}

void choose_weapon_skill(std::string_view skill_class, int16_t points, std::string_view label) {
    const int32_t list_position = weapon_list_of(skill_class);
    if (list_position < 0) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL);
        return;
    }
    const SkillList list = read_skill_list(list_position);
    show_wide_dialog_screen();
    // No colour of its own: every screen drawn on the wide dialog screen leaves entry 15 there.
    const std::string opening = rt_str_concat(rt_str_concat("Choose ", label), " weapon (+");
    print_title(10, points_in_brackets(opening, points));
    award_chosen(list, WEAPON_LAYOUT, points);
}

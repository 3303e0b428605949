#include "screens/sheet_skills.h"

#include "console/rt.h"
#include "core/screen_toolkit.h"
#include "core/state.h"

namespace {

constexpr int16_t MOST_SHOWN_WITH_FOOTER_ROOM = 89;
constexpr int16_t FIRST_BLOCK_ROW = 10;
constexpr int16_t LAST_BLOCK_ROW = 39;
// The footer two rows below must stay above the menu row: at most 77 shown skills.
constexpr int16_t LAST_ROW_WITH_FOOTER = 35;
constexpr int16_t COLUMN_STEP = 27;
constexpr int16_t COLUMNS = 3;

bool always_shown(const SkillRow& row) { return row.experience_check == 1 || row.bonus_count > 0; }

bool is_shown(const SkillRow& row, int32_t threshold) {
    return always_shown(row) || row.value > threshold;
}

int16_t count_shown(int32_t threshold) {
    int16_t shown = 0;
    for (int16_t k = 1; k <= rt_ubound(skills, 1); ++k)
        if (is_shown(skills(k, current_slot), threshold)) ++shown;
    return shown;
}

// Whether a higher threshold could still hide a row.
bool can_hide_more(int32_t threshold) {
    for (int16_t k = 1; k <= rt_ubound(skills, 1); ++k) {
        const SkillRow& row = skills(k, current_slot);
        if (!always_shown(row) && row.value > threshold) return true;
    }
    return false;
}

struct Threshold {
    int32_t value = 0;
    int16_t shown = 0;
};

// The smallest threshold that leaves at most 89 rows shown; when awards and checks alone keep
// more in view, the search stops where raising it would hide nothing more.
Threshold find_threshold() {
    Threshold t;
    for (;; ++t.value) {
        t.shown = count_shown(t.value);
        if (t.shown <= MOST_SHOWN_WITH_FOOTER_ROOM || !can_hide_more(t.value)) return t;
    }
}

void print_skill_line(const SkillRow& row) {
    if (row.bonus_count != 0) rt_color(palette[15]);
    const std::string name = rt_str_fixed_view(row.name);
    print_fitted(name);
    rt_print_using_int64("###", row.value, EndLine::no);
    if (row.experience_check == 1) {
        print_fitted(" *");
    }
    rt_color(palette[10]);
}

void print_footer(int16_t base_row, int16_t hidden, int32_t threshold) {
    rt_locate(base_row + 2, 1);
    std::string text = rt_str_concat(rt_str_of_integer(hidden), " ");
    text = rt_str_concat(text, "additional skills ");
    text = rt_str_concat(text, rt_str_concat(rt_str_of_integer(threshold), " "));
    text = rt_str_concat(text, "% or less not shown.");
    print_fitted(text, EndLine::yes);
}

}  // namespace

void print_sheet_skills() {
    const Threshold threshold = find_threshold();
    const bool overfull = threshold.shown > MOST_SHOWN_WITH_FOOTER_ROOM;
    const int16_t last_row = overfull ? LAST_BLOCK_ROW : threshold.shown / 3 + FIRST_BLOCK_ROW;
    const int16_t hidden = SKILL_COUNT - threshold.shown;
    int16_t row = FIRST_BLOCK_ROW, column = 1, column_index = 0;
    rt_color(palette[10]);
    for (int16_t k = 1; k <= rt_ubound(skills, 1) && column_index < COLUMNS; ++k) {
        const SkillRow& skill = skills(k, current_slot);
        if (is_shown(skill, threshold.value)) {
            rt_locate(row, column);
            print_skill_line(skill);
            ++row;
        }
        if (row > last_row) {
            row = FIRST_BLOCK_ROW;
            column += COLUMN_STEP;
            ++column_index;
        }
    }
    // The footer goes two rows below the columns' last row, also when no skill is shown at all
    // (the first column then never fills, and a footer counted from row 0 would land on row 2,
    // over the characteristics).
    if (!overfull && has_characteristics(current_slot) > 0 && last_row <= LAST_ROW_WITH_FOOTER)
        print_footer(last_row, hidden, threshold.value);
}

/*
 * Runs a creation step inside a started program with slot 1 current and reads the visible screen
 * back as text, taking each text cell as 8 pixels wide and each text row as 16 pixels tall. Slot
 * 1's skill rows are recorded between `before` and `step`, and gains compares that record with the
 * current rows.
 */
#include "support/creation_run.h"

#include <ostream>

#include "support/screen_cells.h"

namespace {

std::vector<std::string> visible_text(std::initializer_list<Colour> colours) {
    return read_screen_text(image_frame(rt_visible_screen()), colours);
}

int visible_columns() { return rt_image_width(rt_visible_screen()) / 8; }

}  // namespace

std::ostream& operator<<(std::ostream& out, const SkillGain& gain) {
    return out << "+" << gain.value << " (" << gain.count << " award(s))";
}

// The record is taken after before() runs, so skill changes that before makes never count as
// gains. returned_ stays false while step is still waiting for a click.
CreationRun::CreationRun(std::function<void()> step, std::function<void()> before) {
    program_.run([this, step, before] {
        current_slot = 1;
        has_characteristics(1) = 1;
        before();
        for (int16_t r = 1; r <= SKILL_COUNT; ++r) skills_before_.push_back(skills(r, 1));
        step();
        returned_ = true;
    });
}

std::string CreationRun::title() const {
    const std::vector<std::string> lines = visible_text({palette[12], palette[14], palette[15]});
    // The full width of row 1 is read and both ends are trimmed, so the title compares equal
    // wherever it sits on the row.
    return rt_ltrim(rt_rtrim(text_at(lines, 1, 1, visible_columns())));
}

std::string CreationRun::row_text(int row, int column, Colour colour) const {
    return rt_rtrim(text_at(visible_text({colour}), row, column, visible_columns() - column + 1));
}

std::string CreationRun::list_text() const {
    // A list's first row takes the title's colour until the first pass has set another.
    const std::vector<std::string> lines =
        visible_text({palette[12], palette[14], palette[15]});
    std::string text;
    // lines[0] is text row 1, so index 2 is row 3, the first list row.
    for (size_t row = 2; row < lines.size(); ++row) text += rt_rtrim(lines[row]) + "\n";
    return text;
}

std::vector<int> CreationRun::rows_in(Colour colour) const {
    return rows_with_text(visible_text({colour}), 1, visible_columns());
}

// Item 1 is text row 3, whose middle is pixel row 16 * 2 + 8 = 40.
void CreationRun::pick(int item, float x) { host().click(x, middle_of_text_row(item + 2)); }

SkillGains CreationRun::gains() const {
    SkillGains found;
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) {
        const SkillRow& before = skills_before_[static_cast<size_t>(r - 1)];
        const SkillRow& now = skills(r, 1);
        const SkillGain gain{now.value - before.value, now.bonus_count - before.bonus_count};
        // Rows where neither the value nor the count changed are left out, so an empty map means
        // the step gave nothing.
        if (gain != SkillGain{0, 0}) found[r] = gain;
    }
    return found;
}

float middle_of_text_row(int row) { return static_cast<float>(16 * (row - 1) + 8); }

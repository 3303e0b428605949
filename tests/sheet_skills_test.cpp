// The skill block of the sheet: which skills it shows, in how many rows per column, the colours
// and marks of a line, the footer that counts the hidden ones, and a block with more skills
// that must be shown than it has lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/session_roster.h"

namespace {

// `count` consecutive skill rows with the same value, awards and check.
struct SkillGroup {
    int16_t count;
    int16_t value;
    int16_t bonus_count = 0;
    int16_t experience_check = 0;
};

// Slot 1 as a character (or blank) whose skill rows 1.. follow the groups in order; every
// other row has value 0, no award and no check. The sheet is then drawn again.
void show_skills(HeadlessHost& host, const std::vector<SkillGroup>& groups, bool with_characteristics = true) {
    place_characters(1);
    has_characteristics(1) = with_characteristics ? 1 : 0;
    int16_t row = 1;
    for (int16_t k = 1; k <= SKILL_COUNT; ++k) {
        SkillRow& skill = skills(k, 1);
        skill.value = 0;
        skill.bonus_count = 0;
        skill.experience_check = 0;
    }
    for (const SkillGroup& group : groups) {
        for (int16_t i = 0; i < group.count; ++i, ++row) {
            SkillRow& skill = skills(row, 1);
            skill.value = group.value;
            skill.bonus_count = group.bonus_count;
            skill.experience_check = group.experience_check;
        }
    }
    host.key("X");  // no command: the sheet is drawn again
}

std::string name_of(int16_t row) { return rt_str_fixed_view(skills(row, 1).name); }

std::vector<int> rows_from(int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) rows.push_back(row);
    return rows;
}

constexpr int COLUMN_STARTS[3] = {1, 28, 55};
constexpr int LINE_CELLS = 23;  // 18 for the name, 3 for the value, 2 for the mark

// The rows above the menu row (row 40, printed partly in white) on which the column has text.
std::vector<int> column_rows(const std::vector<std::string>& lines, int column) {
    const int first = COLUMN_STARTS[column];
    std::vector<int> rows = rows_with_text(lines, first, first + LINE_CELLS - 1);
    std::erase_if(rows, [](int row) { return row >= 40; });
    return rows;
}

}  // namespace

// The threshold is the smallest that leaves at most 89 lines; the columns are each
// floor(shown / 3) + 1 lines long from row 10, filled in turn; the footer stands two rows
// below the columns' last row while that row is 35 at most, and only for a character.
TEST(SheetSkills, ColumnsAndFooterFollowTheNumberShown) {
    struct Case {
        const char* what;
        std::vector<SkillGroup> groups;
        bool with_characteristics;
        int last_rows[3];
        int footer_row;  // 0: none
        const char* footer;
    };
    const Case cases[] = {
        {"89 shown", {{89, 10}}, true, {39, 39, 38}, 0, ""},
        {"90 above 0: a value equal to the threshold is hidden", {{89, 10}, {1, 1}}, true,
         {39, 39, 38}, 0, ""},
        {"78 shown", {{78, 10}}, true, {36, 36, 33}, 0, ""},
        {"77 shown", {{77, 10}}, true, {35, 35, 34}, 37,
         " 38 additional skills  0 % or less not shown."},
        {"threshold raised to 2", {{77, 10}, {13, 2}}, true, {35, 35, 34}, 37,
         " 38 additional skills  2 % or less not shown."},
        {"a blank character has no footer", {{77, 10}}, false, {35, 35, 34}, 0, ""},
        {"5 shown", {{5, 10}}, true, {11, 11, 10}, 13,
         " 110 additional skills  0 % or less not shown."},
        {"nothing shown: the footer stays below the header", {}, true, {0, 0, 0}, 12,
         " 115 additional skills  0 % or less not shown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        show_skills(session.host, c.groups, c.with_characteristics);
        const auto lines = read_screen_text(session.host.last_frame(), {palette[10]});
        const std::string footer = c.footer;
        for (int column = 0; column < 3; ++column) {
            std::vector<int> expected = c.last_rows[column] ? rows_from(10, c.last_rows[column]) : std::vector<int>{};
            const int footer_end = static_cast<int>(footer.size());
            if (c.footer_row && COLUMN_STARTS[column] <= footer_end) expected.push_back(c.footer_row);
            EXPECT_EQ(column_rows(lines, column), expected) << "column " << column + 1;
        }
        if (c.footer_row) {
            EXPECT_EQ(text_at(lines, c.footer_row, 1, static_cast<int>(footer.size()) + 1), footer + " ");
        }
        if (c.last_rows[0]) {
            EXPECT_EQ(text_at(lines, 10, 1, 21), name_of(1) + " 10") << "the first line";
        }
        EXPECT_EQ(rows_with_text(lines, 1, 100).front(), c.last_rows[0] ? 10 : c.footer_row)
            << "nothing above the block";
    }
}

// The columns take the shown skills in row order.
TEST(SheetSkills, ColumnsContinueInRowOrder) {
    ProgramSession session;
    show_skills(session.host, {{77, 10}});
    const auto lines = read_screen_text(session.host.last_frame(), {palette[10]});
    EXPECT_EQ(text_at(lines, 35, 1, 21), name_of(26) + " 10");
    EXPECT_EQ(text_at(lines, 10, 28, 21), name_of(27) + " 10");
    EXPECT_EQ(text_at(lines, 10, 55, 21), name_of(53) + " 10");
    EXPECT_EQ(text_at(lines, 34, 55, 21), name_of(77) + " 10");
}

// An awarded skill is white, its mark too; any other shown skill light green; a check adds
// " *"; a value too wide for "###" prints whole behind "%" and pushes the mark right.
TEST(SheetSkills, LineColoursMarksAndWideValues) {
    ProgramSession session;
    show_skills(session.host, {{1, 0, 1, 0}, {1, 0, 0, 1}, {1, 1000, 0, 1}, {1, 45, 2, 1}, {1, 7}});
    const Frame& frame = session.host.last_frame();
    const auto green = read_screen_text(frame, {palette[10]});
    const auto white = read_screen_text(frame, {palette[15]});
    struct Line {
        int row, column;
        int16_t skill;
        const char* rest;
        bool awarded;
    };
    const Line expected[] = {
        {10, 1, 1, "  0  ", true},   {11, 1, 2, "  0 *", false}, {10, 28, 3, "%1000 *", false},
        {11, 28, 4, " 45 *", true},  {10, 55, 5, "  7  ", false},
    };
    for (const Line& line : expected) {
        SCOPED_TRACE(line.skill);
        const std::string text = name_of(line.skill) + line.rest;
        const int length = static_cast<int>(text.size());
        EXPECT_EQ(text_at(line.awarded ? white : green, line.row, line.column, length), text);
        EXPECT_EQ(text_at(line.awarded ? green : white, line.row, line.column, length),
                  std::string(text.size(), ' '));
    }
}

// When more than 89 skills carry an award or a check, the search still ends: the first 90
// shown fill three columns of rows 10..39, no footer, and nothing is drawn outside the block.
TEST(SheetSkills, MoreThanEightyNineAlwaysShownFillsTheBlockAndStops) {
    struct Case {
        const char* what;
        std::vector<SkillGroup> groups;
        int palette_entry;  // read when the session has built the palette
        int last_rows[3];
        int16_t first_of_column[3];
    };
    const Case cases[] = {
        {"95 awarded", {{95, 5, 1, 0}}, 15, {39, 39, 39}, {1, 31, 61}},
        {"92 checked", {{92, 0, 0, 1}}, 10, {39, 39, 39}, {1, 31, 61}},
        {"80 awarded and 12 that a threshold of 50 hides", {{80, 0, 1, 0}, {12, 50}}, 15,
         {36, 36, 35}, {1, 28, 55}},
    };
    // The same character with a short block: everything outside the block must look the same.
    Frame reference;
    {
        ProgramSession session;
        show_skills(session.host, {{30, 5}});
        reference = session.host.last_frame();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        show_skills(session.host, c.groups);
        const Frame& frame = session.host.last_frame();
        const auto lines = read_screen_text(frame, {palette[c.palette_entry]});
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(column_rows(lines, column), rows_from(10, c.last_rows[column])) << "column " << column + 1;
            EXPECT_EQ(text_at(lines, 10, COLUMN_STARTS[column], 18), name_of(c.first_of_column[column]));
        }
        const auto green = read_screen_text(frame, {palette[10]});
        EXPECT_TRUE(rows_with_text(green, 1, 100).empty() || rows_with_text(green, 1, 100).back() <= 39)
            << "no footer";
        size_t differing_outside = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const bool in_block = y >= 144 && y <= 623 && x <= 615;
                const size_t i = static_cast<size_t>(y * frame.width + x);
                if (!in_block && frame.pixels[i] != reference.pixels[i]) ++differing_outside;
            }
        }
        EXPECT_EQ(differing_outside, 0u);
    }
}

// The craft chooser on the headless host after a real start-up: the nine crafts as the player
// reads them, the pixels that mark and take a row, and the craft row of the current character
// that the choice names and awards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "creation/craft_chooser.h"
#include "support/screen_cells.h"
#include "support/started_program.h"

namespace {

const std::string CRAFT_PLACEHOLDER = "Craft_____________";

// What a craft row of slot 1 holds: all 18 cells of its name, its value and its award count.
struct CraftRow {
    std::string name;
    int value, count;
    bool operator==(const CraftRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CraftRow& row) {
    return out << "\"" << row.name << "\" " << row.value << " (" << row.count << ")";
}

CraftRow craft_row(int16_t row) {
    const SkillRow& skill = skills(row, 1);
    return {rt_str_fixed_view(skill.name), skill.value, skill.bonus_count};
}

// `name` in the 18 cells of a skill name.
std::string padded(const std::string& name) { return name + std::string(18 - name.size(), ' '); }

// The program started with slot 1 current and its craft rows at their base of 10, running the
// calls of `choosers` one after the other; `returned` turns true once all are over.
class CraftRun {
public:
    explicit CraftRun(const std::function<void()>& choosers) {
        program_.run([this, choosers] {
            current_slot = 1;
            skills(SKILL_PRIMARY_CRAFT, 1).value = 10;
            skills(SKILL_SECONDARY_CRAFT, 1).value = 10;
            choosers();
            returned_ = true;
        });
    }
    HeadlessHost& host() { return program_.host(); }
    bool returned() const { return returned_; }

private:
    StartedProgram program_;
    bool returned_ = false;
};

// The text rows of the dialog screen that show anything in `colour`.
std::vector<int> rows_in(Colour colour) {
    const Frame frame = image_frame(dialog_screen);
    return rows_with_text(read_screen_text(frame, {colour}), 1, frame.width / 8);
}

std::string row_text(int row, Colour colour) {
    const Frame frame = image_frame(dialog_screen);
    return rt_rtrim(text_at(read_screen_text(frame, {colour}), row, 1, frame.width / 8));
}

// Pixel row of the middle of text row `row`.
float middle_of_text_row(int row) { return static_cast<float>(16 * (row - 1) + 8); }

}  // namespace

// The title names the label ("Choose  craft" with two blanks when it is empty) at column 8 in
// yellow; the crafts follow in table order from text row 3, column 10, in white.
TEST(CraftChooser, ListsTheNineCraftsUnderItsTitle) {
    const std::vector<std::string> crafts = {"Brewer", "Carpenter", "Jeweler",  "Leatherworker",
                                             "Mason",  "Potter",    "Redsmith", "Tanner",
                                             "Weaver"};
    const struct Case {
        const char* which;
        const char* title;
    } cases[] = {
        {"primary", "       Choose primary craft"},
        {"secondary", "       Choose secondary craft"},
        {"", "       Choose  craft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CraftRun run([&c] { choose_craft(30, c.which); });
        ASSERT_EQ(rt_visible_screen(), dialog_screen);
        EXPECT_EQ(row_text(1, palette[14]), c.title);
        for (int i = 1; i <= 9; ++i) {
            const std::string craft = crafts[static_cast<size_t>(i - 1)];
            const std::string line = "          " + std::to_string(i) + " -> " + craft;
            EXPECT_EQ(row_text(i + 2, palette[15]), line) << "entry " << i;
        }
        EXPECT_EQ(rows_in(palette[15]), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_FALSE(run.returned());
    }
}

// A click takes the entry on its own text row for 120 < x < 224; the marking band starts one
// pixel line higher, where a click takes the entry above (nothing above the first).
TEST(CraftChooser, TakesAClickOnlyInsideItsZone) {
    const struct Case {
        const char* name;
        float x, y;
        const char* chosen;  // nullptr: nothing taken
    } cases[] = {
        {"left bound", 120, 40, nullptr},
        {"right bound", 224, 40, nullptr},
        {"far outside", 10, 40, nullptr},
        {"left end of text row 3", 121, 32, "Brewer"},
        {"right end of text row 11", 223, 175, "Weaver"},
        {"below the list", 150, 176, nullptr},
        {"marking band of the first entry", 150, 31, nullptr},
        {"marking band of the second entry", 150, 47, "Brewer"},
        {"middle of text row 8", 150, middle_of_text_row(8), "Potter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CraftRun run([] { choose_craft(30, "primary"); });
        run.host().click(c.x, c.y);
        EXPECT_EQ(run.returned(), c.chosen != nullptr);
        const CraftRow expected = c.chosen == nullptr ? CraftRow{CRAFT_PLACEHOLDER, 10, 0}
                                                      : CraftRow{padded(c.chosen), 40, 1};
        EXPECT_EQ(craft_row(SKILL_PRIMARY_CRAFT), expected);
    }
}

// The entry under the pointer shows in light red for 120 < x <= 223 on the band from pixel row
// 16 i + 15 to 16 i + 30; all others in white.
TEST(CraftChooser, MarksTheEntryUnderThePointer) {
    const struct Case {
        float x, y;
        int marked_text_row;  // 0: none
    } cases[] = {
        {121, 31, 3}, {223, 46, 3}, {223, 47, 4}, {150, 174, 11},
        {150, 175, 0}, {120, 40, 0}, {224, 40, 0}, {150, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        CraftRun run([] { choose_craft(15, ""); });
        run.host().move(c.x, c.y);
        std::vector<int> marked, white;
        for (int text_row = 3; text_row <= 11; ++text_row)
            (text_row == c.marked_text_row ? marked : white).push_back(text_row);
        EXPECT_EQ(rows_in(palette[12]), marked);
        EXPECT_EQ(rows_in(palette[15]), white);
    }
}

// The Crafter's two calls name and award each craft row once, even with the same craft twice;
// the Farmer's one call with the empty label names and awards the primary row only.
TEST(CraftChooser, NamesAndAwardsTheRowItsLabelSelects) {
    const auto crafter = [] {
        choose_craft(30, "primary");
        choose_craft(20, "secondary");
    };
    const struct Case {
        const char* name;
        std::function<void()> choosers;
        std::vector<int> clicked_text_rows;
        CraftRow primary, secondary;
    } cases[] = {
        {"crafter", crafter, {5, 10}, {padded("Jeweler"), 40, 1}, {padded("Tanner"), 30, 1}},
        {"crafter, the same craft twice", crafter, {6, 6}, {padded("Leatherworker"), 40, 1},
         {padded("Leatherworker"), 30, 1}},
        {"farmer", [] { choose_craft(15, ""); }, {11},
         {padded("Weaver"), 25, 1}, {CRAFT_PLACEHOLDER, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CraftRun run(c.choosers);
        // Each click is released during the pause after its choice: the next call then waits for
        // a click of its own.
        for (int text_row : c.clicked_text_rows)
            run.host().click(150, middle_of_text_row(text_row));
        EXPECT_TRUE(run.returned());
        EXPECT_EQ(craft_row(SKILL_PRIMARY_CRAFT), c.primary);
        EXPECT_EQ(craft_row(SKILL_SECONDARY_CRAFT), c.secondary);
    }
}

// Closing the window while the crafts are listed ends the program with nothing named or awarded.
TEST(CraftChooser, ClosingTheWindowEndsTheProgramWithoutAChoice) {
    CraftRun run([] { choose_craft(30, "primary"); });
    run.host().key("1");
    run.host().request_stop();
    run.host().run();
    EXPECT_TRUE(run.host().ended());
    EXPECT_FALSE(run.returned());
    EXPECT_EQ(craft_row(SKILL_PRIMARY_CRAFT), (CraftRow{CRAFT_PLACEHOLDER, 10, 0}));
}

// The skill, lore and weapon-skill choosers on the headless host after a real start-up: what the
// player reads and where, which pixels mark a row and which take a click, and the one award each
// call makes to the current character.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "creation/skill_choosers.h"
#include "support/list_pacing.h"
#include "support/screen_cells.h"
#include "support/started_program.h"

namespace {

// A chooser started on slot 1 of a freshly started program; `returned` turns true once the call
// is over.
class ChooserRun {
public:
    explicit ChooserRun(const std::function<void()>& chooser,
                        const std::function<void()>& before = [] {}) {
        program_.run([this, chooser, before] {
            current_slot = 1;
            before();
            chooser();
            returned_ = true;
        });
    }
    HeadlessHost& host() { return program_.host(); }
    bool returned() const { return returned_; }
    // The left button goes down at (x, y) and stays down.
    void press_at(float x, float y) {
        host().move(x, y);
        host().press();
    }

private:
    StartedProgram program_;
    bool returned_ = false;
};

// Text row `row` of `screen` as shown in `colour`, trailing blanks removed.
std::string row_text(ImageHandle screen, int row, Colour colour) {
    const Frame frame = image_frame(screen);
    return rt_rtrim(text_at(read_screen_text(frame, {colour}), row, 1, frame.width / 8));
}

// The text rows of `screen` that show anything in `colour`.
std::vector<int> rows_in(ImageHandle screen, Colour colour) {
    const Frame frame = image_frame(screen);
    return rows_with_text(read_screen_text(frame, {colour}), 1, frame.width / 8);
}

// The rows of slot 1 that hold an award, with their award counts.
std::vector<std::pair<int, int>> awards() {
    std::vector<std::pair<int, int>> found;
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) {
        const int16_t count = skills(r, 1).bonus_count;
        if (count > 0) found.emplace_back(r, count);
    }
    return found;
}

// A list line as the player reads it: label, "-> ", the name in its 18 cells, " (", the value.
std::string list_line(int item, const std::string& name, const std::string& value) {
    return std::to_string(item) + "-> " + name + std::string(18 - name.size(), ' ') + " (" +
           value + " )";
}

// Pixel row of the middle of text row `row`.
float middle_of_text_row(int row) { return static_cast<float>(16 * (row - 1) + 8); }

const std::vector<std::string> LORE_NAMES = {
    "Animal Lore",      "Celestial Lore",   "Cult Lore_________", "Elder Race Lore",
    "Homeland Lore",    "Home Lore Othr 1", "Home Lore Othr 2",   "Mineral Lore",
    "Plant Lore",       "Spirit Lore"};
const std::vector<std::string> ONE_HANDED_NAMES = {"1H Axe", "Broadsword", "Dagger",
                                                   "1H Hammer", "Kopis", "1H Mace",
                                                   "Rapier", "Shortsword", "1H Spear"};
const std::vector<std::string> TWO_HANDED_NAMES = {"2H Axe", "2H Hammer", "2H Mace", "Pike",
                                                   "Quarterstaff", "2H Spear", "2H Sword"};
const std::vector<std::string> MELEE_NAMES = {
    "1H Axe",  "2H Axe",  "Broadsword", "Dagger",       "Fist",   "Grapple",    "1H Hammer",
    "2H Hammer", "Kick",  "Kopis",      "1H Mace",      "2H Mace", "Pike",      "Quarterstaff",
    "Rapier",  "Shortsword", "1H Spear", "2H Spear",    "2H Sword"};
const std::vector<std::string> MISSILE_NAMES = {
    "Arbalest", "Axe, Thrown", "Composite Bow", "Crossbow", "Dagger, Throwing", "Elf Bow",
    "Javelin",  "Pole Lasso",  "Rock",          "Self Bow", "Sling",            "Staff Sling"};

// The three choosers with the arguments the tests of zones and marks use.
void skill_chooser() { choose_skill_bonus(10, 11, 0, 10); }
void lore_chooser() { choose_lore(10, ""); }
void weapon_chooser() { choose_weapon_skill("MS", 15, "missile"); }

}  // namespace

// Each list shows its title once and its skills from text row 3 on, item k on text row k + 2,
// each with its current name and value; clicking the last line awards the last skill listed.
TEST(SkillChoosers, ListTheirSkillsUnderTheirTitles) {
    const struct Case {
        const char* name;
        std::function<void()> chooser;
        bool wide;
        std::string title;
        int title_entry;  // palette entry of the title
        int column;
        std::vector<std::string> names;
        int last_row;  // the skill row the last line stands for
    } cases[] = {
        {"two skills", [] { choose_skill_bonus(97, 58, 0, 20); }, false,
         "             CHOOSE SKILL", 14, 6, {"Composite Bow", "Spirit Lore"}, 58},
        {"three skills, one renamed", [] { choose_skill_bonus(19, 21, 28, 25); }, false,
         "             CHOOSE SKILL", 14, 6,
         {"Spk Own Language", "Spk Esrolian", "Customs Local"}, 28},
        {"lore without a kind", [] { choose_lore(10, ""); }, false,
         "          Choose Lore ( 10 )", 14, 6, LORE_NAMES, 58},
        {"primary lore", [] { choose_lore(30, "primary"); }, false,
         "      Choose primary Lore ( 30 )", 14, 6, LORE_NAMES, 58},
        {"one-handed", [] { choose_weapon_skill("1H", 15, "secondary"); }, true,
         "         Choose secondary weapon (+ 15 )", 9, 10, ONE_HANDED_NAMES, 93},
        {"two-handed", [] { choose_weapon_skill("2H", 20, "cultural"); }, true,
         "         Choose cultural weapon (+ 20 )", 9, 10, TWO_HANDED_NAMES, 114},
        {"every melee skill", [] { choose_weapon_skill("ALL", 30, "primary"); }, true,
         "         Choose primary weapon (+ 30 )", 9, 10, MELEE_NAMES, 114},
        {"missile", [] { choose_weapon_skill("MS", 10, "cultural missile"); }, true,
         "         Choose cultural missile weapon (+ 10 )", 9, 10, MISSILE_NAMES, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wide dialog screen keeps whatever colour was last set on it: the title takes it.
        ChooserRun run(c.chooser, [] {
            rt_str_assign(skills(21, 1).name, "Spk Esrolian");
            skills(21, 1).value = -5;
            skills(97, 1).value = 5;
            rt_set_dest(wide_dialog_screen);
            rt_color(palette[9]);
        });
        const ImageHandle screen = c.wide ? wide_dialog_screen : dialog_screen;
        ASSERT_EQ(rt_visible_screen(), screen);
        EXPECT_EQ(row_text(screen, 1, palette[c.title_entry]), c.title);
        const int n = static_cast<int>(c.names.size());
        std::vector<int> line_rows;
        for (int k = 1; k <= n; ++k) {
            line_rows.push_back(k + 2);
            const std::string name = c.names[static_cast<size_t>(k - 1)];
            const std::string value = name == "Composite Bow" ? " 5"
                                      : name == "Spk Esrolian" ? "-5"
                                                               : " 0";
            const std::string indent(static_cast<size_t>(c.column - 1), ' ');
            EXPECT_EQ(row_text(screen, k + 2, palette[15]), indent + list_line(k, name, value))
                << "item " << k;
        }
        EXPECT_EQ(rows_in(screen, palette[15]), line_rows) << "nothing else in the lines' colour";
        EXPECT_TRUE(awards().empty());
        run.press_at(8.0f * static_cast<float>(c.column + 3), middle_of_text_row(n + 2));
        EXPECT_TRUE(run.returned());
        EXPECT_EQ(awards(), (std::vector<std::pair<int, int>>{{c.last_row, 1}}));
    }
}

// A row is taken while the left button is down on its own text row strictly inside the zone:
// 48..264 for skills, 40..264 for lore, 80..304 for weapons, both bounds excluded. Below the
// last line and above the first nothing is taken; the lore and weapon lists' marking band starts
// one pixel line above the first row, where a click still takes nothing.
TEST(SkillChoosers, TakeAClickOnlyInsideTheirZones) {
    const struct Case {
        const char* name;
        void (*chooser)();
        float x, y;
        int awarded_row;  // 0: nothing taken, the chooser still waits
    } cases[] = {
        {"skill, left bound", skill_chooser, 48, 40, 0},
        {"skill, just inside the left bound", skill_chooser, 49, 40, 10},
        {"skill, just inside the right bound", skill_chooser, 263, 63, 11},
        {"skill, right bound", skill_chooser, 264, 40, 0},
        {"skill, text row 5 with two lines", skill_chooser, 100, 64, 0},
        {"skill, top of text row 3", skill_chooser, 100, 32, 10},
        {"skill, above text row 3", skill_chooser, 100, 31, 0},
        {"three skills, text row 5", [] { choose_skill_bonus(10, 11, 12, 10); }, 100, 64, 12},
        {"lore, left bound", lore_chooser, 40, 40, 0},
        {"lore, just inside", lore_chooser, 41, 40, 23},
        {"lore, right edge", lore_chooser, 263, 191, 58},
        {"lore, right bound", lore_chooser, 264, 40, 0},
        {"lore, marking band of item 1", lore_chooser, 100, 31, 0},
        {"lore, marking band of item 2", lore_chooser, 100, 47, 23},
        {"weapon, left bound", weapon_chooser, 80, 40, 0},
        {"weapon, just inside", weapon_chooser, 81, 40, 95},
        {"weapon, right edge", weapon_chooser, 303, 40, 95},
        {"weapon, right bound", weapon_chooser, 304, 40, 0},
        {"weapon, last line", weapon_chooser, 200, 16 * 12 + 31, 106},
        {"weapon, below the last line", weapon_chooser, 200, 16 * 13 + 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooserRun run(c.chooser);
        run.press_at(c.x, c.y);
        EXPECT_EQ(run.returned(), c.awarded_row != 0);
        const std::vector<std::pair<int, int>> expected =
            c.awarded_row == 0 ? std::vector<std::pair<int, int>>{}
                               : std::vector<std::pair<int, int>>{{c.awarded_row, 1}};
        EXPECT_EQ(awards(), expected);
    }
}

// Every chooser makes 50 passes a second, read on the virtual clock: a press is taken by the next
// pass and answered when that pass ends.
TEST(SkillChoosers, PassFiftyTimesASecond) {
    const struct Case {
        const char* name;
        void (*chooser)();
        float x;
    } cases[] = {
        {"skill", skill_chooser, 100},
        {"lore", lore_chooser, 100},
        {"weapon", weapon_chooser, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> times = answer_times(c.chooser, c.x, middle_of_text_row(3));
        EXPECT_TRUE(paced_at(times, 50)) << testing::PrintToString(times);
    }
}

// The row under the pointer shows in light red (palette entry 12), every other in entry 15. The
// skill list marks exactly the cells a click takes; the lore and weapon lists from one pixel line
// higher; x as the click zone but for the closed right end.
TEST(SkillChoosers, MarkTheRowUnderThePointer) {
    const struct Case {
        const char* name;
        void (*chooser)();
        ImageHandle* screen;
        int line_count;
        float x, y;
        int marked_text_row;  // 0: none
    } cases[] = {
        {"skill, top of text row 3", skill_chooser, &dialog_screen, 2, 100, 32, 3},
        {"skill, bottom of text row 4", skill_chooser, &dialog_screen, 2, 100, 63, 4},
        {"skill, above the list", skill_chooser, &dialog_screen, 2, 100, 31, 0},
        {"skill, left bound", skill_chooser, &dialog_screen, 2, 48, 40, 0},
        {"skill, right end", skill_chooser, &dialog_screen, 2, 263, 40, 3},
        {"skill, right bound", skill_chooser, &dialog_screen, 2, 264, 40, 0},
        {"lore, one line above text row 3", lore_chooser, &dialog_screen, 10, 100, 31, 3},
        {"lore, last pixel line of text row 3", lore_chooser, &dialog_screen, 10, 100, 47, 4},
        {"lore, left end", lore_chooser, &dialog_screen, 10, 41, 40, 3},
        {"lore, left bound", lore_chooser, &dialog_screen, 10, 40, 40, 0},
        {"weapon, one line above text row 3", weapon_chooser, &wide_dialog_screen, 12, 200, 31, 3},
        {"weapon, right end", weapon_chooser, &wide_dialog_screen, 12, 303, 100, 7},
        {"weapon, right bound", weapon_chooser, &wide_dialog_screen, 12, 304, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooserRun run(c.chooser);
        run.host().move(c.x, c.y);
        std::vector<int> marked, white;
        for (int text_row = 3; text_row < c.line_count + 3; ++text_row)
            (text_row == c.marked_text_row ? marked : white).push_back(text_row);
        EXPECT_EQ(rows_in(*c.screen, palette[12]), marked);
        EXPECT_EQ(rows_in(*c.screen, palette[15]), white);
        EXPECT_FALSE(run.returned());
    }
}

// A lore skill without a base counts its knowledge modifier with its first award only; every
// award adds its points unchecked and counts once more.
TEST(SkillChoosers, AwardThroughTheSkillRulesOnEveryCall) {
    StartedProgram program;
    program.run([] {
        current_slot = 1;
        skills(38, 1).category_modifier = 5;
    });
    const int16_t home_lore_other = 38;  // item 6 of the lore list, on text row 8
    const struct Step {
        int16_t points;
        int value, count;
    } steps[] = {{10, 15, 1}, {10, 25, 2}, {50, 75, 3}, {50, 125, 4}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        program.run([&] { choose_lore(step.points, "secondary"); });
        program.host().move(100, middle_of_text_row(8));
        program.host().press();
        program.host().release();
        const SkillRow& row = skills(home_lore_other, 1);
        EXPECT_EQ(int{row.value}, step.value);
        EXPECT_EQ(int{row.bonus_count}, step.count);
    }
}

// A button held through the quarter-second pause into the next chooser chooses nothing there,
// however long it stays down and wherever it moves; once released, a new click chooses.
TEST(SkillChoosers, AButtonHeldIntoTheNextChooserChoosesNothingThere) {
    StartedProgram program;
    bool both_returned = false;
    program.run([&] {
        current_slot = 1;
        choose_skill_bonus(10, 11, 0, 10);
        choose_lore(10, "");
        both_returned = true;
    });
    program.host().move(100, middle_of_text_row(3));
    program.host().press();
    program.host().run_for(0.5);
    program.host().move(100, middle_of_text_row(4));
    program.host().run_for(0.5);
    EXPECT_FALSE(both_returned);
    EXPECT_EQ(awards(), (std::vector<std::pair<int, int>>{{10, 1}}));
    program.host().release();
    program.host().click(100, middle_of_text_row(5));
    EXPECT_TRUE(both_returned);
    EXPECT_EQ(awards(), (std::vector<std::pair<int, int>>{{10, 1}, {27, 1}}));
}

// A click shorter than a pass, its press and release both between two polls, still chooses.
TEST(SkillChoosers, AClickBetweenTwoPollsChooses) {
    ChooserRun run(skill_chooser);
    MouseState state;
    state.x = 100;
    state.y = middle_of_text_row(4);
    state.left = true;
    run.host().queue_mouse(state);
    state.left = false;
    run.host().queue_mouse(state);
    run.host().run();
    EXPECT_TRUE(run.returned());
    EXPECT_EQ(awards(), (std::vector<std::pair<int, int>>{{11, 1}}));
}

// Neither keys nor the right button leave a chooser; closing the window ends the program there
// with nothing awarded.
TEST(SkillChoosers, CannotBeLeftButByAChoiceOrTheEndOfTheProgram) {
    ChooserRun run(lore_chooser);
    run.host().key("\x1b");
    run.host().right_click(100, middle_of_text_row(3));
    EXPECT_FALSE(run.returned());
    run.host().request_stop();
    run.host().run();
    EXPECT_TRUE(run.host().ended());
    EXPECT_FALSE(run.returned());
    EXPECT_TRUE(awards().empty());
}

// A class word other than the four exact ones selects no list: the platform's "Illegal function
// call" dialog says so, and the call returns without a screen or an award instead of waiting on
// an empty list for ever.
TEST(SkillChoosers, AnUnknownWeaponClassIsReportedAndAwardsNothing) {
    for (const char* skill_class : {"1h", "all", "", "MELEE"}) {
        SCOPED_TRACE(skill_class);
        ChooserRun run([skill_class] { choose_weapon_skill(skill_class, 30, "primary"); });
        EXPECT_TRUE(run.returned());
        ASSERT_EQ(run.host().dialogs().size(), 1u);
        EXPECT_EQ(run.host().dialogs()[0].title, "Unhandled Error #5");
        EXPECT_NE(rt_visible_screen(), wide_dialog_screen);
        EXPECT_TRUE(awards().empty());
    }
}

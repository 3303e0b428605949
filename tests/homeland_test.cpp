// The homeland step on the headless host after a real start-up: a character typed in through the
// characteristics input, the ten homelands as the player reads them, the pixels that mark and
// take a row, and what each homeland's package does to the character's skills, weapons and
// characteristics.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "creation/characteristics_input.h"
#include "creation/homeland.h"
#include "support/golden.h"
#include "support/screen_cells.h"
#include "support/started_program.h"

namespace {

// STR, CON, SIZ, INT, POW, DEX, CHA.
using Characteristics = std::array<int, 7>;

// Every value inside the band that leaves all category modifiers at 0, so an award adds exactly
// its points.
constexpr Characteristics PLAIN = {10, 10, 10, 10, 10, 10, 10};

constexpr Characteristics with_str_siz_dex(int str, int siz, int dex) {
    return {str, 10, siz, 10, 10, dex, 10};
}

const std::vector<std::string> HOMELANDS = {
    "Sartar",        "Esrolia",     "Grazelands",  "Prax/Bison",  "Prax/High Llama",
    "Prax/Impala",   "Prax/Pol-Joni", "Prax/Sable", "Lunar Tarsh", "Old Tarsh"};

// Pixel row of the middle of text row `row`.
float middle_of_text_row(int row) { return static_cast<float>(16 * (row - 1) + 8); }

// A click on homeland `k` of the list, then on line `line` of each skill choice that follows.
constexpr float LIST_X = 150;
float homeland_y(int k) { return middle_of_text_row(k + 2); }

// Slot 1 of a freshly started program: its characteristics typed in (unless the slot is to stay
// blank), `before` run, the rows recorded, then the homeland step run `times` times; `returned`
// turns true once all are over.
class HomelandRun {
public:
    explicit HomelandRun(const Characteristics& values, int times = 1,
                         const std::function<void()>& before = [] {}) {
        program_.run([this, times, before] {
            current_slot = 1;
            enter_characteristics();
            before();
            record_before();
            for (int i = 0; i < times; ++i) choose_homeland();
            returned_ = true;
        });
        std::string typed;
        for (int value : values) typed += std::to_string(value) + "\r";
        host().type(typed);
    }
    // A slot that never had its characteristics entered.
    struct Blank {};
    explicit HomelandRun(Blank) {
        program_.run([this] {
            current_slot = 1;
            record_before();
            choose_homeland();
            returned_ = true;
        });
    }

    HeadlessHost& host() { return program_.host(); }
    const std::vector<std::string>& keys_left() const { return program_.keys_left(); }
    bool returned() const { return returned_; }
    const SkillRow& skill_before(int row) const { return skills_before_[static_cast<size_t>(row)]; }
    const WeaponRow& weapon_before(int row) const {
        return weapons_before_[static_cast<size_t>(row)];
    }
    ImageHandle screen_before() const { return screen_before_; }

    // Clicks homeland `k`, then the given line (1 or 2) of each skill choice of its package.
    void choose(int k, const std::vector<int>& choice_lines = {}) {
        host().click(LIST_X, homeland_y(k));
        for (int line : choice_lines) host().click(150, middle_of_text_row(line + 2));
    }

private:
    void record_before() {
        skills_before_.assign(1, SkillRow{});
        for (int16_t r = 1; r <= SKILL_COUNT; ++r) skills_before_.push_back(skills(r, 1));
        weapons_before_.assign(1, WeaponRow{});
        for (int16_t w = 1; w <= WEAPON_COUNT; ++w) weapons_before_.push_back(weapons(w, 1));
        screen_before_ = rt_visible_screen();
    }

    StartedProgram program_;
    bool returned_ = false;
    std::vector<SkillRow> skills_before_;
    std::vector<WeaponRow> weapons_before_;
    ImageHandle screen_before_ = -1;
};

std::string homeland_of_slot_1() { return rt_str_fixed_view(homeland_name(1).text); }

std::string padded(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), ' ');
}

std::string skill_name(int row) { return rt_str_fixed_view(skills(static_cast<int16_t>(row), 1).name); }

// Text row `row` of the dialog screen as shown in `colour`, trailing blanks removed.
std::string row_text(int row, Colour colour) {
    const Frame frame = image_frame(dialog_screen);
    return rt_rtrim(text_at(read_screen_text(frame, {colour}), row, 1, frame.width / 8));
}

std::vector<int> rows_in(Colour colour) {
    const Frame frame = image_frame(dialog_screen);
    return rows_with_text(read_screen_text(frame, {colour}), 1, frame.width / 8);
}

// How a row of slot 1 moved since the step began: value and award count.
struct Change {
    int value, count;
    bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Change& change) {
    return out << "value " << change.value << ", awards " << change.count;
}

// Every skill row whose value or award count moved, by how much.
std::map<int, Change> skill_changes(const HomelandRun& run) {
    std::map<int, Change> changes;
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) {
        const SkillRow& now = skills(r, 1);
        const SkillRow& before = run.skill_before(r);
        const Change change{now.value - before.value, now.bonus_count - before.bonus_count};
        if (change != Change{0, 0}) changes[r] = change;
    }
    return changes;
}

// Every weapon row that received an award: its value now and its award count.
std::map<int, Change> weapon_awards() {
    std::map<int, Change> awarded;
    for (int16_t w = 1; w <= WEAPON_COUNT; ++w) {
        const WeaponRow& now = weapons(w, 1);
        if (now.bonus_count != 0) awarded[w] = Change{now.value, now.bonus_count};
    }
    return awarded;
}

}  // namespace

// The title stands at text row 1, column 6 in yellow; homeland k follows at text row k + 2,
// column 12 as a number with its leading blank, two blanks and the name; nothing is chosen yet.
TEST(Homeland, ListsTheTenHomelandsUnderItsTitle) {
    HomelandRun run(PLAIN);
    ASSERT_EQ(rt_visible_screen(), dialog_screen);
    EXPECT_EQ(row_text(1, palette[14]), "     Roll D10 or Choose Homeland");
    std::vector<int> line_rows;
    for (int k = 1; k <= 10; ++k) {
        line_rows.push_back(k + 2);
        const std::string line = std::string(11, ' ') + " " + std::to_string(k) + "  " +
                                 HOMELANDS[static_cast<size_t>(k - 1)];
        EXPECT_EQ(row_text(k + 2, palette[15]), line) << "homeland " << k;
    }
    EXPECT_EQ(rows_in(palette[15]), line_rows) << "nothing else in the rows' colour";
    EXPECT_FALSE(run.returned());
    EXPECT_EQ(homeland_of_slot_1(), "Click/Homeland ");
}

// The whole list screen with the pointer on Prax/Impala: the background under the letters, the
// yellow title, the marked row in light red, the other rows in white.
TEST(Homeland, ListScreenMatchesItsPicture) {
    HomelandRun run(PLAIN);
    run.host().move(LIST_X, homeland_y(6));
    EXPECT_TRUE(matches_golden(image_frame(dialog_screen), "homeland_list"));
}

// A click takes the homeland on its own text row for 95 < x < 216; the marking band starts one
// pixel line higher, where a click takes the homeland above (nothing above the first).
TEST(Homeland, TakesAClickOnlyInsideItsZone) {
    const struct Case {
        const char* name;
        float x, y;
        const char* chosen;  // nullptr: nothing taken, the list still waits
    } cases[] = {
        {"left bound", 95, homeland_y(3), nullptr},
        {"right bound", 216, homeland_y(3), nullptr},
        {"left end", 96, homeland_y(3), "Grazelands"},
        {"right end", 215, homeland_y(3), "Grazelands"},
        {"top pixel line of the first row", 150, 32, "Sartar"},
        {"marking band of the first row", 150, 31, nullptr},
        {"marking band of the fourth row", 150, 16 * 4 + 15, "Grazelands"},
        {"bottom pixel line of the last row", 150, 16 * 11 + 15, "Old Tarsh"},
        {"below the list", 150, 16 * 12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomelandRun run(PLAIN);
        run.host().click(c.x, c.y);
        const std::string expected = c.chosen == nullptr ? "Click/Homeland" : c.chosen;
        EXPECT_EQ(homeland_of_slot_1(), padded(expected, 15));
        if (c.chosen == nullptr) {
            EXPECT_EQ(rt_visible_screen(), dialog_screen);
        }
    }
}

// The homeland under the pointer shows in light red for 95 < x <= 215 on the band from pixel row
// 16 i + 15 to 16 i + 30; all others in white.
TEST(Homeland, MarksTheRowUnderThePointer) {
    const struct Case {
        float x, y;
        int marked_text_row;  // 0: none
    } cases[] = {
        {96, 31, 3},  {215, 46, 3}, {150, 47, 4},  {150, 190, 12},
        {150, 191, 0}, {95, 40, 0}, {216, 40, 0}, {150, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        HomelandRun run(PLAIN);
        run.host().move(c.x, c.y);
        std::vector<int> marked, white;
        for (int text_row = 3; text_row <= 12; ++text_row)
            (text_row == c.marked_text_row ? marked : white).push_back(text_row);
        EXPECT_EQ(rows_in(palette[12]), marked);
        EXPECT_EQ(rows_in(palette[15]), white);
        EXPECT_FALSE(run.returned());
    }
}

// A slot whose characteristics were never entered gets no list and no change.
TEST(Homeland, DoesNothingForASlotWithoutCharacteristics) {
    HomelandRun run(HomelandRun::Blank{});
    EXPECT_TRUE(run.returned());
    EXPECT_EQ(rt_visible_screen(), run.screen_before());
    EXPECT_EQ(homeland_of_slot_1(), "Click/Homeland ");
    EXPECT_TRUE(skill_changes(run).empty());
    EXPECT_TRUE(weapon_awards().empty());
}

// Each package with characteristics that keep every modifier at 0 (the Praxian shifts stay
// inside the band too): exactly the listed skills gain exactly their points and one award each,
// the sub-choices award the clicked skill, the names change, and the weapon gifts land. Dodge
// and Jump follow a shifted DEX; the Dart's levelling carries the Javelin skill up to the Dart.
TEST(Homeland, AppliesThePackageOfTheClickedHomeland) {
    const struct Case {
        int homeland;
        Characteristics values;
        std::vector<int> choice_lines;
        std::map<int, int> awards;            // skill row: points
        std::map<int, int> moved;             // skill row: value change without an award
        std::map<int, std::string> names;     // rows 6, 19, 21, 28 when renamed
        std::map<int, Change> weapons;        // weapon row: value now, award count
        std::map<int, int> levelled = {};     // weapon row: value now, raised by class levelling
    } cases[] = {
        {1, PLAIN, {1},
         {{6, 5}, {12, 5}, {18, 10}, {20, 10}, {33, 20}, {36, 10}, {56, 15}, {79, 15}, {80, 10},
          {93, 10}, {101, 10}, {97, 10}, {78, 10}, {107, 10}, {108, 15}},
         {}, {{28, "Heortling customs"}}, {{3, {15, 1}}}},
        {2, PLAIN, {},
         {{10, 5}, {12, 10}, {16, 5}, {18, 5}, {20, 20}, {33, 25}, {34, 5}, {56, 15}, {78, 15},
          {93, 10}, {91, 10}, {104, 10}, {96, 10}, {107, 10}, {108, 15}, {109, 15}},
         {}, {{28, "Esrolian customs"}}, {{3, {5, 1}}}},
        {3, PLAIN, {},
         {{6, 35}, {20, 10}, {36, 35}, {56, 15}, {80, 10}, {93, 15}, {79, 10}, {97, 15},
          {108, 10}, {109, 15}},
         {}, {{28, "Grazeland customs"}}, {{33, {20, 1}}},
         {{32, 10}}},  // the short spear at 5 rises to half the lance
        {4, with_str_siz_dex(10, 10, 12), {},
         {{6, 35}, {36, 30}, {43, 15}, {56, 20}, {80, 10}, {93, 15}, {79, 10}, {101, 10},
          {108, 10}},
         {{3, -4}, {5, -6}}, {{6, "Ride Bison"}, {28, "Praxian customs"}}, {}},
        {5, with_str_siz_dex(10, 10, 11), {},
         {{6, 35}, {36, 30}, {43, 15}, {56, 20}, {80, 10}, {93, 15}, {102, 10}},
         {{3, -2}, {5, -3}}, {{6, "Ride High Llama"}, {28, "Praxian customs"}}, {{5, {15, 1}}}},
        {6, with_str_siz_dex(10, 12, 10), {},
         {{6, 35}, {36, 30}, {43, 15}, {56, 20}, {80, 5}, {92, 10}, {97, 20}, {109, 10}},
         {{3, 4}, {5, 6}, {101, 10}}, {{6, "Ride Impala"}, {28, "Praxian customs"}},
         {{46, {20, 1}}}},
        {7, PLAIN, {},
         {{6, 35}, {36, 30}, {43, 15}, {56, 20}, {80, 10}, {93, 10}, {79, 15}, {97, 10},
          {108, 15}},
         {}, {{6, "Ride Horse"}, {28, "Praxian customs"}}, {{33, {15, 1}}},
         {{32, 8}}},  // half the lance, 7.5, to even
        {8, PLAIN, {2, 2},
         {{6, 35}, {36, 30}, {43, 15}, {56, 20}, {80, 10}, {86, 15}, {93, 10}, {101, 10},
          {108, 10}},
         {}, {{6, "Ride Sable"}, {28, "Praxian customs"}}, {}},
        {9, PLAIN, {2, 2},
         {{12, 5}, {16, 5}, {21, 20}, {20, 10}, {26, 5}, {33, 25}, {56, 15}, {80, 10}, {86, 10},
          {94, 15}, {105, 10}, {101, 10}, {107, 15}, {108, 10}},
         {}, {{19, "Spk N. Pelorian"}, {21, "Spk Tarshite"}, {28, "Lunar customs"}}, {}},
        {10, PLAIN, {1, 1},
         {{6, 5}, {12, 5}, {18, 10}, {20, 10}, {33, 15}, {49, 5}, {56, 15}, {80, 10}, {77, 15},
          {93, 10}, {79, 10}, {97, 10}, {101, 10}, {107, 10}, {108, 15}},
         {}, {{19, "Spk Tarshite"}, {28, "Tarshite customs"}}, {}},
    };
    for (const Case& c : cases) {
        const std::string homeland = HOMELANDS[static_cast<size_t>(c.homeland - 1)];
        SCOPED_TRACE(homeland);
        HomelandRun run(c.values);
        run.choose(c.homeland, c.choice_lines);
        ASSERT_TRUE(run.returned());
        EXPECT_EQ(homeland_of_slot_1(), padded(homeland, 15));
        std::map<int, Change> expected;
        for (const auto& [row, points] : c.awards) expected[row] = Change{points, 1};
        for (const auto& [row, change] : c.moved) expected[row] = Change{change, 0};
        EXPECT_EQ(skill_changes(run), expected);
        for (int row : {6, 19, 21, 28}) {
            const auto renamed = c.names.find(row);
            const std::string name = renamed == c.names.end()
                                         ? rt_str_fixed_view(run.skill_before(row).name)
                                         : padded(renamed->second, 18);
            EXPECT_EQ(skill_name(row), name) << "skill row " << row;
        }
        EXPECT_EQ(weapon_awards(), c.weapons);
        for (const auto& [row, value] : c.levelled)
            EXPECT_EQ(int{weapons(static_cast<int16_t>(row), 1).value}, value) << "weapon " << row;
    }
}

// Sartar's and Esrolia's axe: a strong character needs 2 x DEX + STR above 25 for the one-handed
// axe and gets nothing otherwise; a weaker one gets the two-handed axe. Sartar's weapon takes its
// skill's new value, Esrolia's only counts the award.
TEST(Homeland, GivesTheAxeByStrengthAndDexterity) {
    const struct Case {
        const char* name;
        int homeland;
        int str, dex;
        int skill;   // the axe skill awarded; 0 for none
        int weapon;  // the weapon gifted
        bool takes_skill_value;
    } cases[] = {
        {"Sartar, STR 12 and DEX 3", 1, 12, 3, 78, 3, true},
        {"Sartar, STR 13 and DEX 6", 1, 13, 6, 0, 0, false},
        {"Sartar, STR 14 and DEX 6", 1, 14, 6, 77, 2, true},
        {"Sartar, STR 13 and DEX 7", 1, 13, 7, 77, 2, true},
        {"Sartar, STR 18 and DEX 4", 1, 18, 4, 77, 2, true},
        {"Esrolia, STR 15 and DEX 10", 2, 15, 10, 77, 2, false},
        {"Esrolia, STR 12 and DEX 18", 2, 12, 18, 78, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomelandRun run(with_str_siz_dex(c.str, 10, c.dex));
        run.choose(c.homeland, c.homeland == 1 ? std::vector<int>{1} : std::vector<int>{});
        ASSERT_TRUE(run.returned());
        for (int axe : {77, 78}) {
            const int count = skills(static_cast<int16_t>(axe), 1).bonus_count;
            EXPECT_EQ(count, axe == c.skill ? 1 : 0) << "skill " << axe;
        }
        for (int axe_weapon : {2, 3}) {
            const WeaponRow& now = weapons(static_cast<int16_t>(axe_weapon), 1);
            const int before = run.weapon_before(axe_weapon).value;
            const int count = now.bonus_count;
            EXPECT_EQ(count, axe_weapon == c.weapon ? 1 : 0) << "weapon " << axe_weapon;
            const int value = now.value;
            const int expected = axe_weapon == c.weapon && c.takes_skill_value
                                     ? skills(static_cast<int16_t>(c.skill), 1).value
                                     : before;
            EXPECT_EQ(value, expected) << "weapon " << axe_weapon;
        }
    }
}

// The Praxian shift moves SIZ, its maximum and DEX, then recomputes the DEX maximum, the derived
// attributes and the modifiers, and moves every skill and weapon to the new modifiers, all
// before the first award. The SIZ maximum moves from where it stood, even when edited; nothing
// bounds the shift: DEX 20 becomes 22 above its maximum of 21.
TEST(Homeland, ThePraxianShiftRecomputesTheRulesBeforeTheAwards) {
    const struct Case {
        const char* name;
        int homeland;
        int siz, dex;
        int siz_maximum_before;  // 0: as the characteristics input set it
        int new_siz, siz_maximum, new_dex, dex_maximum;
        int dex_strike_rank, siz_strike_rank;
        int agility, manipulation, stealth;  // modifiers after the shift
        int ride;  // Ride (agil, base 5) after its award of 35
    } cases[] = {
        {"Prax/Bison", 4, 12, 10, 0, 14, 14, 8, 12, 4, 2, -5, -5, -10, 40},
        {"Prax/Impala", 6, 12, 10, 0, 10, 10, 12, 18, 3, 2, 0, 0, 0, 40},
        {"Prax/High Llama", 5, 13, 9, 0, 14, 14, 8, 12, 4, 2, -5, -5, -10, 40},
        {"Prax/Impala, DEX 20", 6, 12, 20, 0, 10, 10, 22, 21, 0, 2, 15, 15, 15, 55},
        {"Prax/Bison, SIZ maximum edited to 16", 4, 12, 10, 16, 14, 18, 8, 12, 4, 2, -5, -5, -10, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomelandRun run(with_str_siz_dex(10, c.siz, c.dex), 1, [&c] {
            if (c.siz_maximum_before != 0)
                characteristics(SIZ, 1).maximum = static_cast<int16_t>(c.siz_maximum_before);
        });
        const int old_manipulation = manipulation_modifier(1);
        run.choose(c.homeland);
        ASSERT_TRUE(run.returned());
        const CharacteristicRow siz = characteristics(SIZ, 1);
        const CharacteristicRow dex = characteristics(DEX, 1);
        EXPECT_EQ((std::array<int, 4>{siz.value, siz.maximum, dex.value, dex.maximum}),
                  (std::array<int, 4>{c.new_siz, c.siz_maximum, c.new_dex, c.dex_maximum}));
        EXPECT_EQ(int{dex_strike_rank(1)}, c.dex_strike_rank);
        EXPECT_EQ(int{siz_strike_rank(1)}, c.siz_strike_rank);
        EXPECT_EQ(int{base_strike_rank(1)}, c.dex_strike_rank + c.siz_strike_rank);
        EXPECT_EQ((std::array<int, 3>{agility_modifier(1), manipulation_modifier(1),
                                      stealth_modifier(1)}),
                  (std::array<int, 3>{c.agility, c.manipulation, c.stealth}));
        // Ride, moved to 0 by a fall of the agility modifier, is held at 5 before its award.
        const int ride = skills(6, 1).value;
        EXPECT_EQ(ride, c.ride);
        // Medium Shield (shld, base 15; awarded by Prax/Bison only) lands on the value the
        // moved shield modifier left; the Self Bow, never awarded, moves with the manipulation
        // modifier without a floor; an unawarded Dodge is exactly twice the new DEX.
        const int manipulation_change = c.manipulation - old_manipulation;
        const int shield_now = skills(108, 1).value;
        const int shield_before = run.skill_before(108).value;
        const int shield_points = c.homeland == 4 ? 10 : 0;
        EXPECT_EQ(shield_now, shield_before + manipulation_change + shield_points);
        const int dodge = skills(SKILL_DODGE, 1).value;
        EXPECT_EQ(dodge, 2 * c.new_dex);
        const int self_bow = weapons(40, 1).value;
        EXPECT_EQ(self_bow, run.weapon_before(40).value + manipulation_change);
    }
}

// Nothing records that the step ran: a second Sartar shows the list again and lands on top of
// the first, so every award counts twice and the axe is given twice.
TEST(Homeland, ChoosingTwiceAppliesBothPackages) {
    HomelandRun run(PLAIN, 2);
    run.choose(1, {1});
    EXPECT_FALSE(run.returned());
    EXPECT_EQ(rt_visible_screen(), dialog_screen);
    // The pointer still stands where the last click left it: on Sartar.
    EXPECT_EQ(row_text(3, palette[12]), std::string(12, ' ') + "1  Sartar");
    run.choose(1, {2});
    ASSERT_TRUE(run.returned());
    const std::map<int, Change> changes = skill_changes(run);
    EXPECT_EQ(changes.at(6), (Change{10, 2}));
    EXPECT_EQ(changes.at(78), (Change{20, 2}));
    EXPECT_EQ(changes.at(97), (Change{10, 1}));
    EXPECT_EQ(changes.at(105), (Change{10, 1}));
    EXPECT_EQ(skill_name(28), padded("Heortling customs", 18));
    EXPECT_EQ(weapon_awards(), (std::map<int, Change>{{3, {25, 2}}}));
}

// A click on Sartar held a little longer than the pause after it picks nothing on the skill
// choice that follows, whose first line (Composite Bow) lies under the pointer: that choice
// waits for a press of its own.
TEST(Homeland, AClickHeldPastThePausePicksNothingOnTheNextScreen) {
    constexpr int COMPOSITE_BOW = 97, SLING = 105;
    HomelandRun run(PLAIN);
    run.host().move(LIST_X, homeland_y(1));
    run.host().press();
    run.host().run_for(0.3);
    run.host().release();
    EXPECT_FALSE(run.returned());
    EXPECT_EQ(row_text(1, palette[14]), std::string(13, ' ') + "CHOOSE SKILL");
    EXPECT_EQ(skill_changes(run).count(COMPOSITE_BOW), 0u);
    run.host().click(LIST_X, middle_of_text_row(4));
    EXPECT_TRUE(run.returned());
    EXPECT_EQ(skill_changes(run).count(COMPOSITE_BOW), 0u);
    EXPECT_EQ(skill_changes(run).at(SLING), (Change{10, 1}));
}

// The list reads no keys and cannot be left but by a click: keys do nothing, the right button
// does nothing, and closing the window ends the program with the character untouched.
TEST(Homeland, CannotBeLeftButByAChoiceOrTheEndOfTheProgram) {
    HomelandRun run(PLAIN);
    run.host().key("\x1b");
    run.host().right_click(LIST_X, homeland_y(1));
    EXPECT_FALSE(run.returned());
    EXPECT_TRUE(run.keys_left().empty());
    run.host().request_stop();
    run.host().run();
    EXPECT_TRUE(run.host().ended());
    EXPECT_FALSE(run.returned());
    EXPECT_EQ(homeland_of_slot_1(), "Click/Homeland ");
    EXPECT_TRUE(skill_changes(run).empty());
}

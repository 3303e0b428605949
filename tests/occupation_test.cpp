// The occupation step on the headless host after a real start-up: the occupation and service
// lists as the player reads them, the pixels that mark and take their rows, and occupations
// driven through their sub-choices as a player would, with what each gives the current character.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "creation/occupation.h"
#include "support/creation_run.h"
#include "support/list_pacing.h"

namespace {

// The title the occupation list shows while it waits; go_through requires it before each walk, and
// the zone test expects it again when a press takes no row.
const std::string OCCUPATION_TITLE = "Roll D20 or choose Occupation";
// Shared by the zone test, where a taken service row lands on this screen, and by every warrior
// case as its second pick.
const std::string UNIT_WEAPON_TITLE = "ROLL D6 OR CHOOSE UNIT WEAPONS";

// `text` in `width` cells.
std::string padded(const std::string& text, size_t width) {
    // `width` must be at least `text.size()`; for example, padded("Whip", 18) appends 14 blanks to
    // match an 18-cell fixed name field.
    return text + std::string(width - text.size(), ' ');
}

// The trailing blanks of the 15-cell fixed field are part of the result, so callers compare it
// with names padded to 15.
std::string occupation_of_slot_1() { return rt_str_fixed_view(occupation_name(1).text); }
// Reads the name in column 1 of the skill table; it is an 18-cell fixed field, so callers compare
// it with padded(..., 18).
std::string skill_name(int16_t row) { return rt_str_fixed_view(skills(row, 1).name); }

// Skill rows by number: one award of `points` each.
SkillGains awards(std::initializer_list<std::pair<int, int>> row_points) {
    SkillGains gains;
    // Each listed row counts as exactly one award: awards({{21, 20}}) gives gains[21] == {20, 1},
    // which is the form run.gains() reports for a single award.
    for (const auto& [row, points] : row_points) gains[row] = {points, 1};
    return gains;
}

// One sub-choice screen: its title, the item the test clicks, and texts its list must show.
struct Pick {
    std::string title;
    // Item number passed to run.pick on that screen, counted from 1 as the list numbers its
    // entries.
    int item;
    // Substrings searched for in the screen's list text; leaving it empty checks nothing but the
    // title.
    std::vector<std::string> shows = {};
};

// Clicks occupation `row`, then goes through `picks` in order, checking each screen's title.
void go_through(CreationRun& run, int row, const std::vector<Pick>& picks) {
    // An ASSERT in this void helper returns only from go_through, so the calling test carries on
    // with its own checks after a failure here.
    ASSERT_EQ(run.title(), OCCUPATION_TITLE);
    // `row` is the position in the list, not the roll range: Warrior is 17, and Farmer, which
    // covers rolls 6-9, is row 6.
    run.pick(row);
    for (const Pick& pick : picks) {
        // The title is checked before each click, so a sub-choice that comes out of order stops
        // the walk there rather than clicking the wrong list.
        ASSERT_EQ(run.title(), pick.title);
        for (const std::string& text : pick.shows)
            EXPECT_NE(run.list_text().find(text), std::string::npos) << text;
        run.pick(pick.item);
    }
}

// Row n of the list is LABELS[n - 1], so the roll numbers and the row numbers part after Farmer:
// row 8 is "11  Healer".
const std::vector<std::string> LABELS = {
    " 1  Assistant Shaman",
    " 2  Bandit",
    " 3  Chariot Driver (Esrolia, Tarsh, Sartar)",
    " 4  Crafter (all except Prax)",
    " 5  Entertainer",
    "6-9 Farmer (all except Frax)",
    "10  Fisher (Esrolia, Tarsh, Sartar)",
    "11  Healer",
    "12  Herder",
    "13  Hunter (Grazelands, Old Tarsh, Prax, Sartar)",
    "14  Merchant",
    "15  Noble",
    "16  Philosopher (Esrolia, Sartar, Lunar Tarsh)",
    "17  Priest",
    "18  Scribe (Prax only in Pavis)",
    "19  Thief (Esrolia, Sartar, Lunar Tarsh)",
    "20  Warrior",
};

// Item 2 of the first choice is Plant Lore; that is why the second-run test expects row 44 to have
// two awards.
const std::vector<Pick> BANDIT_PICKS = {{"CHOOSE SKILL", 2, {"1-> Animal Lore", "2-> Plant Lore"}},
                                        {"Choose primary weapon (+ 30 )", 3},
                                        {"Choose secondary weapon (+ 10 )", 4},
                                        {"CHOOSE SKILL", 1, {"1-> Large Shield"}}};

}  // namespace

// The seventeen labels exactly as held, leading blanks kept, from text row 3, column 5, under the
// yellow title at column 15 of the wide dialog screen; Warrior leads to "Choose service" on the
// dialog screen, each unit numbered as numbers print.
TEST(Occupation, ListsTheOccupationsAndThenTheServices) {
    CreationRun run(choose_occupation);
    ASSERT_EQ(rt_visible_screen(), wide_dialog_screen);
    EXPECT_EQ(run.row_text(1, 1, palette[14]), std::string(14, ' ') + OCCUPATION_TITLE);
    std::vector<int> label_rows;
    for (size_t i = 0; i < LABELS.size(); ++i) {
        // Label i goes on text row i + 3, so the seventeenth label ends on row 19, the last row
        // the zone test scans.
        const int text_row = static_cast<int>(i) + 3;
        label_rows.push_back(text_row);
        // Four blanks before each label place it at column 5.
        EXPECT_EQ(run.row_text(text_row, 1, palette[15]), "    " + LABELS[i]);
    }
    // The white rows must be exactly 3 to 19, so any extra white row on the screen fails the test.
    EXPECT_EQ(run.rows_in(palette[15]), label_rows);

    // Row 17 is Warrior, the one occupation here that opens a second list.
    run.pick(17);
    ASSERT_EQ(rt_visible_screen(), dialog_screen);
    EXPECT_EQ(run.row_text(1, 1, palette[14]), std::string(12, ' ') + "Choose service");
    const std::vector<std::string> units = {"Heavy Infantry", "Light Infantry", "Heavy Cavalry",
                                            "Light Cavalry"};
    // For i = 0 the expected row is 12 blanks, then " 1  Heavy Infantry"; the single blank before
    // the digit is the space printed numbers get before them.
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(run.row_text(static_cast<int>(i) + 3, 1, palette[15]),
                  std::string(12, ' ') + " " + std::to_string(i + 1) + "  " + units[i]);
    // Only the four unit rows are white; the title is yellow and nothing else is drawn in white.
    EXPECT_EQ(run.rows_in(palette[15]), (std::vector<int>{3, 4, 5, 6}));
    // The step has not returned, because the service list is still waiting for a choice.
    EXPECT_FALSE(run.returned());
}

// The occupation list marks a row for x 1 to 319 but takes it only for x 40 to 319; the service
// list marks and takes for x 97 to 207. Both mark from one pixel line above a row's cells.
TEST(Occupation, MarksAndTakesRowsInsideTheirZones) {
    const struct Case {
        const char* name;
        bool service_list;
        float x, y;
        // Text row expected in the marking colour; every other list row must stay white.
        int marked_text_row;  // 0: none
        // Whether the press chooses a row rather than leaving the list as it was.
        bool taken;
    } cases[] = {
        {"occupation, x 0", false, 0, 40, 0, false},
        {"occupation, x 1 marks only", false, 1, 40, 3, false},
        {"occupation, x 39 marks only", false, 39, 40, 3, false},
        {"occupation, x 40", false, 40, 40, 3, true},
        {"occupation, x 319", false, 319, 40, 3, true},
        {"occupation, x 320", false, 320, 40, 0, false},
        {"occupation, line above the first row", false, 100, 31, 3, false},
        {"occupation, last line of the first row", false, 100, 47, 4, true},
        {"service, x 96", true, 96, 40, 0, false},
        {"service, x 97", true, 97, 40, 3, true},
        {"service, x 207", true, 207, 40, 3, true},
        {"service, x 208", true, 208, 40, 0, false},
        {"service, line above the first row", true, 150, 31, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreationRun run(choose_occupation);
        // Picking Warrior first puts the service list on screen.
        if (c.service_list) run.pick(17);
        const std::string list_title = c.service_list ? "Choose service" : OCCUPATION_TITLE;
        // The last list row: 6 for the four services, 19 for the seventeen occupations.
        const int last_text_row = c.service_list ? 6 : 19;
        run.host().move(c.x, c.y);
        std::vector<int> marked, white;
        // Splits the list rows between the marked row and the white ones; with no marked row (0),
        // every row is expected white.
        for (int text_row = 3; text_row <= last_text_row; ++text_row)
            (text_row == c.marked_text_row ? marked : white).push_back(text_row);
        EXPECT_EQ(run.rows_in(palette[12]), marked);
        EXPECT_EQ(run.rows_in(palette[15]), white);
        // At y 47 the mark already shows row 4, yet the press still takes row 1: the run returns
        // where Crafter, row 4, would have asked for crafts.
        run.host().press();
        // Taking row 1 of the occupations applies Assistant Shaman, which asks nothing more;
        // taking row 1 of the services leads to the heavy infantry's unit weapons.
        const std::string next_title = c.service_list ? UNIT_WEAPON_TITLE : "";
        // Only a taken occupation row ends the step; a taken service row leads on to the unit
        // weapons, and a press that takes nothing leaves the list's own title.
        if (c.taken && !c.service_list) EXPECT_TRUE(run.returned());
        else EXPECT_EQ(run.title(), c.taken ? next_title : list_title);
    }
}

// The occupation list makes 30 passes a second, read on the virtual clock: a press is taken by
// the next pass and answered when that pass ends. Healer asks nothing after the list.
TEST(Occupation, TheListPassesThirtyTimesASecond) {
    // Text row 10 holds label index 7, "11  Healer", which is item 8; choosing it ends the step,
    // so each press has a single answer to time.
    const std::vector<double> times = answer_times(choose_occupation, 150, middle_of_text_row(10));
    EXPECT_TRUE(paced_at(times, 30)) << testing::PrintToString(times);
}

// An occupation's package, sub-choices in their order, on top of what the character had.
TEST(Occupation, AppliesThePackageOfTheChosenRow) {
    const struct Case {
        const char* name;
        int row;
        // Runs before the step to set up the character that the package is added to.
        std::function<void()> before;
        std::vector<Pick> picks;
        std::string occupation;
        // The whole map is compared, so an award missing from the list or added beyond it fails
        // the case.
        SkillGains gains;
        // Further checks run after the step, for names and weapon rows that the gains do not show.
        std::function<void()> check;
    } cases[] = {
        {"assistant shaman after a homeland's language", 1,
         [] {
             // This stands in for a homeland's language on row 21: 25 points with one award; the
             // shaman's +20 renames it and gives 45 with two awards.
             rt_str_assign(skills(21, 1).name, "Spk Tarshite");
             skills(21, 1).value = 25;
             skills(21, 1).bonus_count = 1;
         },
         {}, "Asst Shaman",
         awards({{21, 20}, {18, 10}, {56, 30}, {23, 15}, {57, 10}, {34, 15}, {58, 20}, {44, 20},
                 {59, 20}, {52, 20}}),
         [] {
             EXPECT_EQ(skill_name(21), padded("Spirit Speech", 18));
             EXPECT_EQ(int{skills(21, 1).value}, 45);
             EXPECT_EQ(int{skills(21, 1).bonus_count}, 2);
         }},
        {"bandit: skill and weapon-skill choices", 2, [] {}, BANDIT_PICKS, "Bandit",
         awards({{15, 10}, {75, 30}, {34, 10}, {74, 10}, {49, 30}, {44, 10}, {79, 30}, {80, 10},
                 {107, 10}}),
         [] {}},
        {"chariot driver: the whip", 3, [] { skills(102, 1).value = 5; },
         {{"Choose primary weapon (+ 20 )", 1},
          {"Choose missile weapon (+ 20 )", 3, {"8-> Whip"}}},
         "Chariot Driver",
         awards({{24, 20}, {34, 10}, {4, 40}, {12, 15}, {72, 15}, {102, 25}, {77, 20}, {97, 20}}),
         [] {
             // Item 3 of the missile list, "8-> Whip", renames skill row 102; weapon row 37
             // follows it, and 5 set beforehand + 25 gives 30.
             EXPECT_EQ(skill_name(102), padded("Whip", 18));
             EXPECT_EQ(rt_str_fixed_view(weapons(37, 1).name), padded("Whip", 18));
             EXPECT_EQ(int{weapons(37, 1).value}, 30) << "the skill's value after its award";
             EXPECT_EQ(int{weapons(37, 1).bonus_count}, 1);
         }},
        {"crafter: crafts, a lore and a weapon skill", 4, [] {},
         {{"Choose primary craft", 2},
          {"Choose secondary craft", 3},
          {"Choose Lore ( 10 )", 1},
          {"Choose primary weapon (+ 15 )", 1}},
         "Crafter",
         awards({{9, 10}, {32, 10}, {10, 10}, {65, 15}, {41, 30}, {68, 10}, {63, 30}, {64, 20},
                 {23, 10}, {77, 15}}),
         [] {
             // Crafts 2 and 3 land on rows 63 and 64, each under the craft's own name.
             EXPECT_EQ(skill_name(63), padded("Carpenter", 18));
             EXPECT_EQ(skill_name(64), padded("Jeweler", 18));
         }},
        {"entertainer: a lore and a weapon skill", 5, [] {},
         {{"Choose Lore ( 10 )", 1}, {"Choose primary weapon (+ 15 )", 2}},
         "Entertainer",
         awards({{12, 30}, {29, 10}, {17, 10}, {68, 10}, {18, 30}, {19, 30}, {66, 30}, {23, 10},
                 {78, 15}}),
         [] {}},
        {"farmer: climb or jump, a craft, a weapon skill, a shield", 6, [] {},
         {{"CHOOSE SKILL", 2, {"1-> Climb", "2-> Jump"}},
          {"Choose  craft", 1},
          {"Choose primary weapon (+ 15 )", 3},
          {"CHOOSE SKILL", 3, {"3-> Small Shield"}}},
         "Farmer",
         awards({{37, 15}, {34, 10}, {72, 10}, {36, 15}, {33, 30}, {41, 30}, {5, 10}, {63, 15},
                 {79, 15}, {109, 15}}),
         [] { EXPECT_EQ(skill_name(63), padded("Brewer", 18)); }},
        {"fisher: the net and the river", 7, [] { weapons(37, 1).value = 7; },
         {{"CHOOSE SKILL", 3, {"1-> Javelin", "2-> Self Bow", "3-> Thrown Net"}},
          {"CHOOSE SKILL", 2, {"2-> Medium Shield"}}},
         "Fisher",
         awards({{1, 30}, {38, 30}, {72, 10}, {93, 10}, {34, 10}, {7, 30}, {102, 20}, {108, 10}}),
         [] {
             // Unlike the whip, the net leaves weapon row 37's value at the 7 set beforehand and
             // gives it no award, even though row 102 gets 20.
             EXPECT_EQ(skill_name(38), padded("River Lore", 18));
             EXPECT_EQ(skill_name(102), padded("Thrown Net", 18));
             EXPECT_EQ(rt_str_fixed_view(weapons(37, 1).name), padded("Thrown Net", 18));
             EXPECT_EQ(int{weapons(37, 1).value}, 7);
             EXPECT_EQ(int{weapons(37, 1).bonus_count}, 0);
         }},
        {"healer: no sub-choices", 8, [] {}, {}, "Healer",
         awards({{17, 10}, {50, 30}, {22, 10}, {51, 10}, {34, 30}, {65, 10}, {44, 30}, {68, 10}}),
         [] {}},
        {"herder: jump offered before climb", 9, [] {},
         {{"CHOOSE SKILL", 1, {"1-> Jump", "2-> Climb"}},
          {"Choose cultural missile weapon (+ 30 )", 1},
          {"Choose cultural weapon (+ 10 )", 4},
          {"CHOOSE SKILL", 2, {"2-> Medium Shield"}}},
         "Herder",
         awards({{34, 10}, {72, 10}, {23, 10}, {74, 10}, {37, 10}, {36, 30}, {43, 30}, {5, 10},
                 {95, 30}, {80, 10}, {108, 10}}),
         [] {}},
        {"hunter: a cultural missile weapon", 10, [] {},
         {{"Choose cultural missile weapon (+ 30 )", 2}},
         "Hunter",
         awards({{23, 30}, {72, 10}, {37, 10}, {74, 30}, {62, 10}, {75, 10}, {71, 10}, {96, 30}}),
         [] {}},
        {"merchant: renamed before its choice", 11, [] {},
         {{"CHOOSE SKILL", 2, {"1-> Read/Write Own", "2-> R/W Tradetalk", "3-> Read/Write Othr 2"}}},
         "Merchant",
         awards({{20, 30}, {41, 30}, {32, 30}, {6, 10}, {29, 10}, {10, 30}, {68, 10}, {21, 10},
                 {46, 10}}),
         [] {}},
        {"noble: ride or chariot, a shield, a cultural weapon", 12, [] {},
         {{"CHOOSE SKILL", 2, {"1-> Ride", "2-> Drive Chariot"}},
          {"CHOOSE SKILL", 1, {"1-> Large Shield"}},
          {"Choose cultural weapon (+ 30 )", 5}},
         "Noble",
         awards({{68, 10}, {16, 10}, {45, 10}, {17, 30}, {41, 30}, {19, 10}, {28, 10}, {4, 10},
                 {107, 30}, {81, 30}}),
         [] {}},
        {"philosopher: a script, then two lores", 13, [] {},
         {{"CHOOSE SKILL", 3, {"1-> Read/Write Own", "3-> Read/Write Othr 2"}},
          {"Choose primary Lore ( 30 )", 10},
          {"Choose secondary Lore ( 10 )", 9}},
         "Philosopher",
         awards({{111, 10}, {17, 25}, {52, 20}, {110, 20}, {40, 10}, {112, 10}, {47, 50}, {58, 30},
                 {44, 10}}),
         [] {}},
        {"priest: no sub-choices", 14, [] {}, {}, "Priest",
         awards({{113, 10}, {27, 30}, {12, 10}, {45, 10}, {17, 10}, {41, 10}, {18, 30}, {61, 30},
                 {52, 10}}),
         [] {}},
        {"scribe: two lores, then three skill choices", 15, [] {},
         {{"Choose primary Lore ( 30 )", 2},
          {"Choose secondary Lore ( 10 )", 3},
          {"CHOOSE SKILL", 3, {"1-> Spk Own Language"}},
          {"CHOOSE SKILL", 1, {"1-> Customs Local"}},
          {"CHOOSE SKILL", 2, {"1-> Read/Write Own"}}},
         "Scribe",
         awards({{40, 10}, {45, 50}, {32, 10}, {25, 30}, {26, 30}, {27, 10}, {21, 10}, {28, 30},
                 {46, 30}}),
         [] {}},
        {"thief: a cultural weapon", 16, [] {},
         {{"Choose cultural weapon (+ 15 )", 19, {"19-> 2H Sword"}}},
         "Thief",
         awards({{2, 10}, {65, 10}, {13, 30}, {67, 30}, {14, 30}, {75, 10}, {37, 10}, {76, 30},
                 {114, 15}}),
         [] {}},
        {"warrior: heavy infantry", 17, [] {},
         {{"Choose service", 1},
          {UNIT_WEAPON_TITLE, 1},
          {"Choose primary unit weapon (+ 25 )", 1},
          {"Choose secondary weapon (+ 25 )", 2},
          {"Choose tertiary weapon (+ 15 )", 3}},
         "Hvy Inf Warrior",
         awards({{18, 10}, {72, 10}, {24, 30}, {34, 15}, {71, 10}, {107, 25}, {77, 25}, {78, 25},
                 {79, 15}}),
         [] {}},
        {"warrior: light infantry", 17, [] {},
         {{"Choose service", 2},
          {UNIT_WEAPON_TITLE, 1},
          {"Choose primary unit weapon (+ 25 )", 1},
          {"Choose secondary weapon (+ 25 )", 2}},
         "Lt Inf Warrior",
         awards({{24, 30}, {34, 10}, {6, 35}, {71, 10}, {72, 10}, {18, 10}, {105, 25}, {109, 25},
                 {77, 25}, {78, 25}}),
         [] {}},
        {"warrior: heavy cavalry", 17, [] {},
         {{"Choose service", 3},
          {UNIT_WEAPON_TITLE, 2},
          {"Choose primary unit weapon (+ 25 )", 2},
          {"Choose secondary weapon (+ 20 )", 5}},
         "Hvy Cav Warrior",
         // The lance's 25 becomes the 1H Spear skill; the other spears get half of it, 12.
         awards({{24, 30}, {34, 10}, {6, 35}, {71, 10}, {72, 10}, {18, 10}, {93, 25}, {108, 25},
                 {79, 25}, {81, 20}}),
         [] {
             // Weapon row 33 takes the whole 25 of the lance and is marked handled.
             EXPECT_EQ(int{weapons(33, 1).value}, 25);
             EXPECT_EQ(int{weapons(33, 1).handled}, 1);
             EXPECT_EQ(int{weapons(31, 1).value}, 12);
             EXPECT_EQ(int{weapons(32, 1).value}, 12);
         }},
        {"warrior: light cavalry", 17, [] {},
         {{"Choose service", 4},
          {UNIT_WEAPON_TITLE, 1},
          {"Choose primary unit weapon (+ 25 )", 1},
          {"Choose secondary weapon (+ 20 )", 2}},
         "Lt Cav Warrior",
         awards({{6, 35}, {71, 10}, {18, 10}, {72, 10}, {24, 30}, {34, 10}, {97, 25}, {109, 25},
                 {77, 25}, {78, 20}}),
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh run, so no package carries over from one case to the next.
        CreationRun run(choose_occupation, c.before);
        go_through(run, c.row, c.picks);
        EXPECT_TRUE(run.returned());
        // Names fill 15 cells: "Hvy Inf Warrior" fills them exactly, while "Asst Shaman" gets four
        // blanks.
        EXPECT_EQ(occupation_of_slot_1(), padded(c.occupation, 15));
        EXPECT_EQ(run.gains(), c.gains);
        c.check();
    }
}

// Nothing marks an occupation as taken: a second run offers every sub-choice again and adds the
// whole package on top of the first.
TEST(Occupation, ASecondRunAddsOnTop) {
    // Both calls act on the same character in one run, so the second package is added to the
    // first.
    CreationRun run([] {
        choose_occupation();
        choose_occupation();
    });
    go_through(run, 2, BANDIT_PICKS);
    // go_through asserts the occupation title again, which shows the list reopens in full the
    // second time.
    go_through(run, 2, BANDIT_PICKS);
    EXPECT_TRUE(run.returned());
    const SkillGains gains = run.gains();
    ASSERT_TRUE(gains.contains(75));
    // Bandit gives Hide (row 75) 30 each time: 60 over two awards.
    EXPECT_EQ(gains.at(75), (SkillGain{60, 2})) << "Hide";
    // Plant Lore, item 2 of the first choice, gets 10 each time: 20 over two awards.
    EXPECT_EQ(gains.at(44), (SkillGain{20, 2})) << "Plant Lore, chosen twice";
}

// A character whose characteristics were not entered gets nothing: no screen, no award, the
// occupation text as it was.
TEST(Occupation, NeedsEnteredCharacteristics) {
    // Both 0 and -1 are refused.
    for (const int16_t flag : {int16_t{0}, int16_t{-1}}) {
        SCOPED_TRACE(flag);
        // Captured inside the setup, just before the step runs, so the check afterwards proves
        // that no screen was shown.
        ImageHandle screen_before = 0;
        CreationRun run(choose_occupation, [flag, &screen_before] {
            has_characteristics(1) = flag;
            screen_before = rt_visible_screen();
        });
        EXPECT_TRUE(run.returned());
        EXPECT_EQ(rt_visible_screen(), screen_before);
        EXPECT_EQ(occupation_of_slot_1(), "Click/Occupatio") << "the placeholder in 15 cells";
        // No award reached any skill row.
        EXPECT_TRUE(run.gains().empty());
    }
}

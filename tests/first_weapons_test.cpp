// The weapons step on the headless host after a real start-up, run on slot 1 as the W command
// runs it: the first values of the weapons, trained skills passed on by name and by class, the
// class list as the player reads and clicks it, the guard, and the weapon editor it ends in.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "creation/first_weapons.h"
#include "support/creation_run.h"
#include "support/screen_cells.h"

namespace {

// Weapon rows of the built-in table.
enum : int16_t {
    SMALL_AXE = 1, ONE_HANDED_BATTLE_AXE = 2, DAGGER = 6, PARRYING_DAGGER = 7, SICKLE = 8,
    BROADSWORD = 9, KOPIS = 10, RAPIER = 11, SHORTSWORD = 12, GRAPPLE = 20, KICK = 21,
    WAR_HAMMER = 22, TWO_HANDED_HEAVY_MACE = 29, QUARTERSTAFF = 30, JAVELIN = 31,
    SHORT_SPEAR = 32, LANCE = 33, POLE_LASSO = 37, DART = 46, AXE_THROWING = 49, SLING = 52,
    STAFF_SLING = 53,
};

// Skill rows of the built-in table.
enum : int16_t {
    ONE_HANDED_AXE_SKILL = 77, BROADSWORD_SKILL = 79, DAGGER_SKILL = 80, GRAPPLE_SKILL = 82,
    ONE_HANDED_HAMMER_SKILL = 83, KICK_SKILL = 85, TWO_HANDED_MACE_SKILL = 88,
    QUARTERSTAFF_SKILL = 90, ONE_HANDED_SPEAR_SKILL = 93, AXE_THROWN_SKILL = 96,
    JAVELIN_SKILL = 101, POLE_LASSO_SKILL = 102, SLING_SKILL = 105, STAFF_SLING_SKILL = 106,
    TWO_HANDED_SWORD_SKILL = 114,
};

// What the step leaves in one weapon row of slot 1.
struct WeaponState {
    int value, count, handled;
    bool operator==(const WeaponState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WeaponState& w) {
    return out << w.value << " (" << w.count << " award(s), handled " << w.handled << ")";
}

using WeaponStates = std::map<int16_t, WeaponState>;

WeaponStates weapon_states(const WeaponStates& wanted) {
    WeaponStates found;
    for (const auto& [row, state] : wanted) {
        const WeaponRow& w = weapons(row, 1);
        found[row] = {w.value, w.bonus_count, w.handled};
    }
    return found;
}

void train(int16_t skill, int16_t value) {
    skills(skill, 1).value = value;
    skills(skill, 1).bonus_count = 1;
}

// The steps' runs below all start from the blank character of a real start-up: weapon values 0,
// manipulation modifier 0, so that every weapon's first value is its base.
CreationRun weapons_run(std::function<void()> before) {
    return CreationRun(assign_weapons, std::move(before));
}

const Frame& presented(CreationRun& run) { return run.host().last_frame(); }

// The weapon editor is running over the sheet: the step has not returned and the last frame
// it presented shows the editor's header.
bool editor_open(CreationRun& run) {
    const std::vector<std::string> header = read_screen_text(presented(run), {palette[3]});
    return !run.returned() && rt_visible_screen() == sheet_screen &&
           text_at(header, 9, 1, 10) == "exp Weapon";
}

// Leaves the editor with a key; the step then returns.
void leave_editor(CreationRun& run) {
    run.host().key("x");
    EXPECT_TRUE(run.returned());
}

// The class list's entries as the player reads them, from text row 3, column 12.
std::vector<std::string> class_entries(const CreationRun& run) {
    std::vector<std::string> entries;
    for (int row = 3; row <= 17; ++row) {
        std::string text;
        for (Colour colour : {palette[9], palette[12], palette[15]})
            if (text.empty()) text = run.row_text(row, 12, colour);
        if (text.empty()) break;
        entries.push_back(text);
    }
    return entries;
}

}  // namespace

// A weapon without a value starts at its base plus the manipulation modifier, 5 at the least,
// and records the modifier; a weapon that already has a value, even a negative one, keeps it and
// its recorded modifier. No skill is trained: no list shows, the editor opens at once.
TEST(FirstWeapons, WeaponsWithoutValueStartAtBasePlusManipulation) {
    const struct Case {
        const char* name;
        int16_t modifier;
        std::map<int16_t, int16_t> preset;  // weapon row -> value before the step
        std::map<int16_t, std::pair<int, int>> expected;  // row -> value, recorded modifier
    } cases[] = {
        {"modifier +10", 10, {}, {{DAGGER, {25, 10}}, {SICKLE, {15, 10}}, {BROADSWORD, {20, 10}}}},
        {"modifier -5: exactly 5 stays 5", -5, {}, {{DAGGER, {10, -5}}, {BROADSWORD, {5, -5}}}},
        {"modifier -10: 4 or less becomes 5", -10, {},
         {{DAGGER, {5, -10}}, {SICKLE, {5, -10}}, {BROADSWORD, {5, -10}}}},
        {"modifier -11: a 4 becomes 5", -11, {}, {{DAGGER, {5, -11}}, {KICK, {5, -11}}}},
        {"valued weapons left alone", 10, {{DAGGER, 7}, {SICKLE, -2}},
         {{DAGGER, {7, 3}}, {SICKLE, {-2, 3}}, {PARRYING_DAGGER, {25, 10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreationRun run = weapons_run([&c] {
            manipulation_modifier(1) = c.modifier;
            for (const auto& [row, value] : c.preset) {
                weapons(row, 1).value = value;
                weapons(row, 1).category_modifier = 3;
            }
        });
        ASSERT_TRUE(editor_open(run));
        for (const auto& [row, wanted] : c.expected) {
            const WeaponRow& w = weapons(row, 1);
            const std::pair<int, int> found{int{w.value}, int{w.category_modifier}};
            EXPECT_EQ(found, wanted) << "row " << row;
        }
        for (int16_t row = 1; row <= WEAPON_COUNT; ++row)
            if (!c.preset.contains(row)) {
                const int base_value = weapons(row, 1).base + c.modifier;
                EXPECT_EQ(int{weapons(row, 1).value}, base_value < 5 ? 5 : base_value) << row;
            }
        EXPECT_TRUE(run.gains().empty());
        EXPECT_EQ(int{has_weapons(1)}, 1);
        leave_editor(run);
    }
}

// A trained skill reaches the weapon of its name (levelling that weapon's class) and the single
// weapon of a class of its name (marked handled); neither shows a list. A skill named after
// neither class nor weapon of several reaches only what matches.
TEST(FirstWeapons, SkillsReachWeaponsByNameAndSingleWeaponClasses) {
    const struct Case {
        const char* name;
        int16_t skill;
        WeaponStates expected;
    } cases[] = {
        {"Kick: by name and by its class", KICK_SKILL, {{KICK, {40, 1, 1}}}},
        {"Grapple", GRAPPLE_SKILL, {{GRAPPLE, {40, 1, 1}}}},
        {"Quarterstaff", QUARTERSTAFF_SKILL, {{QUARTERSTAFF, {40, 1, 1}}}},
        {"Sling", SLING_SKILL, {{SLING, {40, 1, 1}}}},
        {"Staff Sling", STAFF_SLING_SKILL, {{STAFF_SLING, {40, 1, 1}}}},
        {"1H Hammer: by class only", ONE_HANDED_HAMMER_SKILL, {{WAR_HAMMER, {40, 1, 1}}}},
        {"2H Mace: by class only", TWO_HANDED_MACE_SKILL, {{TWO_HANDED_HEAVY_MACE, {40, 1, 1}}}},
        {"Axe, Thrown: by class only", AXE_THROWN_SKILL, {{AXE_THROWING, {40, 1, 1}}}},
        {"Pole Lasso: by name only", POLE_LASSO_SKILL, {{POLE_LASSO, {40, 1, 0}}}},
        {"Broadsword: by name, its 1H Sword class levelled to half", BROADSWORD_SKILL,
         {{BROADSWORD, {40, 1, 0}}, {KOPIS, {20, 0, 0}}, {RAPIER, {20, 0, 0}},
          {SHORTSWORD, {20, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreationRun run = weapons_run([&c] { train(c.skill, 40); });
        ASSERT_TRUE(editor_open(run));
        EXPECT_EQ(weapon_states(c.expected), c.expected);
        leave_editor(run);
    }
}

// A trained Dagger skill: the weapon Dagger takes it by name (Parrying Dagger and Sickle rise to
// half), then the class list offers the three daggers, the awarded Dagger in entry 9. Whichever
// entry is picked takes the skill and the class is levelled again; all three are handled.
TEST(FirstWeapons, TheClassListGivesTheSkillToThePickedWeapon) {
    const struct Case {
        int pick;
        WeaponStates expected;
    } cases[] = {
        {1, {{DAGGER, {50, 1, 1}}, {PARRYING_DAGGER, {25, 0, 1}}, {SICKLE, {25, 0, 1}}}},
        {2, {{DAGGER, {50, 1, 1}}, {PARRYING_DAGGER, {50, 1, 1}}, {SICKLE, {25, 0, 1}}}},
        {3, {{DAGGER, {50, 1, 1}}, {PARRYING_DAGGER, {25, 0, 1}}, {SICKLE, {50, 1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        CreationRun run = weapons_run([] { train(DAGGER_SKILL, 50); });
        ASSERT_EQ(run.title(), "CHOOSE Dagger");
        EXPECT_EQ(rt_visible_screen(), dialog_screen);
        EXPECT_EQ(run.row_text(1, 12, palette[14]), "CHOOSE Dagger");
        EXPECT_EQ(class_entries(run),
                  (std::vector<std::string>{" 1 - Dagger", " 2 - Parrying Dagger", " 3 - Sickle"}));
        EXPECT_EQ(run.rows_in(palette[9]), std::vector<int>{3});
        EXPECT_EQ(run.rows_in(palette[15]), (std::vector<int>{4, 5}));
        run.pick(c.pick);
        ASSERT_TRUE(editor_open(run));
        EXPECT_EQ(weapon_states(c.expected), c.expected);
        EXPECT_EQ(int{skills(DAGGER_SKILL, 1).value}, 50);
        leave_editor(run);
    }
}

// Several trained skills are taken in skill row order, each class list once: 1H Axe, Dagger,
// Javelin (after the weapon Javelin of the 1H Spear class took it by name) and 2H Sword.
TEST(FirstWeapons, ClassListsFollowTheSkillRows) {
    CreationRun run = weapons_run([] {
        for (int16_t skill : {TWO_HANDED_SWORD_SKILL, JAVELIN_SKILL, DAGGER_SKILL,
                              ONE_HANDED_AXE_SKILL})
            train(skill, 30);
    });
    const struct List {
        std::string title;
        std::vector<std::string> entries;
    } lists[] = {
        {"CHOOSE 1H Axe", {" 1 - Small Axe", " 2 - Battle Axe"}},
        {"CHOOSE Dagger", {" 1 - Dagger", " 2 - Parrying Dagger", " 3 - Sickle"}},
        {"CHOOSE Javelin", {" 1 - Dart", " 2 - Javelin, Thrown", " 3 - Short Spear"}},
        {"CHOOSE 2H Sword", {" 1 - Greatsword", " 2 - Rhomphaia", " 3 - Sickle-sword"}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.title);
        ASSERT_EQ(run.title(), list.title);
        EXPECT_EQ(class_entries(run), list.entries);
        run.pick(1);
    }
    ASSERT_TRUE(editor_open(run));
    const WeaponStates expected = {
        {SMALL_AXE, {30, 1, 1}}, {ONE_HANDED_BATTLE_AXE, {15, 0, 1}}, {JAVELIN, {30, 1, 0}},
        {SHORT_SPEAR, {15, 0, 0}}, {LANCE, {15, 0, 0}}, {DART, {30, 1, 1}}};
    EXPECT_EQ(weapon_states(expected), expected);
    leave_editor(run);
}

// The pointer marks entry 2 at x 89..192 and a click takes it at x 97..255: a click on a marked
// entry can take nothing, and a click on an unmarked one can take it.
TEST(FirstWeapons, ClassListMarksAndTakesEntriesInTheirOwnBands) {
    const struct Case {
        float x;
        bool marked, taken;
    } cases[] = {
        {88, false, false}, {89, true, false},   {93, true, false},   {96, true, false},
        {97, true, true},   {192, true, true},   {193, false, true},  {200, false, true},
        {255, false, true}, {256, false, false},
    };
    const float entry_2_y = middle_of_text_row(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CreationRun run = weapons_run([] { train(DAGGER_SKILL, 50); });
        run.host().move(c.x, entry_2_y);
        EXPECT_EQ(run.row_text(4, 12, palette[12]), c.marked ? " 2 - Parrying Dagger" : "");
        run.host().click(c.x, entry_2_y);
        if (!c.taken) {
            EXPECT_EQ(run.title(), "CHOOSE Dagger");
            EXPECT_FALSE(run.returned());
            continue;
        }
        ASSERT_TRUE(editor_open(run));
        EXPECT_EQ(int{weapons(PARRYING_DAGGER, 1).bonus_count}, 1);
        leave_editor(run);
    }
}

// Handled weapons are skipped by the class test: a class is offered while one of its weapons is
// unhandled (and then lists them all), and not at all once every weapon is handled, as after a
// cavalry lance or an earlier run. The weapon of the skill's name takes it either way.
TEST(FirstWeapons, HandledWeaponsAreNotOfferedAgain) {
    const struct Case {
        const char* name;
        int16_t skill;
        std::vector<int16_t> handled;
        std::string title;  // "" when no list shows
        size_t entries;
        int dagger_value;  // 15, its base, unless the Dagger skill is trained
    } cases[] = {
        {"no dagger handled", DAGGER_SKILL, {}, "CHOOSE Dagger", 3, 50},
        {"the Dagger handled: offered from the Parrying Dagger", DAGGER_SKILL, {DAGGER},
         "CHOOSE Dagger", 3, 50},
        {"every dagger handled", DAGGER_SKILL, {DAGGER, PARRYING_DAGGER, SICKLE}, "", 0, 50},
        {"a cavalry lance", ONE_HANDED_SPEAR_SKILL, {LANCE}, "CHOOSE 1H Spear", 3, 15},
        {"the whole 1H Spear class", ONE_HANDED_SPEAR_SKILL, {JAVELIN, SHORT_SPEAR, LANCE}, "",
         0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreationRun run = weapons_run([&c] {
            train(c.skill, 50);
            for (int16_t row : c.handled) weapons(row, 1).handled = 1;
        });
        if (!c.title.empty()) {
            ASSERT_EQ(run.title(), c.title);
            EXPECT_EQ(class_entries(run).size(), c.entries);
            run.pick(1);
        }
        ASSERT_TRUE(editor_open(run));
        EXPECT_EQ(int{weapons(DAGGER, 1).value}, c.dagger_value);
        leave_editor(run);
    }
}

// The set-up runs once, for a character with characteristics: a character without them, or one
// that already has weapons (a second W), goes straight to the editor with nothing changed.
TEST(FirstWeapons, RunsOnceAndOnlyWithCharacteristics) {
    const struct Case {
        const char* name;
        int16_t characteristics_entered, weapons_done, weapons_after;
    } cases[] = {
        {"no characteristics", 0, 0, 0},
        {"weapons already set up", 1, 1, 1},
        {"both missing and done", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WeaponRow> before;
        CreationRun run = weapons_run([&] {
            has_characteristics(1) = c.characteristics_entered;
            has_weapons(1) = c.weapons_done;
            manipulation_modifier(1) = 10;
            train(DAGGER_SKILL, 50);
            for (int16_t row = 1; row <= WEAPON_COUNT; ++row) before.push_back(weapons(row, 1));
        });
        ASSERT_TRUE(editor_open(run));
        for (int16_t row = 1; row <= WEAPON_COUNT; ++row) {
            const WeaponRow& now = weapons(row, 1);
            const WeaponRow& was = before[static_cast<size_t>(row - 1)];
            EXPECT_EQ((WeaponState{now.value, now.bonus_count, now.handled}),
                      (WeaponState{was.value, was.bonus_count, was.handled}))
                << "row " << row;
        }
        EXPECT_EQ(int{has_weapons(1)}, c.weapons_after);
        leave_editor(run);
    }
}

// A second W after a first one with a list: no list, no value changes.
TEST(FirstWeapons, ASecondRunOpensTheEditorDirectly) {
    CreationRun run(
        [] {
            assign_weapons();
            assign_weapons();
        },
        [] { train(DAGGER_SKILL, 50); });
    ASSERT_EQ(run.title(), "CHOOSE Dagger");
    run.pick(2);
    ASSERT_TRUE(editor_open(run));
    const WeaponStates after_first = weapon_states(
        {{DAGGER, {}}, {PARRYING_DAGGER, {}}, {SICKLE, {}}, {BROADSWORD, {}}});
    run.host().key("x");
    ASSERT_TRUE(editor_open(run));
    EXPECT_EQ(weapon_states(after_first), after_first);
    leave_editor(run);
}

// A class that an edited character file has grown beyond what the dialog screen holds lists
// the entries that fit above its last text row, without an error; every weapon of the class is
// marked handled all the same.
TEST(FirstWeapons, AnOversizedClassListsWhatFits) {
    CreationRun run = weapons_run([] {
        train(DAGGER_SKILL, 50);
        for (int16_t row = 1; row <= 20; ++row)
            rt_str_assign(weapons(row, 1).weapon_class, "Dagger");
    });
    ASSERT_EQ(run.title(), "CHOOSE Dagger");
    EXPECT_EQ(class_entries(run).size(), 13u);
    EXPECT_EQ(class_entries(run).back(), " 13 - Greatsword");
    run.pick(13);
    ASSERT_TRUE(editor_open(run));
    EXPECT_TRUE(run.host().dialogs().empty());
    for (int16_t row = 1; row <= 20; ++row) EXPECT_EQ(int{weapons(row, 1).handled}, 1) << row;
    leave_editor(run);
}

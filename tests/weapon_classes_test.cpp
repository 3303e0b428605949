// Levelling the weapons of one class to half of the best, and the skills they write.
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/row_names.h"
#include "core/state.h"
#include "core/weapon_classes.h"
#include "creation/first_weapons.h"
#include "creation/homeland.h"
#include "creation/occupation.h"
#include "support/creation_run.h"
#include "support/rules_fixture.h"

namespace {

constexpr int16_t SLOT = 1;
// Below every value a case writes, so that every write into a skill row shows.
constexpr int16_t UNTOUCHED = -777;

struct Placed {
    int16_t row, value;
};

std::vector<SkillRow> skill_rows(int16_t slot) {
    std::vector<SkillRow> rows;
    for (int16_t row = 0; row <= SKILL_COUNT; ++row)
        rows.push_back(skills(row, slot));
    return rows;
}

std::vector<WeaponRow> weapon_rows(int16_t slot) {
    std::vector<WeaponRow> rows;
    for (int16_t row = 0; row <= WEAPON_COUNT; ++row)
        rows.push_back(weapons(row, slot));
    return rows;
}

template <typename Row>
void expect_rows(const std::vector<Row>& actual, std::vector<Row> expected,
                 const std::vector<Placed>& changes, const char* what) {
    for (const Placed& change : changes)
        expected[static_cast<size_t>(change.row)].value = change.value;
    for (size_t row = 0; row < actual.size(); ++row)
        EXPECT_EQ(std::memcmp(&actual[row], &expected[row], sizeof(Row)), 0)
            << what << " row " << row << " holds " << actual[row].value << ", expected "
            << expected[row].value;
}

class WeaponClasses : public ::testing::Test {
protected:
    void SetUp() override { fresh_character(); }
    void fresh_character() {
        clear_roster_tables();
        make_blank_character(SLOT);
        current_slot = SLOT;
        for (int16_t row = 0; row <= SKILL_COUNT; ++row)
            skills(row, SLOT).value = UNTOUCHED;
    }
};

TEST_F(WeaponClasses, LevellingCases) {
    struct Case {
        const char* name;
        std::vector<int16_t> renamed;  // rows given the class "Test Class" first
        std::vector<Placed> weapons_before;
        int16_t given;
        std::vector<Placed> weapons_after;  // only the rows that change
        std::vector<Placed> skills_after;   // the rows written
        std::vector<Placed> skills_before = {};
    };
    const Case cases[] = {
        {"2H Axe 40, 12, 25", {}, {{3, 40}, {4, 12}, {5, 25}}, 3,
         {{4, 20}}, {{78, 40}}},
        {"best 25: 11 raised, 12 written, 13 not", {}, {{9, 25}, {10, 11}, {11, 12}, {12, 13}}, 12,
         {{10, 12}, {11, 12}}, {{79, 25}, {86, 12}, {91, 12}}},
        {"best 27", {}, {{9, 27}, {10, 13}, {11, 14}, {12, 12}}, 9,
         {{10, 14}, {12, 14}}, {{79, 27}, {86, 14}, {92, 14}}},
        {"best 31", {}, {{9, 31}, {10, 15}, {11, 16}, {12, 10}}, 11,
         {{10, 16}, {12, 16}}, {{79, 31}, {86, 16}, {92, 16}}},
        {"1H Sword 30, 10, 10, 10", {}, {{9, 30}, {10, 10}, {11, 10}, {12, 10}}, 10,
         {{10, 15}, {11, 15}, {12, 15}}, {{79, 30}, {86, 15}, {91, 15}, {92, 15}}},
        {"Kick alone", {}, {{21, 35}}, 21, {}, {{85, 35}}},
        {"Atlatl has no skill", {}, {{45, 20}}, 45, {}, {{0, 20}}},
        // Equal values are never exchanged: of two, the later row is the best...
        {"tie 10, 10", {9, 10}, {{9, 10}, {10, 10}}, 9, {}, {{86, 10}}},
        // ...but 10, 10, 5 in rows a, b, c end as c, b, a: a is the best.
        {"tie 10, 10, 5", {9, 10, 11}, {{9, 10}, {10, 10}, {11, 5}}, 11,
         {}, {{79, 10}}},
        {"tie 10, 10, 4", {9, 10, 11}, {{9, 10}, {10, 10}, {11, 4}}, 9,
         {{11, 5}}, {{79, 10}, {91, 5}}},
        {"five weapons of one class all take part", {1, 2, 3, 4, 5},
         {{1, 40}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}, 4,
         {{2, 20}, {3, 20}, {4, 20}, {5, 20}}, {{77, 40}, {78, 20}}},
        // The shared skill row keeps the higher half: the best value would lower it.
        {"negative halves round to even", {}, {{3, -5}, {4, -10}, {5, -20}}, 5,
         {{4, -2}, {5, -2}}, {{78, -2}}},
        {"largest value", {}, {{3, SHRT_MAX}, {4, 0}, {5, 0}}, 4,
         {{4, 16384}, {5, 16384}}, {{78, SHRT_MAX}}},
        // A skill row that holds more than is written keeps it; a weapon is still raised.
        {"skills holding more keep their points", {}, {{9, 56}, {10, 10}, {11, 10}, {12, 10}}, 9,
         {{10, 28}, {11, 28}, {12, 28}}, {{79, 60}, {86, 28}, {91, 28}, {92, 35}},
         {{79, 60}, {91, 28}, {92, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_character();
        for (int16_t row : c.renamed)
            rt_str_assign(weapons(row, SLOT).weapon_class, "Test Class");
        for (const Placed& placed : c.weapons_before)
            weapons(placed.row, SLOT).value = placed.value;
        for (const Placed& placed : c.skills_before)
            skills(placed.row, SLOT).value = placed.value;
        const std::vector<SkillRow> skills_before = skill_rows(SLOT);
        const std::vector<WeaponRow> weapons_before = weapon_rows(SLOT);
        level_weapon_class(weapons(c.given, SLOT));
        expect_rows(weapon_rows(SLOT), weapons_before, c.weapons_after, "weapons");
        expect_rows(skill_rows(SLOT), skills_before, c.skills_after, "skills");
    }
}

TEST_F(WeaponClasses, OnlyTheGivenClassIsCompared) {
    // A copy with a class of the table is levelled in the current slot; an unknown class
    // matches nothing and changes nothing.
    WeaponRow given{};
    rt_str_assign(given.weapon_class, "2H Axe");
    weapons(3, SLOT).value = 30;
    level_weapon_class(given);
    EXPECT_EQ(weapons(4, SLOT).value, 15);
    EXPECT_EQ(skills(78, SLOT).value, 30);

    rt_str_assign(given.weapon_class, "2H Ax");  // shorter: blanks where "e" stood
    const std::vector<SkillRow> skills_before = skill_rows(SLOT);
    const std::vector<WeaponRow> weapons_before = weapon_rows(SLOT);
    level_weapon_class(given);
    expect_rows(weapon_rows(SLOT), weapons_before, {}, "weapons");
    expect_rows(skill_rows(SLOT), skills_before, {}, "skills");
}

TEST_F(WeaponClasses, IdsOutsideTheTablesWriteNowhere) {
    // An edited file: the raised Small Axe names weapon row 99, the best weapon skill row 200.
    make_blank_character(SLOT + 1);
    weapons(1, SLOT).id = 99;
    weapons(1, SLOT).value = 10;
    weapons(2, SLOT).skill_id = 200;
    weapons(2, SLOT).value = 40;
    const std::vector<SkillRow> skills_before = skill_rows(SLOT);
    const std::vector<WeaponRow> weapons_before = weapon_rows(SLOT);
    const std::vector<SkillRow> next_skills = skill_rows(SLOT + 1);
    const std::vector<WeaponRow> next_weapons = weapon_rows(SLOT + 1);
    RecordedErrors errors;
    level_weapon_class(weapons(2, SLOT));
    EXPECT_EQ(errors.titles(),
              (std::vector<std::string>{"Unhandled Error #9", "Unhandled Error #9"}));
    expect_rows(weapon_rows(SLOT), weapons_before, {}, "weapons");
    expect_rows(skill_rows(SLOT), skills_before, {{77, 20}}, "skills");
    expect_rows(weapon_rows(SLOT + 1), next_weapons, {}, "next slot's weapons");
    expect_rows(skill_rows(SLOT + 1), next_skills, {}, "next slot's skills");
}

// Levelling as the creation steps run it, after other steps awarded points to skills of the
// class: those points stay, and a weapon that takes its skill afterwards takes them too.
TEST(WeaponClassLevelling, KeepsThePointsEarlierStepsAwarded) {
    constexpr int16_t BROADSWORD = 9, KOPIS = 10, SHORTSWORD = 12, JAVELIN = 31, SHORT_SPEAR = 32;
    const struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> steps;
        std::vector<int> picks;
        std::map<int16_t, int> skill_values, weapon_values;
    } cases[] = {
        // Earlier steps left Broadsword at 26 and Shortsword at 25. Bandit: Animal Lore, then
        // Broadsword primary (+30: 56), Shortsword secondary (+10: 35), Large Shield. The weapons
        // step levels the 1H Sword class from the Broadsword (half 28) before the Shortsword
        // skill reaches its weapon.
        {"Bandit, Broadsword primary, Shortsword secondary, then weapons",
         [] {
             skills(SKILL_BROADSWORD, 1).value = 26;
             skills(SKILL_SHORTSWORD, 1).value = 25;
         },
         [] {
             choose_occupation();
             assign_weapons();
         },
         {2, 1, 3, 16, 1},
         {{SKILL_BROADSWORD, 56}, {SKILL_SHORTSWORD, 35}},
         {{BROADSWORD, 56}, {KOPIS, 28}, {SHORTSWORD, 35}}},
        // Sartar gives 1H Spear +10, heavy cavalry row 2 +25 (35 from the test character's 0)
        // and the lance step: the Lance 0 + 25 is the best of its class (Javelin and Short Spear
        // rise to 12), which would have set the 1H Spear skill back to 25.
        {"Sartar, then heavy cavalry with a lance", [] {},
         [] {
             choose_homeland();
             choose_occupation();
         },
         {1, 1, 17, 3, 2, 2, 5},
         {{SKILL_ONE_HANDED_SPEAR, 35}},
         {{JAVELIN, 12}, {SHORT_SPEAR, 12}, {WEAPON_LANCE, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreationRun run(c.steps, c.before);
        for (int item : c.picks) run.pick(item);
        for (const auto& [row, value] : c.skill_values)
            EXPECT_EQ(int{skills(row, 1).value}, value) << "skill row " << row;
        for (const auto& [row, value] : c.weapon_values)
            EXPECT_EQ(int{weapons(row, 1).value}, value) << "weapon row " << row;
    }
}

}  // namespace

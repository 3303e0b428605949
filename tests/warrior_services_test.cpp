// The four military service packages and their unit weapon lists on the headless host after a
// real start-up: each package driven through its screens as a player would, what it gives the
// current character, and the pixels that mark and take a unit weapon row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/rt.h"
#include "core/reference_tables.h"
#include "core/state.h"
#include "creation/labelled_list.h"
#include "creation/warrior_services.h"
#include "support/creation_run.h"

namespace {

constexpr int16_t JAVELIN = 31, SHORT_SPEAR = 32, LANCE = 33;

// The three weapons of the 1H Spear class at values that show the levelling: the lance at 10
// becomes 35 with its 25 points, the short spear is raised to half of it (17.5 to 18, to even),
// the javelin at 20 is already above half.
void set_spear_weapons() {
    weapons(JAVELIN, 1).value = 20;
    weapons(SHORT_SPEAR, 1).value = 5;
    weapons(LANCE, 1).value = 10;
}

struct SpearWeapons {
    int javelin, short_spear, lance, lance_count, lance_handled;
    bool operator==(const SpearWeapons&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SpearWeapons& w) {
    return out << w.javelin << " " << w.short_spear << " " << w.lance << " (" << w.lance_count
               << " award(s), handled " << w.lance_handled << ")";
}

SpearWeapons spear_weapons() {
    const WeaponRow& lance = weapons(LANCE, 1);
    return {weapons(JAVELIN, 1).value, weapons(SHORT_SPEAR, 1).value, lance.value,
            lance.bonus_count, lance.handled};
}

const SpearWeapons UNTOUCHED{20, 5, 10, 0, 0};
const SpearWeapons LANCE_GIVEN{20, 18, 35, 1, 1};

SkillGains operator+(SkillGains a, const SkillGains& b) {
    for (const auto& [row, gain] : b) {
        SkillGain& sum = a[row];
        sum = {sum.value + gain.value, sum.count + gain.count};
    }
    return a;
}

// Skill rows by number: one award of `points` each.
SkillGains awards(std::initializer_list<std::pair<int, int>> row_points) {
    SkillGains gains;
    for (const auto& [row, points] : row_points) gains[row] = {points, 1};
    return gains;
}

const SkillGains HEAVY_INFANTRY_AWARDS = awards({{18, 10}, {72, 10}, {24, 30}, {34, 15}, {71, 10}});
const SkillGains MOUNTED_AWARDS = awards({{24, 30}, {34, 10}, {6, 35}, {71, 10}, {72, 10}, {18, 10}});
// The 1H Spear skill after a lance step: its own 25 points, then the lance's 35 as the class's
// best value.
const SkillGains SPEAR_AND_LANCE = {{93, {35, 1}}};

// The test picks item 2 of every primary unit list (Broadsword among the one-handed skills,
// 2H Hammer among the two-handed ones), then items 5 (Fist) and 6 (Grapple) of the closing lists.
const std::string PRIMARY_ONE_HANDED = "Choose primary unit weapon (+ 25 )";
const SkillGains BROADSWORD = awards({{79, 25}});
const std::vector<std::string> CLOSING_20 = {"Choose secondary weapon (+ 20 )"};
const std::vector<std::string> CLOSING_25 = {"Choose secondary weapon (+ 25 )"};

}  // namespace

// Every row of every unit weapon list: the package's name is stored before the list shows, the
// fixed awards, the row's awards and lance step, the primary unit choice from the row's class
// and the closing choices follow in that order, each award counted once.
TEST(WarriorServices, GiveTheirAwardsTheChosenRowAndTheClosingChoices) {
    const struct Case {
        const char* name;
        void (*service)();
        int unit_row;
        std::string occupation;  // all 15 cells
        std::string primary_title;
        std::vector<std::string> closing_titles;
        SkillGains gains;
        SpearWeapons spears;
    } cases[] = {
        {"heavy infantry, 1H & large shield", apply_heavy_infantry_service, 1, "Hvy Inf Warrior",
         PRIMARY_ONE_HANDED,
         {"Choose secondary weapon (+ 25 )", "Choose tertiary weapon (+ 15 )"},
         HEAVY_INFANTRY_AWARDS + awards({{107, 25}}) + BROADSWORD + awards({{81, 25}, {82, 15}}),
         UNTOUCHED},
        {"heavy infantry, 2H weapon", apply_heavy_infantry_service, 2, "Hvy Inf Warrior",
         "Choose primary unit weapon (+ 25 )",
         {"Choose secondary weapon (+ 25 )", "Choose tertiary weapon (+ 15 )"},
         HEAVY_INFANTRY_AWARDS + awards({{84, 25}}) + awards({{81, 25}, {82, 15}}), UNTOUCHED},
        {"light infantry, sling", apply_light_infantry_service, 1, "Lt Inf Warrior ",
         PRIMARY_ONE_HANDED, CLOSING_25,
         MOUNTED_AWARDS + awards({{105, 25}, {109, 25}}) + BROADSWORD + awards({{81, 25}}),
         UNTOUCHED},
        {"light infantry, javelin", apply_light_infantry_service, 2, "Lt Inf Warrior ",
         PRIMARY_ONE_HANDED, CLOSING_25,
         MOUNTED_AWARDS + awards({{101, 25}, {108, 25}}) + BROADSWORD + awards({{81, 25}}),
         UNTOUCHED},
        {"light infantry, self bow", apply_light_infantry_service, 3, "Lt Inf Warrior ",
         PRIMARY_ONE_HANDED, CLOSING_25,
         MOUNTED_AWARDS + awards({{104, 25}, {108, 25}}) + BROADSWORD + awards({{81, 25}}),
         UNTOUCHED},
        {"light infantry, throwing axe", apply_light_infantry_service, 4, "Lt Inf Warrior ",
         PRIMARY_ONE_HANDED, CLOSING_25,
         MOUNTED_AWARDS + awards({{96, 25}, {108, 25}}) + BROADSWORD + awards({{81, 25}}),
         UNTOUCHED},
        {"heavy cavalry, composite bow and lance", apply_heavy_cavalry_service, 1,
         "Hvy Cav Warrior", PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + awards({{97, 25}}) + SPEAR_AND_LANCE + BROADSWORD + awards({{81, 20}}),
         LANCE_GIVEN},
        {"heavy cavalry, lance and medium shield", apply_heavy_cavalry_service, 2,
         "Hvy Cav Warrior", PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + SPEAR_AND_LANCE + awards({{108, 25}}) + BROADSWORD + awards({{81, 20}}),
         LANCE_GIVEN},
        {"heavy cavalry, javelin and lance", apply_heavy_cavalry_service, 3, "Hvy Cav Warrior",
         PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + awards({{101, 25}}) + SPEAR_AND_LANCE + BROADSWORD + awards({{81, 20}}),
         LANCE_GIVEN},
        {"light cavalry, composite bow and small shield", apply_light_cavalry_service, 1,
         "Lt Cav Warrior ", PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + awards({{97, 25}, {109, 25}}) + BROADSWORD + awards({{81, 20}}),
         UNTOUCHED},
        {"light cavalry, composite bow and lance", apply_light_cavalry_service, 2,
         "Lt Cav Warrior ", PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + awards({{97, 25}}) + SPEAR_AND_LANCE + BROADSWORD + awards({{81, 20}}),
         LANCE_GIVEN},
        {"light cavalry, javelin and medium shield", apply_light_cavalry_service, 3,
         "Lt Cav Warrior ", PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + awards({{101, 25}, {108, 25}}) + BROADSWORD + awards({{81, 20}}),
         UNTOUCHED},
        {"light cavalry, lance and small shield", apply_light_cavalry_service, 4,
         "Lt Cav Warrior ", PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + SPEAR_AND_LANCE + awards({{109, 25}}) + BROADSWORD + awards({{81, 20}}),
         LANCE_GIVEN},
        {"light cavalry, lance and medium shield", apply_light_cavalry_service, 5,
         "Lt Cav Warrior ", PRIMARY_ONE_HANDED, CLOSING_20,
         MOUNTED_AWARDS + SPEAR_AND_LANCE + awards({{108, 25}}) + BROADSWORD + awards({{81, 20}}),
         LANCE_GIVEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreationRun run(c.service, set_spear_weapons);
        ASSERT_EQ(run.title(), "ROLL D6 OR CHOOSE UNIT WEAPONS");
        EXPECT_EQ(rt_str_fixed_view(occupation_name(1).text), c.occupation);
        run.pick(c.unit_row);
        ASSERT_EQ(run.title(), c.primary_title);
        run.pick(2);
        int closing_item = 5;
        for (const std::string& title : c.closing_titles) {
            ASSERT_EQ(run.title(), title);
            run.pick(closing_item++);
        }
        EXPECT_TRUE(run.returned());
        EXPECT_EQ(run.gains(), c.gains);
        EXPECT_EQ(spear_weapons(), c.spears);
    }
}

// A second lance step adds another 25 and counts once more; the class is levelled again, to
// half of the new best value.
TEST(WarriorServices, ALanceGivenTwiceGrowsTwice) {
    CreationRun run(
        [] {
            apply_heavy_cavalry_service();
            apply_heavy_cavalry_service();
        },
        set_spear_weapons);
    for (int round = 0; round < 2; ++round) {
        run.pick(2);  // lance and medium shield
        run.pick(1);
        run.pick(1);
    }
    EXPECT_TRUE(run.returned());
    EXPECT_EQ(spear_weapons(), (SpearWeapons{30, 30, 60, 2, 1}));
    EXPECT_EQ(int{skills(93, 1).value}, 60);
}

// Each list shows its labels exactly as held from text row 3, column 5, in white under the
// yellow title at column 15; the last row clicked returns the list's count.
TEST(WarriorServices, UnitWeaponListsShowTheirLabels) {
    // The lists' exact texts are pinned by the reference table tests; here they must reach the
    // screen as they stand in the data, in order.
    const int32_t lists[] = {HEAVY_INFANTRY_WEAPON_LIST, LIGHT_INFANTRY_WEAPON_LIST,
                             HEAVY_CAVALRY_WEAPON_LIST, LIGHT_CAVALRY_WEAPON_LIST};
    for (const int32_t list : lists) {
        SCOPED_TRACE(list);
        int16_t chosen = 0;
        CreationRun run([list, &chosen] {
            rt_restore_data(list);
            chosen = choose_unit_weapon_row();
        });
        rt_restore_data(list);
        const std::vector<std::string> labels = read_counted_labels();
        ASSERT_GE(labels.size(), 2u);
        ASSERT_EQ(rt_visible_screen(), wide_dialog_screen);
        EXPECT_EQ(run.row_text(1, 1, palette[14]),
                  std::string(14, ' ') + "ROLL D6 OR CHOOSE UNIT WEAPONS");
        std::vector<int> label_rows;
        for (size_t i = 0; i < labels.size(); ++i) {
            const int text_row = static_cast<int>(i) + 3;
            label_rows.push_back(text_row);
            EXPECT_EQ(run.row_text(text_row, 1, palette[15]), "    " + labels[i]);
        }
        EXPECT_EQ(run.rows_in(palette[15]), label_rows);
        run.pick(static_cast<int>(labels.size()));
        EXPECT_TRUE(run.returned());
        EXPECT_EQ(chosen, static_cast<int16_t>(labels.size()));
    }
}

// The row under the pointer shows in light red from one pixel line above its cells, for x 32
// to 439; a press takes a row on its own cells in the same x range.
TEST(WarriorServices, UnitWeaponRowsAreMarkedAndTakenInsideTheirZone) {
    const struct Case {
        const char* name;
        float x, y;
        int marked_text_row;  // 0: none
        int taken;            // 0: none, the list still waits
    } cases[] = {
        {"left bound", 31, 40, 0, 0},
        {"just inside the left bound", 32, 40, 3, 1},
        {"right end", 439, 40, 3, 1},
        {"right bound", 440, 40, 0, 0},
        {"line above the first row", 200, 31, 3, 0},
        {"last line of the first row", 200, 47, 4, 1},
        {"last line of the last row", 200, 79, 0, 3},
        {"above the list", 200, 30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t chosen = 0;
        CreationRun run([&chosen] {
            rt_restore_data(HEAVY_CAVALRY_WEAPON_LIST);
            chosen = choose_unit_weapon_row();
        });
        run.host().move(c.x, c.y);
        std::vector<int> marked, white;
        for (int text_row = 3; text_row <= 5; ++text_row)
            (text_row == c.marked_text_row ? marked : white).push_back(text_row);
        EXPECT_EQ(run.rows_in(palette[12]), marked);
        EXPECT_EQ(run.rows_in(palette[15]), white);
        run.host().press();
        EXPECT_EQ(run.returned(), c.taken != 0);
        EXPECT_EQ(chosen, c.taken);
    }
}

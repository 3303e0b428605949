/*
 * Runs the occupation step for `current_slot`. It reads and shows the occupation labels from the
 * reference data, and the clicked row decides what happens. Rows 1 to 16 index PACKAGES: the
 * package's name is stored and its steps go to run_package_steps in order. Any other row moves the
 * read to the military unit list, shows a numbered service list and dispatches through SERVICES.
 * Each list relies on the reference read position being set just before its chooser reads it.
 */
#include "creation/occupation.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/reference_tables.h"
#include "core/state.h"
#include "creation/labelled_list.h"
#include "creation/package_steps.h"
#include "creation/warrior_services.h"

namespace {

// The marking band starts one pixel line above a row's cells and reaches left to x 1, while a
// click takes only x 40 to 319.
constexpr ChoiceLayout OCCUPATION_LAYOUT{.column = 5, .hover_offset = 15,
                                         .hover_x_min = 0, .hover_x_max = 319,
                                         .click_x_min = 39, .click_x_max = 320,
                                         .passes_per_second = 30};
constexpr ChoiceLayout SERVICE_LAYOUT{.column = 13, .hover_offset = 15,
                                      .hover_x_min = 96, .hover_x_max = 207,
                                      .click_x_min = 96, .click_x_max = 208,
                                      .passes_per_second = 30};

// Steps run in vector order, which matters where one step uses another's result. The Chariot
// Driver's whip weapon copies the Pole Lasso skill only after that skill's 25-point award and the
// renames.
struct OccupationPackage {
    std::string_view name;
    std::vector<PackageStep> steps;
};

// Choices several packages offer.
constexpr PackageStep shield_choice(int16_t points) {
    // A three-way choice among the large, medium and small shields; the one clicked gets the
    // points.
    return skill_choice(SKILL_LARGE_SHIELD, SKILL_MEDIUM_SHIELD, SKILL_SMALL_SHIELD, points);
}
// A three-way choice among reading and writing the own language and two other scripts. Merchant
// renames the first other script to R/W Tradetalk just before this choice.
constexpr PackageStep script_choice(int16_t points) {
    return skill_choice(SKILL_READ_WRITE_OWN, SKILL_READ_WRITE_OTHR_1, SKILL_READ_WRITE_OTHR_2,
                        points);
}

// Rows 1 to 16 of the occupation list. A step names a row by its name in the reference data; the
// row is what counts, whatever an earlier step renamed it to (the whip is the Pole Lasso's
// skill and weapon under one name).
const std::vector<OccupationPackage> PACKAGES = {
    {"Asst Shaman",
     {award(SKILL_SPK_OTHER_2, 20), rename_skill(SKILL_SPK_OTHER_2, "Spirit Speech"),
      award(SKILL_SING, 10), award(SKILL_SPIRIT_COMBAT, 30), award(SKILL_ANIMAL_LORE, 15),
      award(SKILL_SPIRIT_DANCE, 10), award(SKILL_FIRST_AID, 15), award(SKILL_SPIRIT_LORE, 20),
      award(SKILL_PLANT_LORE, 20), award(SKILL_SPIRIT_TRAVEL, 20), award(SKILL_MEDITATE, 20)}},
    {"Bandit",
     {award(SKILL_INTIMIDATE, 10), award(SKILL_HIDE, 30), award(SKILL_FIRST_AID, 10),
      award(SKILL_TRACK, 10), award(SKILL_SURVIVAL, 30),
      skill_choice(SKILL_ANIMAL_LORE, SKILL_PLANT_LORE, 10),
      weapon_skill_choice("ALL", "primary", 30), weapon_skill_choice("ALL", "secondary", 10),
      shield_choice(10)}},
    {"Chariot Driver",
     {award(SKILL_BATTLE, 20), award(SKILL_FIRST_AID, 10), award(SKILL_DRIVE_CHARIOT, 40),
      award(SKILL_DANCE, 15), award(SKILL_SCAN, 15), award(SKILL_POLE_LASSO, 25),
      rename_skill(SKILL_POLE_LASSO, "Whip"), rename_weapon(WEAPON_POLE_LASSO, "Whip"),
      weapon_takes_skill(WEAPON_POLE_LASSO, SKILL_POLE_LASSO),
      weapon_skill_choice("ALL", "primary", 20), weapon_skill_choice("MS", "missile", 20)}},
    {"Crafter",
     {award(SKILL_ART, 10), award(SKILL_EVALUATE, 10), award(SKILL_BARGAIN, 10),
      award(SKILL_DEVISE, 15), award(SKILL_MANAGE_HOUSEHOLD, 30), award(SKILL_INSIGHT_HUMAN, 10),
      craft_choice("primary", 30), craft_choice("secondary", 20), lore_choice("", 10),
      weapon_skill_choice("ALL", "primary", 15)}},
    {"Entertainer",
     {award(SKILL_DANCE, 30), award(SKILL_CUSTOMS_OTHER_1, 10), award(SKILL_ORATE, 10),
      award(SKILL_INSIGHT_HUMAN, 10), award(SKILL_SING, 30), award(SKILL_SPK_OWN_LANGUAGE, 30),
      award(SKILL_PLAY_INSTRUMENT, 30), lore_choice("", 10),
      weapon_skill_choice("ALL", "primary", 15)}},
    {"Farmer",
     {award(SKILL_HOMELAND_LORE, 15), award(SKILL_FIRST_AID, 10), award(SKILL_SCAN, 10),
      award(SKILL_HERD, 15), award(SKILL_FARM, 30), award(SKILL_MANAGE_HOUSEHOLD, 30),
      skill_choice(SKILL_CLIMB, SKILL_JUMP, 10), craft_choice("", 15),
      weapon_skill_choice("ALL", "primary", 15), shield_choice(15)}},
    {"Fisher",
     {award(SKILL_BOAT, 30), award(SKILL_HOME_LORE_OTHR_1, 30), award(SKILL_SCAN, 10),
      award(SKILL_ONE_HANDED_SPEAR, 10), award(SKILL_FIRST_AID, 10), award(SKILL_SWIM, 30),
      rename_skill(SKILL_POLE_LASSO, "Thrown Net"), rename_weapon(WEAPON_POLE_LASSO, "Thrown Net"),
      skill_choice(SKILL_JAVELIN, SKILL_SELF_BOW, SKILL_POLE_LASSO, 20), shield_choice(10),
      rename_skill(SKILL_HOME_LORE_OTHR_1, "River Lore")}},
    {"Healer",
     {award(SKILL_ORATE, 10), award(SKILL_TREAT_DISEASE, 30), award(SKILL_ALCHEMY, 10),
      award(SKILL_TREAT_POISON, 10), award(SKILL_FIRST_AID, 30), award(SKILL_DEVISE, 10),
      award(SKILL_PLANT_LORE, 30), award(SKILL_INSIGHT_HUMAN, 10)}},
    {"Herder",
     {award(SKILL_FIRST_AID, 10), award(SKILL_SCAN, 10), award(SKILL_ANIMAL_LORE, 10),
      award(SKILL_TRACK, 10), award(SKILL_HOMELAND_LORE, 10), award(SKILL_HERD, 30),
      award(SKILL_PEACEFUL_CUT, 30), skill_choice(SKILL_JUMP, SKILL_CLIMB, 10),
      weapon_skill_choice("MS", "cultural missile", 30), weapon_skill_choice("ALL", "cultural", 10),
      shield_choice(10)}},
    {"Hunter",
     {award(SKILL_ANIMAL_LORE, 30), award(SKILL_SCAN, 10), award(SKILL_HOMELAND_LORE, 10),
      award(SKILL_TRACK, 30), award(SKILL_CONCEAL, 10), award(SKILL_HIDE, 10),
      award(SKILL_LISTEN, 10), weapon_skill_choice("MS", "cultural missile", 30)}},
    {"Merchant",
     {award(SKILL_SPK_TRADE_TALK, 30), award(SKILL_MANAGE_HOUSEHOLD, 30), award(SKILL_EVALUATE, 30),
      award(SKILL_RIDE, 10), award(SKILL_CUSTOMS_OTHER_1, 10), award(SKILL_BARGAIN, 30),
      award(SKILL_INSIGHT_HUMAN, 10), award(SKILL_SPK_OTHER_2, 10),
      rename_skill(SKILL_READ_WRITE_OTHR_1, "R/W Tradetalk"), script_choice(10)}},
    {"Noble",
     {award(SKILL_INSIGHT_HUMAN, 10), award(SKILL_INTRIGUE, 10), award(SKILL_READ_WRITE_OWN, 10),
      award(SKILL_ORATE, 30), award(SKILL_MANAGE_HOUSEHOLD, 30), award(SKILL_SPK_OWN_LANGUAGE, 10),
      award(SKILL_CUSTOMS_LOCAL, 10), skill_choice(SKILL_RIDE, SKILL_DRIVE_CHARIOT, 10),
      shield_choice(30), weapon_skill_choice("ALL", "cultural", 30)}},
    {"Philosopher",
     {award(SKILL_SORCERY_SPELL_2, 10), award(SKILL_ORATE, 25), award(SKILL_MEDITATE, 20),
      award(SKILL_SORCERY_SPELL_1, 20), award(SKILL_LIBRARY_USE, 10),
      award(SKILL_SORCERY_SPELL_3, 10), script_choice(50), lore_choice("primary", 30),
      lore_choice("secondary", 10)}},
    {"Priest",
     {award(SKILL_CULT_SKILL, 10), award(SKILL_CULT_LORE, 30), award(SKILL_DANCE, 10),
      award(SKILL_READ_WRITE_OWN, 10), award(SKILL_ORATE, 10), award(SKILL_MANAGE_HOUSEHOLD, 10),
      award(SKILL_SING, 30), award(SKILL_WORSHIP, 30), award(SKILL_MEDITATE, 10)}},
    {"Scribe",
     {award(SKILL_LIBRARY_USE, 10), award(SKILL_READ_WRITE_OWN, 50), award(SKILL_EVALUATE, 10),
      award(SKILL_BUREAUCRACY, 30), lore_choice("primary", 30), lore_choice("secondary", 10),
      skill_choice(SKILL_SPK_OWN_LANGUAGE, SKILL_SPK_TRADE_TALK, SKILL_SPK_OTHER_2, 10),
      skill_choice(SKILL_CUSTOMS_LOCAL, SKILL_CUSTOMS_OTHER_1, SKILL_CUSTOMS_OTHER_2, 30),
      script_choice(30)}},
    {"Thief",
     {award(SKILL_CLIMB, 10), award(SKILL_DEVISE, 10), award(SKILL_DISGUISE, 30),
      award(SKILL_SLEIGHT, 30), award(SKILL_FAST_TALK, 30), award(SKILL_HIDE, 10),
      award(SKILL_HOMELAND_LORE, 10), award(SKILL_MOVE_QUIETLY, 30),
      weapon_skill_choice("ALL", "cultural", 15)}},
};

// Row k of the service list runs SERVICES[k - 1]: row 1 heavy infantry, row 2 light infantry, row
// 3 heavy cavalry, row 4 light cavalry.
void (*const SERVICES[])() = {apply_heavy_infantry_service, apply_light_infantry_service,
                              apply_heavy_cavalry_service, apply_light_cavalry_service};

void apply_service_row(int16_t row) {
    // Rows outside 1 to 4 do nothing, so no service name or award is applied.
    if (row >= 1 && row <= static_cast<int16_t>(std::size(SERVICES))) SERVICES[row - 1]();
}

}  // namespace

void choose_occupation() {
    // Any value other than exactly 1 returns before the list is read or drawn, leaving the
    // character unchanged.
    if (has_characteristics(current_slot) != 1) return;
    // choose_labelled_row reads its count and labels from wherever the reference read stands, so
    // this positioning must come first.
    rt_restore_data(OCCUPATION_LIST);
    // The clicked row is widened to size_t. A row of 0 or below fails the range test that follows:
    // 0 is below 1, and a negative row becomes a huge value.
    const auto row = static_cast<size_t>(choose_labelled_row("Roll D20 or choose Occupation",
                                                             OCCUPATION_LAYOUT));
    // Only rows that index a package take this branch; the row after the last package, and any
    // other row, goes to the service choice.
    if (row >= 1 && row <= PACKAGES.size()) {
        // The name is stored before the steps run, so it is already in place while the package's
        // sub-choices wait for clicks.
        store_occupation_name(PACKAGES[row - 1].name);
        run_package_steps(PACKAGES[row - 1].steps);
    } else {
        // Moves the reference read to the unit list, which choose_numbered_row then reads and
        // shows titled at column 13.
        rt_restore_data(MILITARY_UNIT_LIST);
        apply_service_row(choose_numbered_row("Choose service", 13, SERVICE_LAYOUT));
    }
}

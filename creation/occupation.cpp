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

struct OccupationPackage {
    std::string_view name;
    std::vector<PackageStep> steps;
};

constexpr int16_t WHIP_WEAPON = 37;  // Pole Lasso, whose skill is row 102
constexpr int16_t WHIP_SKILL = 102;

// Rows 1 to 16 of the occupation list; skill rows by number, whatever they are called by then.
const std::vector<OccupationPackage> PACKAGES = {
    {"Asst Shaman",
     {award(21, 20), rename_skill(21, "Spirit Speech"), award(18, 10), award(56, 30),
      award(23, 15), award(57, 10), award(34, 15), award(58, 20), award(44, 20), award(59, 20),
      award(52, 20)}},
    {"Bandit",
     {award(15, 10), award(75, 30), award(34, 10), award(74, 10), award(49, 30),
      skill_choice(23, 44, 0, 10), weapon_skill_choice("ALL", "primary", 30),
      weapon_skill_choice("ALL", "secondary", 10), skill_choice(107, 108, 109, 10)}},
    {"Chariot Driver",
     {award(24, 20), award(34, 10), award(4, 40), award(12, 15), award(72, 15),
      award(WHIP_SKILL, 25), rename_skill(WHIP_SKILL, "Whip"), rename_weapon(WHIP_WEAPON, "Whip"),
      weapon_takes_skill(WHIP_WEAPON, WHIP_SKILL), weapon_skill_choice("ALL", "primary", 20),
      weapon_skill_choice("MS", "missile", 20)}},
    {"Crafter",
     {award(9, 10), award(32, 10), award(10, 10), award(65, 15), award(41, 30), award(68, 10),
      craft_choice("primary", 30), craft_choice("secondary", 20), lore_choice("", 10),
      weapon_skill_choice("ALL", "primary", 15)}},
    {"Entertainer",
     {award(12, 30), award(29, 10), award(17, 10), award(68, 10), award(18, 30), award(19, 30),
      award(66, 30), lore_choice("", 10), weapon_skill_choice("ALL", "primary", 15)}},
    {"Farmer",
     {award(37, 15), award(34, 10), award(72, 10), award(36, 15), award(33, 30), award(41, 30),
      skill_choice(2, 5, 0, 10), craft_choice("", 15), weapon_skill_choice("ALL", "primary", 15),
      skill_choice(107, 108, 109, 15)}},
    {"Fisher",
     {award(1, 30), award(38, 30), award(72, 10), award(93, 10), award(34, 10), award(7, 30),
      rename_skill(WHIP_SKILL, "Thrown Net"), rename_weapon(WHIP_WEAPON, "Thrown Net"),
      skill_choice(101, 104, WHIP_SKILL, 20), skill_choice(107, 108, 109, 10),
      rename_skill(38, "River Lore")}},
    {"Healer",
     {award(17, 10), award(50, 30), award(22, 10), award(51, 10), award(34, 30), award(65, 10),
      award(44, 30), award(68, 10)}},
    {"Herder",
     {award(34, 10), award(72, 10), award(23, 10), award(74, 10), award(37, 10), award(36, 30),
      award(43, 30), skill_choice(5, 2, 0, 10), weapon_skill_choice("MS", "cultural missile", 30),
      weapon_skill_choice("ALL", "cultural", 10), skill_choice(107, 108, 109, 10)}},
    {"Hunter",
     {award(23, 30), award(72, 10), award(37, 10), award(74, 30), award(62, 10), award(75, 10),
      award(71, 10), weapon_skill_choice("MS", "cultural missile", 30)}},
    {"Merchant",
     {award(20, 30), award(41, 30), award(32, 30), award(6, 10), award(29, 10), award(10, 30),
      award(68, 10), award(21, 10), rename_skill(46, "R/W Tradetalk"),
      skill_choice(45, 46, 47, 10)}},
    {"Noble",
     {award(68, 10), award(16, 10), award(45, 10), award(17, 30), award(41, 30), award(19, 10),
      award(28, 10), skill_choice(6, 4, 0, 10), skill_choice(107, 108, 109, 30),
      weapon_skill_choice("ALL", "cultural", 30)}},
    {"Philosopher",
     {award(111, 10), award(17, 25), award(52, 20), award(110, 20), award(40, 10),
      award(112, 10), skill_choice(45, 46, 47, 50), lore_choice("primary", 30),
      lore_choice("secondary", 10)}},
    {"Priest",
     {award(113, 10), award(27, 30), award(12, 10), award(45, 10), award(17, 10), award(41, 10),
      award(18, 30), award(61, 30), award(52, 10)}},
    {"Scribe",
     {award(40, 10), award(45, 50), award(32, 10), award(25, 30), lore_choice("primary", 30),
      lore_choice("secondary", 10), skill_choice(19, 20, 21, 10), skill_choice(28, 29, 30, 30),
      skill_choice(45, 46, 47, 30)}},
    {"Thief",
     {award(2, 10), award(65, 10), award(13, 30), award(67, 30), award(14, 30), award(75, 10),
      award(37, 10), award(76, 30), weapon_skill_choice("ALL", "cultural", 15)}},
};

void (*const SERVICES[])() = {apply_heavy_infantry_service, apply_light_infantry_service,
                              apply_heavy_cavalry_service, apply_light_cavalry_service};

void apply_service_row(int16_t row) {
    if (row >= 1 && row <= static_cast<int16_t>(std::size(SERVICES))) SERVICES[row - 1]();
}

}  // namespace

void choose_occupation() {
    if (has_characteristics(current_slot) != 1) return;
    rt_restore_data(OCCUPATION_LIST);
    const auto row = static_cast<size_t>(choose_labelled_row("Roll D20 or choose Occupation",
                                                             OCCUPATION_LAYOUT));
    if (row >= 1 && row <= PACKAGES.size()) {
        store_occupation_name(PACKAGES[row - 1].name);
        run_package_steps(PACKAGES[row - 1].steps);
    } else {
        rt_restore_data(MILITARY_UNIT_LIST);
        apply_service_row(choose_numbered_row("Choose service", 13, SERVICE_LAYOUT));
    }
}

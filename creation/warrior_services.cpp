/*
 * Runs the four military service packages for a warrior, each a constant record read by one
 * routine. That routine stores the unit name as the occupation, runs the fixed awards, points the
 * reference read position at the unit's weapon list, and asks for a row of it. It then runs the
 * steps of the chosen row and the closing weapon-skill choices. Adding a unit takes one more
 * record and a one-line wrapper.
 */
#include "creation/warrior_services.h"

#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/reference_tables.h"
#include "creation/choice_list.h"
#include "creation/labelled_list.h"
#include "creation/package_steps.h"

namespace {

// The marking band starts one pixel line above the cells a click takes.
constexpr ChoiceLayout UNIT_WEAPON_LAYOUT{.column = 5, .hover_offset = 15,
                                          .hover_x_min = 31, .hover_x_max = 439,
                                          .click_x_min = 31, .click_x_max = 440,
                                          .passes_per_second = 50};

using Steps = std::vector<PackageStep>;

// One unit's service: each step list runs in order through run_package_steps.
struct ServicePackage {
    std::string_view name;
    Steps fixed_awards;
    // Handed to rt_restore_data, so the row chooser reads this unit's count and labels.
    int32_t weapon_list;
    std::vector<Steps> weapon_rows;  // what row r of the weapon list gives, at index r - 1
    Steps closing_choices;
};

// Every row of a unit weapon list ends with this choice, but heavy infantry's two-handed row.
constexpr PackageStep PRIMARY_ONE_HANDED = weapon_skill_choice("1H", "primary unit", 25);

// Light infantry and heavy cavalry share these six awards in this order.
const Steps SHARED_AWARDS = {award(SKILL_BATTLE, 30), award(SKILL_FIRST_AID, 10),
                             award(SKILL_RIDE, 35),   award(SKILL_LISTEN, 10),
                             award(SKILL_SCAN, 10),   award(SKILL_SING, 10)};

// The second row gives only a two-handed choice, with no shield and no one-handed choice. The
// closing choices award a secondary skill of 25 and a tertiary one of 15.
const ServicePackage HEAVY_INFANTRY{
    "Hvy Inf Warrior",
    {award(SKILL_SING, 10), award(SKILL_SCAN, 10), award(SKILL_BATTLE, 30),
     award(SKILL_FIRST_AID, 15), award(SKILL_LISTEN, 10)},
    HEAVY_INFANTRY_WEAPON_LIST,
    {{award(SKILL_LARGE_SHIELD, 25), PRIMARY_ONE_HANDED},
     {weapon_skill_choice("2H", "primary unit", 25)}},
    {weapon_skill_choice("ALL", "secondary", 25), weapon_skill_choice("ALL", "tertiary", 15)}};

const ServicePackage LIGHT_INFANTRY{
    "Lt Inf Warrior",
    SHARED_AWARDS,
    LIGHT_INFANTRY_WEAPON_LIST,
    {{award(SKILL_SLING, 25), award(SKILL_SMALL_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(SKILL_JAVELIN, 25), award(SKILL_MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(SKILL_SELF_BOW, 25), award(SKILL_MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(SKILL_AXE_THROWN, 25), award(SKILL_MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED}},
    {weapon_skill_choice("ALL", "secondary", 25)}};

// Cavalry packages close with a secondary choice of 20 rather than 25.
const ServicePackage HEAVY_CAVALRY{
    "Hvy Cav Warrior",
    SHARED_AWARDS,
    HEAVY_CAVALRY_WEAPON_LIST,
    {{award(SKILL_COMPOSITE_BOW, 25), award(SKILL_ONE_HANDED_SPEAR, 25), lance(),
      PRIMARY_ONE_HANDED},
     {award(SKILL_ONE_HANDED_SPEAR, 25), lance(), award(SKILL_MEDIUM_SHIELD, 25),
      PRIMARY_ONE_HANDED},
     {award(SKILL_JAVELIN, 25), award(SKILL_ONE_HANDED_SPEAR, 25), lance(), PRIMARY_ONE_HANDED}},
    {weapon_skill_choice("ALL", "secondary", 20)}};

const ServicePackage LIGHT_CAVALRY{
    "Lt Cav Warrior",
    {award(SKILL_RIDE, 35), award(SKILL_LISTEN, 10), award(SKILL_SING, 10),
     award(SKILL_SCAN, 10), award(SKILL_BATTLE, 30), award(SKILL_FIRST_AID, 10)},
    LIGHT_CAVALRY_WEAPON_LIST,
    {{award(SKILL_COMPOSITE_BOW, 25), award(SKILL_SMALL_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(SKILL_COMPOSITE_BOW, 25), award(SKILL_ONE_HANDED_SPEAR, 25), lance(),
      PRIMARY_ONE_HANDED},
     {award(SKILL_JAVELIN, 25), award(SKILL_MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(SKILL_ONE_HANDED_SPEAR, 25), lance(), award(SKILL_SMALL_SHIELD, 25),
      PRIMARY_ONE_HANDED},
     {award(SKILL_ONE_HANDED_SPEAR, 25), lance(), award(SKILL_MEDIUM_SHIELD, 25),
      PRIMARY_ONE_HANDED}},
    {weapon_skill_choice("ALL", "secondary", 20)}};

void apply_service(const ServicePackage& package) {
    store_occupation_name(package.name);
    run_package_steps(package.fixed_awards);
    // Must come before the chooser, which reads the list from the current read position.
    rt_restore_data(package.weapon_list);
    // The cast sends a negative result to a huge value, which fails the range test just as 0 does.
    // For example, light infantry row 3 runs weapon_rows[2]: self bow 25, medium shield 25, then a
    // primary one-handed choice.
    const auto row = static_cast<size_t>(choose_unit_weapon_row());
    // A row past the package's own rows awards nothing from the list, and the closing choices
    // still run.
    if (row >= 1 && row <= package.weapon_rows.size())
        run_package_steps(package.weapon_rows[row - 1]);
    run_package_steps(package.closing_choices);
}

}  // namespace

int16_t choose_unit_weapon_row() {
    // Clicks count between x 31 and 440; marking follows the layout's hover band.
    return choose_labelled_row("ROLL D6 OR CHOOSE UNIT WEAPONS", UNIT_WEAPON_LAYOUT);
}

void apply_heavy_infantry_service() { apply_service(HEAVY_INFANTRY); }
void apply_light_infantry_service() { apply_service(LIGHT_INFANTRY); }
void apply_heavy_cavalry_service() { apply_service(HEAVY_CAVALRY); }
void apply_light_cavalry_service() { apply_service(LIGHT_CAVALRY); }

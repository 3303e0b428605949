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

struct ServicePackage {
    std::string_view name;
    Steps fixed_awards;
    int32_t weapon_list;
    std::vector<Steps> weapon_rows;  // what row r of the weapon list gives, at index r - 1
    Steps closing_choices;
};

// Every row of a unit weapon list ends with this choice, but heavy infantry's two-handed row.
constexpr PackageStep PRIMARY_ONE_HANDED = weapon_skill_choice("1H", "primary unit", 25);

// Skill rows the services award by number.
enum ServiceSkill : int16_t {
    RIDE = 6, SING = 18, BATTLE = 24, FIRST_AID = 34, LISTEN = 71, SCAN = 72,
    ONE_HANDED_SPEAR = 93, AXE_THROWN = 96, COMPOSITE_BOW = 97, JAVELIN = 101, SELF_BOW = 104,
    SLING = 105, LARGE_SHIELD = 107, MEDIUM_SHIELD = 108, SMALL_SHIELD = 109,
};

// Light infantry and heavy cavalry share these six awards in this order.
const Steps SHARED_AWARDS = {award(BATTLE, 30), award(FIRST_AID, 10), award(RIDE, 35),
                              award(LISTEN, 10), award(SCAN, 10),      award(SING, 10)};

const ServicePackage HEAVY_INFANTRY{
    "Hvy Inf Warrior",
    {award(SING, 10), award(SCAN, 10), award(BATTLE, 30), award(FIRST_AID, 15),
     award(LISTEN, 10)},
    HEAVY_INFANTRY_WEAPON_LIST,
    {{award(LARGE_SHIELD, 25), PRIMARY_ONE_HANDED},
     {weapon_skill_choice("2H", "primary unit", 25)}},
    {weapon_skill_choice("ALL", "secondary", 25), weapon_skill_choice("ALL", "tertiary", 15)}};

const ServicePackage LIGHT_INFANTRY{
    "Lt Inf Warrior",
    SHARED_AWARDS,
    LIGHT_INFANTRY_WEAPON_LIST,
    {{award(SLING, 25), award(SMALL_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(JAVELIN, 25), award(MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(SELF_BOW, 25), award(MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(AXE_THROWN, 25), award(MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED}},
    {weapon_skill_choice("ALL", "secondary", 25)}};

const ServicePackage HEAVY_CAVALRY{
    "Hvy Cav Warrior",
    SHARED_AWARDS,
    HEAVY_CAVALRY_WEAPON_LIST,
    {{award(COMPOSITE_BOW, 25), award(ONE_HANDED_SPEAR, 25), lance(), PRIMARY_ONE_HANDED},
     {award(ONE_HANDED_SPEAR, 25), lance(), award(MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(JAVELIN, 25), award(ONE_HANDED_SPEAR, 25), lance(), PRIMARY_ONE_HANDED}},
    {weapon_skill_choice("ALL", "secondary", 20)}};

const ServicePackage LIGHT_CAVALRY{
    "Lt Cav Warrior",
    {award(RIDE, 35), award(LISTEN, 10), award(SING, 10), award(SCAN, 10), award(BATTLE, 30),
     award(FIRST_AID, 10)},
    LIGHT_CAVALRY_WEAPON_LIST,
    {{award(COMPOSITE_BOW, 25), award(SMALL_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(COMPOSITE_BOW, 25), award(ONE_HANDED_SPEAR, 25), lance(), PRIMARY_ONE_HANDED},
     {award(JAVELIN, 25), award(MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(ONE_HANDED_SPEAR, 25), lance(), award(SMALL_SHIELD, 25), PRIMARY_ONE_HANDED},
     {award(ONE_HANDED_SPEAR, 25), lance(), award(MEDIUM_SHIELD, 25), PRIMARY_ONE_HANDED}},
    {weapon_skill_choice("ALL", "secondary", 20)}};

void apply_service(const ServicePackage& package) {
    store_occupation_name(package.name);
    run_package_steps(package.fixed_awards);
    rt_restore_data(package.weapon_list);
    const auto row = static_cast<size_t>(choose_unit_weapon_row());
    if (row >= 1 && row <= package.weapon_rows.size())
        run_package_steps(package.weapon_rows[row - 1]);
    run_package_steps(package.closing_choices);
}

}  // namespace

int16_t choose_unit_weapon_row() {
    return choose_labelled_row("ROLL D6 OR CHOOSE UNIT WEAPONS", UNIT_WEAPON_LAYOUT);
}

void apply_heavy_infantry_service() { apply_service(HEAVY_INFANTRY); }
void apply_light_infantry_service() { apply_service(LIGHT_INFANTRY); }
void apply_heavy_cavalry_service() { apply_service(HEAVY_CAVALRY); }
void apply_light_cavalry_service() { apply_service(LIGHT_CAVALRY); }

#include "creation/homeland.h"

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/reference_tables.h"
#include "core/screen_toolkit.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "core/weapon_classes.h"
#include "creation/choice_list.h"
#include "creation/labelled_list.h"
#include "creation/skill_choosers.h"

namespace {

// The row is marked from one pixel line above the cells a click takes.
constexpr ChoiceLayout HOMELAND_LAYOUT{.column = 12, .hover_offset = 15,
                                       .hover_x_min = 95, .hover_x_max = 215,
                                       .click_x_min = 95, .click_x_max = 216,
                                       .passes_per_second = 30};

// Skill rows the packages touch.
enum SkillRowNumber : int16_t {
    RIDE = 6, BARGAIN = 10, DANCE = 12, INTRIGUE = 16, SING = 18, SPK_OWN_LANGUAGE = 19,
    SPK_TRADE_TALK = 20, SPK_OTHER_2 = 21, CELESTIAL_LORE = 26, CUSTOMS = 28, FARM = 33,
    FIRST_AID = 34, HERD = 36, PEACEFUL_CUT = 43, SURVIVAL = 49, SPIRIT_COMBAT = 56,
    AXE_1H = 77, AXE_2H = 78, BROADSWORD = 79, DAGGER = 80, KOPIS = 86, RAPIER = 91,
    SHORTSWORD = 92, SPEAR_1H = 93, SPEAR_2H = 94, AXE_THROWN = 96, COMPOSITE_BOW = 97,
    JAVELIN = 101, POLE_LASSO = 102, SELF_BOW = 104, SLING = 105, LARGE_SHIELD = 107,
    MEDIUM_SHIELD = 108, SMALL_SHIELD = 109,
};

// Weapon rows the packages give to.
enum WeaponRowNumber : int16_t {
    BATTLE_AXE_1H = 2, BATTLE_AXE_2H = 3, DAGGER_AXE = 5, LANCE = 33, DART = 46,
};

enum class Kind : uint8_t { award, rename, choice, shift, gift_at_skill, gift_raised, axe_rule };

// Whether a weapon gift levels the weapon's class afterwards.
enum class Levelling : bool { none, class_levelled };
// What the axe rule's gift does to the weapon besides counting an award.
enum class AxeGift : bool { count_only, skill_value };

struct Step {
    Kind kind;
    int16_t row;     // the skill row; the weapon row of a gift
    int16_t other;   // the second skill of a choice; the skill whose value a gift takes
    int16_t points;  // awarded points; the shift's size; a gift's raise
    std::string_view name;
    Levelling levelling = Levelling::none;
    AxeGift axe_gift = AxeGift::count_only;
};

constexpr Step award(int16_t skill, int16_t points) { return {Kind::award, skill, 0, points, {}}; }
constexpr Step rename(int16_t skill, std::string_view name) {
    return {Kind::rename, skill, 0, 0, name};
}
constexpr Step choice(int16_t first, int16_t second, int16_t points) {
    return {Kind::choice, first, second, points, {}};
}
constexpr Step shift(int16_t size) { return {Kind::shift, 0, 0, size, {}}; }
constexpr Step gift_at_skill(int16_t weapon, int16_t skill, Levelling levelling) {
    return {Kind::gift_at_skill, weapon, skill, 0, {}, levelling};
}
constexpr Step gift_raised(int16_t weapon, int16_t raise, Levelling levelling) {
    return {Kind::gift_raised, weapon, 0, raise, {}, levelling};
}
constexpr Step axe_rule(int16_t points, AxeGift gift) {
    return {Kind::axe_rule, 0, 0, points, {}, Levelling::none, gift};
}

constexpr Step SARTAR[] = {
    award(RIDE, 5), award(DANCE, 5), award(SING, 10), award(SPK_TRADE_TALK, 10),
    rename(CUSTOMS, "Heortling customs"),
    award(FARM, 20), award(HERD, 10), award(SPIRIT_COMBAT, 15), award(BROADSWORD, 15),
    award(DAGGER, 10), award(SPEAR_1H, 10), award(JAVELIN, 10),
    choice(COMPOSITE_BOW, SLING, 10),
    axe_rule(10, AxeGift::skill_value),
    award(LARGE_SHIELD, 10), award(MEDIUM_SHIELD, 15),
};

constexpr Step ESROLIA[] = {
    rename(CUSTOMS, "Esrolian customs"),
    award(BARGAIN, 5), award(DANCE, 10), award(INTRIGUE, 5), award(SING, 5),
    award(SPK_TRADE_TALK, 20), award(FARM, 25), award(FIRST_AID, 5), award(SPIRIT_COMBAT, 15),
    axe_rule(15, AxeGift::count_only),
    award(SPEAR_1H, 10), award(RAPIER, 10), award(SELF_BOW, 10), award(AXE_THROWN, 10),
    award(LARGE_SHIELD, 10), award(MEDIUM_SHIELD, 15), award(SMALL_SHIELD, 15),
};

constexpr Step GRAZELANDS[] = {
    rename(CUSTOMS, "Grazeland customs"),
    award(RIDE, 35), award(SPK_TRADE_TALK, 10), award(HERD, 35), award(SPIRIT_COMBAT, 15),
    award(DAGGER, 10), award(SPEAR_1H, 15),
    gift_at_skill(LANCE, SPEAR_1H, Levelling::class_levelled),
    award(BROADSWORD, 10), award(COMPOSITE_BOW, 15), award(MEDIUM_SHIELD, 10),
    award(SMALL_SHIELD, 15),
};

constexpr Step PRAX_BISON[] = {
    rename(CUSTOMS, "Praxian customs"),
    shift(2),
    award(RIDE, 35), rename(RIDE, "Ride Bison"),
    award(HERD, 30), award(PEACEFUL_CUT, 15), award(SPIRIT_COMBAT, 20), award(DAGGER, 10),
    award(SPEAR_1H, 15), award(BROADSWORD, 10), award(JAVELIN, 10), award(MEDIUM_SHIELD, 10),
};

constexpr Step PRAX_HIGH_LLAMA[] = {
    rename(CUSTOMS, "Praxian customs"),
    shift(1),
    award(RIDE, 35), rename(RIDE, "Ride High Llama"),
    award(HERD, 30), award(PEACEFUL_CUT, 15), award(SPIRIT_COMBAT, 20), award(DAGGER, 10),
    award(SPEAR_1H, 15),
    gift_raised(DAGGER_AXE, 10, Levelling::none),
    award(POLE_LASSO, 10),
};

constexpr Step PRAX_IMPALA[] = {
    rename(CUSTOMS, "Praxian customs"),
    shift(-2),
    award(RIDE, 35), rename(RIDE, "Ride Impala"),
    award(HERD, 30), award(PEACEFUL_CUT, 15), award(SPIRIT_COMBAT, 20), award(DAGGER, 5),
    award(SHORTSWORD, 10), award(COMPOSITE_BOW, 20),
    gift_raised(DART, 10, Levelling::class_levelled),
    award(SMALL_SHIELD, 10),
};

constexpr Step PRAX_POL_JONI[] = {
    rename(CUSTOMS, "Praxian customs"),
    award(RIDE, 35), rename(RIDE, "Ride Horse"),
    award(HERD, 30), award(PEACEFUL_CUT, 15), award(SPIRIT_COMBAT, 20), award(DAGGER, 10),
    award(SPEAR_1H, 10),
    gift_at_skill(LANCE, SPEAR_1H, Levelling::class_levelled),
    award(BROADSWORD, 15), award(COMPOSITE_BOW, 10), award(MEDIUM_SHIELD, 15),
};

constexpr Step PRAX_SABLE[] = {
    rename(CUSTOMS, "Praxian customs"),
    award(RIDE, 35), rename(RIDE, "Ride Sable"),
    award(HERD, 30), award(PEACEFUL_CUT, 15), award(SPIRIT_COMBAT, 20), award(DAGGER, 10),
    choice(AXE_1H, KOPIS, 15),
    award(SPEAR_1H, 10),
    choice(COMPOSITE_BOW, JAVELIN, 10),
    award(MEDIUM_SHIELD, 10),
};

constexpr Step LUNAR_TARSH[] = {
    rename(CUSTOMS, "Lunar customs"),
    award(DANCE, 5), award(INTRIGUE, 5),
    rename(SPK_OWN_LANGUAGE, "Spk N. Pelorian"),
    award(SPK_OTHER_2, 20), rename(SPK_OTHER_2, "Spk Tarshite"),
    award(SPK_TRADE_TALK, 10), award(CELESTIAL_LORE, 5), award(FARM, 25),
    award(SPIRIT_COMBAT, 15), award(DAGGER, 10), award(KOPIS, 10),
    choice(SPEAR_1H, SPEAR_2H, 15),
    choice(COMPOSITE_BOW, SLING, 10),
    award(JAVELIN, 10), award(LARGE_SHIELD, 15), award(MEDIUM_SHIELD, 10),
};

constexpr Step OLD_TARSH[] = {
    award(RIDE, 5), award(DANCE, 5), award(SING, 10),
    rename(SPK_OWN_LANGUAGE, "Spk Tarshite"),
    award(SPK_TRADE_TALK, 10),
    rename(CUSTOMS, "Tarshite customs"),
    award(FARM, 15), award(SURVIVAL, 5), award(SPIRIT_COMBAT, 15), award(DAGGER, 10),
    choice(AXE_1H, AXE_2H, 15),
    award(SPEAR_1H, 10), award(BROADSWORD, 10),
    choice(COMPOSITE_BOW, SLING, 10),
    award(JAVELIN, 10), award(LARGE_SHIELD, 10), award(MEDIUM_SHIELD, 15),
};

// Package k belongs to homeland k of the list.
constexpr std::span<const Step> PACKAGES[] = {
    SARTAR, ESROLIA, GRAZELANDS, PRAX_BISON, PRAX_HIGH_LLAMA,
    PRAX_IMPALA, PRAX_POL_JONI, PRAX_SABLE, LUNAR_TARSH, OLD_TARSH,
};

int16_t plus(int16_t value, int32_t change) { return rt_store_int16(int64_t{value} + change); }

// SIZ grows by `size` and DEX shrinks by it; the rules then follow the new values before any
// award of the package lands.
void shift_siz_and_dex(int16_t size) {
    CharacteristicRow& siz = characteristics(SIZ, current_slot);
    CharacteristicRow& dex = characteristics(DEX, current_slot);
    siz.value = plus(siz.value, size);
    dex.value = plus(dex.value, -size);
    siz.maximum = plus(siz.maximum, size);
    set_dex_maximum();
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
    reapply_category_modifiers();
}

void give_weapon(int16_t weapon, int16_t value, Levelling levelling) {
    WeaponRow& row = weapons(weapon, current_slot);
    row.value = value;
    row.bonus_count = plus(row.bonus_count, 1);
    if (levelling == Levelling::class_levelled) level_weapon_class(row);
}

// A strong character gets the one-handed axe only when also nimble enough:
// DEX + (STR - 13) / 2 > 6, taken exactly, which is 2 x DEX + STR > 25.
void apply_axe_rule(int16_t points, AxeGift gift) {
    const int32_t strength = characteristics(STR, current_slot).value;
    const int32_t dexterity = characteristics(DEX, current_slot).value;
    if (strength > 12 && 2 * dexterity + strength <= 25) return;
    const int16_t skill = strength > 12 ? AXE_1H : AXE_2H;
    const int16_t weapon = strength > 12 ? BATTLE_AXE_1H : BATTLE_AXE_2H;
    add_skill_bonus(skill, points);
    const int16_t value = gift == AxeGift::skill_value ? skills(skill, current_slot).value
                                                       : weapons(weapon, current_slot).value;
    give_weapon(weapon, value, Levelling::none);
}

void apply_step(const Step& step) {
    switch (step.kind) {
        case Kind::award: add_skill_bonus(step.row, step.points); break;
        case Kind::rename: rt_str_assign(skills(step.row, current_slot).name, step.name); break;
        case Kind::choice: choose_skill_bonus(step.row, step.other, 0, step.points); break;
        case Kind::shift: shift_siz_and_dex(step.points); break;
        case Kind::gift_at_skill:
            give_weapon(step.row, skills(step.other, current_slot).value, step.levelling);
            break;
        case Kind::gift_raised:
            give_weapon(step.row, plus(weapons(step.row, current_slot).value, step.points),
                        step.levelling);
            break;
        case Kind::axe_rule: apply_axe_rule(step.points, step.axe_gift); break;
    }
}

// The number as numbers print (a leading blank), two blanks and the homeland's name.
void print_homeland_row(int16_t item, bool hovered, const std::string& homeland) {
    if (hovered) rt_color(palette[12]);
    print_choice_line(rt_str_concat(rt_str_concat(rt_str_of_single(item), "  "), homeland));
    rt_color(palette[15]);
}

int16_t wait_for_homeland(const std::vector<std::string>& homelands) {
    show_dialog_screen();
    rt_color(palette[14]);
    rt_locate(1, 6);
    print_choice_line("Roll D10 or Choose Homeland");
    rt_color(palette[15]);
    return wait_for_choice(static_cast<int16_t>(homelands.size()), HOMELAND_LAYOUT,
                           [&homelands](int16_t item, bool hovered) {
                               print_homeland_row(item, hovered,
                                                  homelands[static_cast<size_t>(item - 1)]);
                           });
}

}  // namespace

void choose_homeland() {
    if (has_characteristics(current_slot) != 1) return;
    rt_restore_data(HOMELAND_LIST);
    const std::vector<std::string> homelands = read_counted_labels();
    const int16_t chosen = wait_for_homeland(homelands);
    rt_str_assign(homeland_name(current_slot).text, homelands[chosen - 1]);
    if (static_cast<size_t>(chosen) > std::size(PACKAGES)) return;
    for (const Step& step : PACKAGES[chosen - 1]) apply_step(step);
}

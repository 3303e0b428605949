/*
 * Applies a homeland to the character in `current_slot`. It reads the homeland labels from the
 * reference data, shows them as a numbered list, stores the clicked row's name, then carries out
 * the package at the same position in PACKAGES step by step. Each package is a constexpr table of
 * Step records built by small constructor functions, and apply_step dispatches each record by its
 * Kind. Table order matters: a shift precedes the awards, and a gift that copies a skill's value
 * follows that skill's award.
 */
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
#include "core/row_names.h"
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

// Picks the Step fields apply_step reads. Award and choice read row and points, and choice also
// reads other. Rename reads row and name, and shift reads only points. Gifts read row, levelling
// and either other or points. The axe rule reads points and axe_gift.
enum class Kind : uint8_t { award, rename, choice, shift, gift_at_skill, gift_raised, axe_rule };

// Whether a weapon gift levels the weapon's class afterwards.
enum class Levelling : bool { none, class_levelled };
// What the axe rule's gift does to the weapon besides counting an award.
enum class AxeGift : bool { count_only, skill_value };

// One record type serves every kind; the constructors below fill the fields a kind ignores with
// zero, an empty name or the defaults.
struct Step {
    Kind kind;
    int16_t row;     // the skill row; the weapon row of a gift
    int16_t other;   // the second skill of a choice; the skill whose value a gift takes
    int16_t points;  // awarded points; the shift's size; a gift's raise
    std::string_view name;
    Levelling levelling = Levelling::none;
    AxeGift axe_gift = AxeGift::count_only;
};

constexpr Step award(SkillRowName skill, int16_t points) {
    return {Kind::award, skill, 0, points, {}};
}
constexpr Step rename(SkillRowName skill, std::string_view name) {
    return {Kind::rename, skill, 0, 0, name};
}
constexpr Step choice(SkillRowName first, SkillRowName second, int16_t points) {
    return {Kind::choice, first, second, points, {}};
}
constexpr Step shift(int16_t size) { return {Kind::shift, 0, 0, size, {}}; }
// The weapon copies the skill's value as it stands when the step runs, so the step must follow
// that skill's award. In GRAZELANDS the lance copies the one-handed spear only after its 15 points
// have landed.
constexpr Step gift_at_skill(WeaponRowName weapon, SkillRowName skill, Levelling levelling) {
    return {Kind::gift_at_skill, weapon, skill, 0, {}, levelling};
}
// The raise is added to the weapon's value at the moment the step runs, so in PRAX_HIGH_LLAMA the
// dagger-axe ends 10 above whatever it held.
constexpr Step gift_raised(WeaponRowName weapon, int16_t raise, Levelling levelling) {
    return {Kind::gift_raised, weapon, 0, raise, {}, levelling};
}
// The points go to whichever axe skill apply_axe_rule picks from STR and DEX. The gift decides
// whether that axe weapon then copies the skill's value or keeps its own.
constexpr Step axe_rule(int16_t points, AxeGift gift) {
    return {Kind::axe_rule, 0, 0, points, {}, Levelling::none, gift};
}

constexpr Step SARTAR[] = {
    award(SKILL_RIDE, 5), award(SKILL_DANCE, 5), award(SKILL_SING, 10),
    award(SKILL_SPK_TRADE_TALK, 10),
    rename(SKILL_CUSTOMS_LOCAL, "Heortling customs"),
    award(SKILL_FARM, 20), award(SKILL_HERD, 10), award(SKILL_SPIRIT_COMBAT, 15),
    award(SKILL_BROADSWORD, 15),
    award(SKILL_DAGGER, 10), award(SKILL_ONE_HANDED_SPEAR, 10), award(SKILL_JAVELIN, 10),
    choice(SKILL_COMPOSITE_BOW, SKILL_SLING, 10),
    axe_rule(10, AxeGift::skill_value),
    award(SKILL_LARGE_SHIELD, 10), award(SKILL_MEDIUM_SHIELD, 15),
};

constexpr Step ESROLIA[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Esrolian customs"),
    award(SKILL_BARGAIN, 5), award(SKILL_DANCE, 10), award(SKILL_INTRIGUE, 5), award(SKILL_SING, 5),
    award(SKILL_SPK_TRADE_TALK, 20), award(SKILL_FARM, 25), award(SKILL_FIRST_AID, 5),
    award(SKILL_SPIRIT_COMBAT, 15),
    axe_rule(15, AxeGift::count_only),
    award(SKILL_ONE_HANDED_SPEAR, 10), award(SKILL_RAPIER, 10), award(SKILL_SELF_BOW, 10),
    award(SKILL_AXE_THROWN, 10),
    award(SKILL_LARGE_SHIELD, 10), award(SKILL_MEDIUM_SHIELD, 15), award(SKILL_SMALL_SHIELD, 15),
};

constexpr Step GRAZELANDS[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Grazeland customs"),
    award(SKILL_RIDE, 35), award(SKILL_SPK_TRADE_TALK, 10), award(SKILL_HERD, 35),
    award(SKILL_SPIRIT_COMBAT, 15),
    award(SKILL_DAGGER, 10), award(SKILL_ONE_HANDED_SPEAR, 15),
    gift_at_skill(WEAPON_LANCE, SKILL_ONE_HANDED_SPEAR, Levelling::class_levelled),
    award(SKILL_BROADSWORD, 10), award(SKILL_COMPOSITE_BOW, 15), award(SKILL_MEDIUM_SHIELD, 10),
    award(SKILL_SMALL_SHIELD, 15),
};

// shift(2) runs before every award. SIZ rises by 2 and DEX falls by 2, with derived attributes and
// modifiers recomputed, before any skill points land.
constexpr Step PRAX_BISON[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Praxian customs"),
    shift(2),
    award(SKILL_RIDE, 35), rename(SKILL_RIDE, "Ride Bison"),
    award(SKILL_HERD, 30), award(SKILL_PEACEFUL_CUT, 15), award(SKILL_SPIRIT_COMBAT, 20),
    award(SKILL_DAGGER, 10),
    award(SKILL_ONE_HANDED_SPEAR, 15), award(SKILL_BROADSWORD, 10), award(SKILL_JAVELIN, 10),
    award(SKILL_MEDIUM_SHIELD, 10),
};

constexpr Step PRAX_HIGH_LLAMA[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Praxian customs"),
    shift(1),
    award(SKILL_RIDE, 35), rename(SKILL_RIDE, "Ride High Llama"),
    award(SKILL_HERD, 30), award(SKILL_PEACEFUL_CUT, 15), award(SKILL_SPIRIT_COMBAT, 20),
    award(SKILL_DAGGER, 10),
    award(SKILL_ONE_HANDED_SPEAR, 15),
    gift_raised(WEAPON_DAGGER_AXE, 10, Levelling::none),
    award(SKILL_POLE_LASSO, 10),
};

// A negative shift works the other way: SIZ 10 and DEX 14 become SIZ 8 and DEX 16. The dart gift
// here also levels the dart's class.
constexpr Step PRAX_IMPALA[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Praxian customs"),
    shift(-2),
    award(SKILL_RIDE, 35), rename(SKILL_RIDE, "Ride Impala"),
    award(SKILL_HERD, 30), award(SKILL_PEACEFUL_CUT, 15), award(SKILL_SPIRIT_COMBAT, 20),
    award(SKILL_DAGGER, 5),
    award(SKILL_SHORTSWORD, 10), award(SKILL_COMPOSITE_BOW, 20),
    gift_raised(WEAPON_DART, 10, Levelling::class_levelled),
    award(SKILL_SMALL_SHIELD, 10),
};

constexpr Step PRAX_POL_JONI[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Praxian customs"),
    award(SKILL_RIDE, 35), rename(SKILL_RIDE, "Ride Horse"),
    award(SKILL_HERD, 30), award(SKILL_PEACEFUL_CUT, 15), award(SKILL_SPIRIT_COMBAT, 20),
    award(SKILL_DAGGER, 10),
    award(SKILL_ONE_HANDED_SPEAR, 10),
    gift_at_skill(WEAPON_LANCE, SKILL_ONE_HANDED_SPEAR, Levelling::class_levelled),
    award(SKILL_BROADSWORD, 15), award(SKILL_COMPOSITE_BOW, 10), award(SKILL_MEDIUM_SHIELD, 15),
};

constexpr Step PRAX_SABLE[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Praxian customs"),
    award(SKILL_RIDE, 35), rename(SKILL_RIDE, "Ride Sable"),
    award(SKILL_HERD, 30), award(SKILL_PEACEFUL_CUT, 15), award(SKILL_SPIRIT_COMBAT, 20),
    award(SKILL_DAGGER, 10),
    choice(SKILL_ONE_HANDED_AXE, SKILL_KOPIS, 15),
    award(SKILL_ONE_HANDED_SPEAR, 10),
    choice(SKILL_COMPOSITE_BOW, SKILL_JAVELIN, 10),
    award(SKILL_MEDIUM_SHIELD, 10),
};

constexpr Step LUNAR_TARSH[] = {
    rename(SKILL_CUSTOMS_LOCAL, "Lunar customs"),
    award(SKILL_DANCE, 5), award(SKILL_INTRIGUE, 5),
    rename(SKILL_SPK_OWN_LANGUAGE, "Spk N. Pelorian"),
    award(SKILL_SPK_OTHER_2, 20), rename(SKILL_SPK_OTHER_2, "Spk Tarshite"),
    award(SKILL_SPK_TRADE_TALK, 10), award(SKILL_CELESTIAL_LORE, 5), award(SKILL_FARM, 25),
    award(SKILL_SPIRIT_COMBAT, 15), award(SKILL_DAGGER, 10), award(SKILL_KOPIS, 10),
    choice(SKILL_ONE_HANDED_SPEAR, SKILL_TWO_HANDED_SPEAR, 15),
    choice(SKILL_COMPOSITE_BOW, SKILL_SLING, 10),
    award(SKILL_JAVELIN, 10), award(SKILL_LARGE_SHIELD, 15), award(SKILL_MEDIUM_SHIELD, 10),
};

constexpr Step OLD_TARSH[] = {
    award(SKILL_RIDE, 5), award(SKILL_DANCE, 5), award(SKILL_SING, 10),
    rename(SKILL_SPK_OWN_LANGUAGE, "Spk Tarshite"),
    award(SKILL_SPK_TRADE_TALK, 10),
    rename(SKILL_CUSTOMS_LOCAL, "Tarshite customs"),
    award(SKILL_FARM, 15), award(SKILL_SURVIVAL, 5), award(SKILL_SPIRIT_COMBAT, 15),
    award(SKILL_DAGGER, 10),
    choice(SKILL_ONE_HANDED_AXE, SKILL_TWO_HANDED_AXE, 15),
    award(SKILL_ONE_HANDED_SPEAR, 10), award(SKILL_BROADSWORD, 10),
    choice(SKILL_COMPOSITE_BOW, SKILL_SLING, 10),
    award(SKILL_JAVELIN, 10), award(SKILL_LARGE_SHIELD, 10), award(SKILL_MEDIUM_SHIELD, 15),
};

// Package k belongs to homeland k of the list.
constexpr std::span<const Step> PACKAGES[] = {
    SARTAR, ESROLIA, GRAZELANDS, PRAX_BISON, PRAX_HIGH_LLAMA,
    PRAX_IMPALA, PRAX_POL_JONI, PRAX_SABLE, LUNAR_TARSH, OLD_TARSH,
};

// The sum is taken in 64 bits, so the int16 value plus an int32 change cannot overflow before
// rt_store_int16 stores it.
int16_t plus(int16_t value, int32_t change) { return rt_store_int16(int64_t{value} + change); }

// SIZ grows by `size` and DEX shrinks by it; the rules then follow the new values before any
// award of the package lands.
void shift_siz_and_dex(int16_t size) {
    CharacteristicRow& siz = characteristics(SIZ, current_slot);
    CharacteristicRow& dex = characteristics(DEX, current_slot);
    siz.value = plus(siz.value, size);
    dex.value = plus(dex.value, -size);
    // SIZ's maximum moves with its value. DEX's maximum is set afresh by set_dex_maximum once the
    // new DEX value is in place.
    siz.maximum = plus(siz.maximum, size);
    set_dex_maximum();
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
    reapply_category_modifiers();
}

// The weapon's value is replaced, not added to, and its award count grows by one. Class levelling
// comes last so it sees the new value.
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
    // STR 12 or less always gives the two-handed axe. STR above 12 gives the one-handed axe only
    // when 2 x DEX + STR exceeds 25; otherwise nothing happens. For example, STR 15 with DEX 5
    // makes 25 and returns, while DEX 6 makes 27.
    if (strength > 12 && 2 * dexterity + strength <= 25) return;
    const int16_t skill = strength > 12 ? SKILL_ONE_HANDED_AXE : SKILL_TWO_HANDED_AXE;
    const int16_t weapon =
        strength > 12 ? WEAPON_ONE_HANDED_BATTLE_AXE : WEAPON_TWO_HANDED_BATTLE_AXE;
    // The award lands before the value is read, so skill_value copies the raised skill. count_only
    // hands the weapon its own value back, adding only one counted award.
    add_skill_bonus(skill, points);
    const int16_t value = gift == AxeGift::skill_value ? skills(skill, current_slot).value
                                                       : weapons(weapon, current_slot).value;
    give_weapon(weapon, value, Levelling::none);
}

void apply_step(const Step& step) {
    switch (step.kind) {
        case Kind::award: add_skill_bonus(step.row, step.points); break;
        case Kind::rename: rt_str_assign(skills(step.row, current_slot).name, step.name); break;
        // Passing 0 as the third skill lists only the two named skills.
        case Kind::choice: choose_skill_bonus(step.row, step.other, 0, step.points); break;
        case Kind::shift: shift_siz_and_dex(step.points); break;
        case Kind::gift_at_skill:
            give_weapon(step.row, skills(step.other, current_slot).value, step.levelling);
            break;
        case Kind::gift_raised:
            // The weapon's current value is read and raised here, then give_weapon overwrites the
            // value with that sum.
            give_weapon(step.row, plus(weapons(step.row, current_slot).value, step.points),
                        step.levelling);
            break;
        case Kind::axe_rule: apply_axe_rule(step.points, step.axe_gift); break;
    }
}

// The number as numbers print (a leading blank), two blanks and the homeland's name.
void print_homeland_row(int16_t item, bool hovered, const std::string& homeland) {
    if (hovered) rt_color(palette[12]);
    print_fitted(rt_str_concat(rt_str_concat(rt_str_of_single(item), "  "), homeland),
                 EndLine::yes);
    rt_color(palette[15]);
}

int16_t wait_for_homeland(const std::vector<std::string>& homelands) {
    show_dialog_screen();
    rt_color(palette[14]);
    rt_locate(1, 6);
    print_fitted("Roll D10 or Choose Homeland", EndLine::yes);
    rt_color(palette[15]);
    return wait_for_choice(static_cast<int16_t>(homelands.size()), HOMELAND_LAYOUT,
                           [&homelands](int16_t item, bool hovered) {
                               // wait_for_choice numbers rows from 1, hence item - 1 when picking
                               // the label.
                               print_homeland_row(item, hovered,
                                                  homelands[static_cast<size_t>(item - 1)]);
                           });
}

}  // namespace

void choose_homeland() {
    // Any value other than exactly 1 returns before anything is read or drawn.
    if (has_characteristics(current_slot) != 1) return;
    rt_restore_data(HOMELAND_LIST);
    const std::vector<std::string> homelands = read_counted_labels();
    const int16_t chosen = wait_for_homeland(homelands);
    // The name is stored before the package lookup, so a clicked row beyond the ten packages still
    // sets the homeland name but applies no steps.
    rt_str_assign(homeland_name(current_slot).text, homelands[chosen - 1]);
    if (static_cast<size_t>(chosen) > std::size(PACKAGES)) return;
    // Steps run in table order. A choice step waits for its own click before the next step runs.
    for (const Step& step : PACKAGES[chosen - 1]) apply_step(step);
}

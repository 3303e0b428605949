#include "creation/first_weapons.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "console/rt.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "core/weapon_classes.h"
#include "creation/choice_list.h"
#include "screens/character_sheet.h"

namespace {

constexpr int16_t LOWEST_FIRST_VALUE = 5;

// The row is marked from a pixel line above its cells and further left than a click takes it.
constexpr ChoiceLayout CLASS_LIST_LAYOUT{.column = 12, .hover_offset = 15,
                                         .hover_x_min = 88, .hover_x_max = 192,
                                         .click_x_min = 96, .click_x_max = 256,
                                         .passes_per_second = 100};

// The built-in tables never put more than four weapons into a class, but an edited character
// file can. Only the entries that stand above the dialog screen's last text row are offered, so
// that the list neither scrolls the screen nor prints outside it.
constexpr size_t MOST_CLASS_ENTRIES = 13;

using Field = decltype(WeaponRow::name);
static_assert(sizeof(Field) == sizeof(WeaponRow::weapon_class) &&
              sizeof(Field) == sizeof(SkillRow::name));

bool same_field(const Field& a, const Field& b) { return std::memcmp(a, b, sizeof(Field)) == 0; }

void value_unvalued_weapons() {
    const int16_t modifier = manipulation_modifier(current_slot);
    for (int16_t row = 1; row <= WEAPON_COUNT; ++row) {
        WeaponRow& weapon = weapons(row, current_slot);
        if (weapon.value != 0) continue;
        weapon.category_modifier = modifier;
        weapon.value = rt_store_int16(int64_t{weapon.base} + modifier);
        if (weapon.value < LOWEST_FIRST_VALUE) weapon.value = LOWEST_FIRST_VALUE;
    }
}

void take_skill(WeaponRow& weapon, const SkillRow& skill) {
    weapon.value = skill.value;
    weapon.bonus_count = skill.bonus_count;
}

void take_own_skill(WeaponRow& weapon) {
    take_skill(weapon, skills(weapon.skill_id, current_slot));
}

// Copies every weapon of the class, in row order, and marks each handled, so that the class is
// offered only once per character.
std::vector<WeaponRow> take_class(const Field& weapon_class) {
    std::vector<WeaponRow> members;
    for (int16_t row = 1; row <= WEAPON_COUNT; ++row) {
        WeaponRow& weapon = weapons(row, current_slot);
        if (!same_field(weapon.weapon_class, weapon_class)) continue;
        members.push_back(weapon);
        weapon.handled = 1;
    }
    return members;
}

// Awarded weapons stand out, as they stood when the list was made.
void print_class_entry(int16_t item, bool hovered, const WeaponRow& weapon) {
    if (weapon.bonus_count > 0) rt_color(palette[9]);
    if (hovered) rt_color(palette[12]);
    print_fitted(rt_str_concat(rt_str_of_integer(item), " "));
    print_fitted("- ");
    print_fitted(rt_str_fixed_view(weapon.name), EndLine::yes);
    rt_color(palette[15]);
}

const WeaponRow& choose_class_member(const std::vector<WeaponRow>& members,
                                     const Field& weapon_class) {
    show_dialog_screen();
    rt_locate(1, 12);
    rt_color(palette[14]);
    print_fitted(rt_str_concat("CHOOSE ", rt_str_fixed_view(weapon_class)), EndLine::yes);
    rt_color(palette[15]);
    const auto count = static_cast<int16_t>(std::min(members.size(), MOST_CLASS_ENTRIES));
    const int16_t chosen =
        wait_for_choice(count, CLASS_LIST_LAYOUT, [&members](int16_t item, bool hovered) {
            print_class_entry(item, hovered, members[static_cast<size_t>(item - 1)]);
        });
    return members[static_cast<size_t>(chosen - 1)];
}

void give_to_class(WeaponRow& weapon) {
    const std::vector<WeaponRow> members = take_class(weapon.weapon_class);
    if (members.size() == 1) {
        take_own_skill(weapon);
        return;
    }
    WeaponRow& picked = weapons(choose_class_member(members, weapon.weapon_class).id, current_slot);
    take_own_skill(picked);
    level_weapon_class(picked);
}

// The skill row is read afresh at every weapon: levelling may have written its value meanwhile.
void give_trained_skill(const SkillRow& skill) {
    for (int16_t row = 1; row <= WEAPON_COUNT; ++row) {
        WeaponRow& weapon = weapons(row, current_slot);
        if (same_field(weapon.name, skill.name)) {
            take_skill(weapon, skill);
            level_weapon_class(weapon);
        }
        if (same_field(weapon.weapon_class, skill.name) && weapon.handled == 0)
            give_to_class(weapon);
    }
}

void give_first_weapons() {
    value_unvalued_weapons();
    for (int16_t row = FIRST_WEAPON_SKILL; row <= LAST_WEAPON_SKILL; ++row) {
        const SkillRow& skill = skills(row, current_slot);
        if (skill.bonus_count > 0) give_trained_skill(skill);
    }
    has_weapons(current_slot) = 1;
}

}  // namespace

void assign_weapons() {
    if (has_characteristics(current_slot) == 1 && has_weapons(current_slot) == 0)
        give_first_weapons();
    show_character_sheet(SHEET_WITH_WEAPON_EDITOR);
}

#include "core/weapon_classes.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<WeaponRow> collect_class(const char (&weapon_class)[sizeof(WeaponRow::weapon_class)]) {
    std::vector<WeaponRow> members;
    for (int16_t row = 1; row <= WEAPON_COUNT; ++row) {
        const WeaponRow& candidate = weapons(row, current_slot);
        if (std::memcmp(candidate.weapon_class, weapon_class, sizeof weapon_class) == 0)
            members.push_back(candidate);
    }
    return members;
}

// Smallest value first. Equal values are never exchanged, and which of them ends highest is
// what this exact exchange order gives, so it is kept as it is.
void sort_by_value(std::vector<WeaponRow>& members) {
    for (size_t j = 0; j + 1 < members.size(); ++j)
        for (size_t k = j + 1; k < members.size(); ++k)
            if (members[j].value > members[k].value)
                std::swap(members[j], members[k]);
}

// A skill row is never lowered by its class: points the player was awarded in it stay, while
// the weapon itself is only ever raised anyway.
void raise_skill(int16_t skill_id, int16_t value) {
    SkillRow& skill = skills(skill_id, current_slot);
    if (skill.value < value) skill.value = value;
}

void write_value(const WeaponRow& member, int16_t value) {
    weapons(member.id, current_slot).value = value;
    raise_skill(member.skill_id, value);
}

}  // namespace

void level_weapon_class(const WeaponRow& weapon) {
    char weapon_class[sizeof weapon.weapon_class];
    std::memcpy(weapon_class, weapon.weapon_class, sizeof weapon_class);
    std::vector<WeaponRow> members = collect_class(weapon_class);
    if (members.empty())
        return;
    sort_by_value(members);
    const WeaponRow& best = members.back();
    const long double half = static_cast<long double>(best.value) / 2;
    for (size_t m = 0; m + 1 < members.size(); ++m)
        if (half > members[m].value) {
            members[m].value = rt_store_int16(half);
            write_value(members[m], members[m].value);
        }
    raise_skill(best.skill_id, best.value);
}

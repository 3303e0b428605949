/*
 * Checks at compile time that the reference data's layout agrees with the table starts its header
 * names, then hands the data to the runtime and reads numbers from it. A table that changes size,
 * a count that disagrees with its list, or a number in another form stops the build.
 */
#include "core/reference_tables.h"

#include <string_view>

namespace {

// Only decimal digits are accepted: "12" gives 12, while "", "-3" and "1a" give -1.
constexpr int32_t whole_number(std::string_view literal) {
    int32_t value = 0;
    for (char c : literal) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return literal.empty() ? -1 : value;
}

// A counted list starts with its count, and exactly that many items follow up to `next`.
constexpr bool is_counted_list(int32_t first, int32_t next) {
    // Example: ONE_HANDED_SKILL_LIST is 923 and the next list starts at 933, so item 923 must be
    // the number 9.
    const DataItem& count = REFERENCE_DATA[first];
    return count.kind == DataKind::number && whole_number(count.literal) == next - first - 1;
}

// Every item is present (a short initialiser list would leave null items at the end) and every
// number is written the way the reader takes it: digits, or a point and digits.
constexpr bool every_item_is_well_formed() {
    for (const DataItem& item : REFERENCE_DATA) {
        if (item.literal == nullptr)
            return false;
        if (item.kind != DataKind::number)
            continue;
        // A leading point is dropped before the digit check, so "5" and ".5" pass while "0.5" and
        // "." stop the build.
        std::string_view literal = item.literal;
        if (literal.starts_with('.'))
            literal.remove_prefix(1);
        if (whole_number(literal) < 0)
            return false;
    }
    return true;
}

// Each gap between table starts must equal rows times columns: 114 skill rows of three items put
// the weapon table at 342.
static_assert(WEAPON_TABLE - SKILL_TABLE == 114 * 3);
static_assert(CHARACTERISTIC_TABLE - WEAPON_TABLE == 56 * 10);
static_assert(ONE_HANDED_SKILL_LIST - CHARACTERISTIC_TABLE == 7 * 3);
static_assert(is_counted_list(ONE_HANDED_SKILL_LIST, TWO_HANDED_SKILL_LIST));
static_assert(is_counted_list(TWO_HANDED_SKILL_LIST, MELEE_SKILL_LIST));
static_assert(is_counted_list(MELEE_SKILL_LIST, MISSILE_SKILL_LIST));
static_assert(is_counted_list(MISSILE_SKILL_LIST, LORE_SKILL_LIST));
static_assert(is_counted_list(LORE_SKILL_LIST, CRAFT_LIST));
static_assert(is_counted_list(CRAFT_LIST, HOMELAND_LIST));
static_assert(is_counted_list(HOMELAND_LIST, OCCUPATION_LIST));
static_assert(is_counted_list(OCCUPATION_LIST, MILITARY_UNIT_LIST));
static_assert(is_counted_list(MILITARY_UNIT_LIST, HEAVY_INFANTRY_WEAPON_LIST));
static_assert(is_counted_list(HEAVY_INFANTRY_WEAPON_LIST, LIGHT_INFANTRY_WEAPON_LIST));
static_assert(is_counted_list(LIGHT_INFANTRY_WEAPON_LIST, HEAVY_CAVALRY_WEAPON_LIST));
static_assert(is_counted_list(HEAVY_CAVALRY_WEAPON_LIST, LIGHT_CAVALRY_WEAPON_LIST));
static_assert(is_counted_list(LIGHT_CAVALRY_WEAPON_LIST, PALETTE_TABLE));
static_assert(REFERENCE_ITEM_COUNT - PALETTE_TABLE == 16 * 3);
static_assert(every_item_is_well_formed());

}  // namespace

void install_reference_data() {
    rt_set_reference_data(REFERENCE_DATA, REFERENCE_ITEM_COUNT);
}

int16_t read_data_int16() {
    int16_t value = 0;
    rt_read_data_number(value);
    return value;
}

float read_data_single() {
    float value = 0;
    rt_read_data_number(value);
    return value;
}

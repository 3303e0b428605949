/*
 * Derives a slot's hit points, hit locations, strike ranks, healing rate, damage dice, encumbrance
 * and its dodge and jump floors from the stored characteristics. compute_derived_attributes stores
 * hit points before compute_hit_locations reads them back, and stores both strike ranks before
 * their sum, so the order of calls matters. Sums stay in 64 bits and are narrowed by
 * rt_store_int16 only when stored.
 */
#include "core/derived_attributes.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/category_modifiers.h"
#include "core/state.h"

namespace {

int64_t characteristic_value(int16_t characteristic, int16_t slot) {
    return characteristics(characteristic, slot).value;
}

struct Band {
    int64_t low;  // inclusive
    int64_t high;
    int16_t rank;
};

// A value of 0 or below matches no band: the previous strike rank stands.
void store_strike_rank(int16_t& target, int64_t value, std::initializer_list<Band> bands,
                       int16_t above_all) {
    if (value <= 0)
        return;
    for (const Band& band : bands)
        if (value >= band.low && value <= band.high) {
            target = band.rank;
            return;
        }
    target = above_all;
}

void compute_hit_locations(int16_t slot) {
    const int64_t hits = hit_points(slot);
    // One point for each 3 hit points above 6, rounded up: 13 hit points give 7 / 3 rounded up =
    // 3, so the chest holds 6 and an arm 4.
    const int64_t base = hits > 6 ? round_up_quotient(hits - 6, 3) : 0;
    // With CON at 0, every location is stored as 0 whatever the hit points are.
    const bool no_constitution = characteristic_value(CON, slot) == 0;
    const auto location = [&](int64_t extra) {
        return no_constitution ? int16_t{0} : rt_store_int16(base + extra);
    };
    leg_hit_points(slot) = location(2);
    abdomen_hit_points(slot) = location(2);
    chest_hit_points(slot) = location(3);
    arm_hit_points(slot) = location(1);
    head_hit_points(slot) = location(2);
}

void compute_strike_ranks(int16_t slot) {
    store_strike_rank(dex_strike_rank(slot), characteristic_value(DEX, slot),
                      {{1, 5, 5}, {6, 8, 4}, {9, 12, 3}, {13, 15, 2}, {16, 18, 1}}, 0);
    store_strike_rank(siz_strike_rank(slot), characteristic_value(SIZ, slot),
                      {{1, 6, 3}, {7, 14, 2}, {15, 21, 1}}, 0);
    base_strike_rank(slot) =
        rt_store_int16(int64_t{dex_strike_rank(slot)} + int64_t{siz_strike_rank(slot)});
}

// The damage bonus and spirit combat damage share their bands of STR + SIZ or POW + CHA:
// below 13, 13 to 24, 25 to 32, 33 to 40, 41 to 56. Beyond them the dice grow by one D6 for
// every further 16 points or part of them.
constexpr size_t DICE_BAND_COUNT = 5;
using DiceBandTexts = std::array<const char*, DICE_BAND_COUNT>;

std::optional<size_t> dice_band(int64_t sum) {
    constexpr int64_t band_tops[DICE_BAND_COUNT] = {12, 24, 32, 40, 56};
    for (size_t band = 0; band < DICE_BAND_COUNT; ++band)
        if (sum <= band_tops[band])
            return band;
    return std::nullopt;
}

int64_t dice_beyond_bands(int64_t sum) {
    // Each further 16 points, or part of them, adds one die: 57 and 72 give 1, and 73 gives 2.
    return round_up_quotient(sum - 56, 16);
}

std::string damage_bonus_for(int64_t sum) {
    static constexpr DiceBandTexts texts = {"-1D4", "-", "+1D4", "+1D6", "+2D6"};
    if (const std::optional<size_t> band = dice_band(sum))
        return texts[*band];
    // Appended: "+" + std::to_string(...) trips GCC 12's -Wrestrict at -O3.
    return std::string("+").append(std::to_string(dice_beyond_bands(sum) + 2)).append("D6");
}

std::string spirit_combat_damage_for(int64_t sum) {
    static constexpr DiceBandTexts texts = {"1D3", "1D6", "1D6+1", "1D6+3", "2D6+3"};
    if (const std::optional<size_t> band = dice_band(sum))
        return texts[*band];
    const int64_t extra = dice_beyond_bands(sum);
    // Both the die count and the added constant grow with `extra`: 57 gives 3D6+4.
    return std::to_string(extra + 2) + "D6+" + std::to_string(extra + 3);
}

// An unawarded skill is exactly `floor`; an awarded one is raised to it, never lowered.
void hold_at_dex_figure(SkillRow& skill, int64_t floor) {
    if (skill.bonus_count == 0 || skill.value < floor)
        skill.value = rt_store_int16(floor);
}

}  // namespace

void compute_derived_attributes(int16_t slot) {
    const int64_t strength = characteristic_value(STR, slot);
    const int64_t constitution = characteristic_value(CON, slot);
    const int64_t size = characteristic_value(SIZ, slot);
    const int64_t power = characteristic_value(POW, slot);
    magic_points(slot) = rt_store_int16(power);
    hit_points(slot) = rt_store_int16(constitution +
                                      get_characteristic_modifier(STEP_PRIMARY, SIZ, slot) +
                                      get_characteristic_modifier(STEP_MINOR, POW, slot));
    compute_hit_locations(slot);
    compute_strike_ranks(slot);
    // CON 13 gives a healing rate of 3, since 13 / 6 rounds up to 3.
    healing_rate(slot) = rt_store_int16(round_up_quotient(constitution, 6));
    damage_bonus(slot) = damage_bonus_for(strength + size);
    spirit_combat_damage(slot) = spirit_combat_damage_for(power + characteristic_value(CHA, slot));
    // Half of STR + CON rounded up, never above STR: STR 10 and CON 15 give 13, which is capped to
    // 10.
    const int64_t enc = round_up_quotient(strength + constitution, 2);
    max_enc(slot) = rt_store_int16(enc > strength ? strength : enc);
    update_dodge_and_jump(slot);
}

void update_dodge_and_jump(int16_t slot) {
    const int64_t dexterity = characteristic_value(DEX, slot);
    hold_at_dex_figure(skills(SKILL_DODGE, slot), dexterity * 2);
    hold_at_dex_figure(skills(SKILL_JUMP, slot), dexterity * 3);
}

void set_dex_maximum() {
    // DEX times one and a half, rounded up and capped at 21, always for current_slot: DEX 13 gives
    // 39 / 2 rounded up = 20.
    const int64_t maximum = round_up_quotient(characteristic_value(DEX, current_slot) * 3, 2);
    characteristics(DEX, current_slot).maximum = rt_store_int16(maximum > 21 ? 21 : maximum);
}

/*
 * Turns characteristic values into steps and sums weighted steps into a slot's category modifiers.
 * get_characteristic_modifier derives one step through round_up_quotient. modifier_from adds five
 * times each step in 64 bits and narrows the sum once through rt_store_int16.
 * compute_category_modifiers names the terms of each category and then copies the stored
 * manipulation modifier into the four weapon tables.
 */
#include "core/category_modifiers.h"

#include <initializer_list>

#include "core/state.h"

namespace {

struct Term {
    int16_t mode;
    int16_t characteristic;
};

// Each modifier is 5 points per step, the steps summed in the order given.
int16_t modifier_from(int16_t slot, std::initializer_list<Term> terms) {
    int64_t sum = 0;
    for (const Term& term : terms)
        sum += 5 * int64_t{get_characteristic_modifier(term.mode, term.characteristic, slot)};
    return rt_store_int16(sum);
}

}  // namespace

int64_t round_up_quotient(int64_t numerator, int64_t denominator) {
    // Division truncates toward zero, which is already upward for a negative quotient.
    int64_t quotient = numerator / denominator;
    // Only a positive numerator with a remainder needs the extra step: 5 / 4 truncates to 1 and
    // becomes 2, while -3 / 4 truncates to 0 and stays there.
    if (numerator % denominator != 0 && numerator > 0)
        ++quotient;
    return quotient;
}

int32_t get_characteristic_modifier(int16_t mode, int16_t characteristic, int16_t slot) {
    const int32_t step =
        static_cast<int32_t>(round_up_quotient(characteristics(characteristic, slot).value, 4)) - 3;
    if (step == 0)
        return 0;
    // The minor step is one step closer to zero: 2 gives 1, -2 gives -1, and 1 or -1 gives 0.
    const int32_t minor = step < 0 ? step + 1 : step - 1;
    switch (mode) {
    case STEP_PRIMARY: return step;
    case STEP_PRIMARY_OPPOSITE: return -step;
    case STEP_MINOR: return minor;
    case STEP_MINOR_OPPOSITE: return -minor;
    default: return 0;
    }
}

void compute_category_modifiers(int16_t slot) {
    agility_modifier(slot) = modifier_from(slot, {{STEP_MINOR, STR}, {STEP_MINOR_OPPOSITE, SIZ},
                                                  {STEP_PRIMARY, DEX}, {STEP_MINOR, POW}});
    communication_modifier(slot) =
        modifier_from(slot, {{STEP_MINOR, INT}, {STEP_MINOR, POW}, {STEP_PRIMARY, CHA}});
    knowledge_modifier(slot) = modifier_from(slot, {{STEP_PRIMARY, INT}, {STEP_MINOR, POW}});
    magic_modifier(slot) = modifier_from(slot, {{STEP_PRIMARY, POW}, {STEP_MINOR, CHA}});
    manipulation_modifier(slot) = modifier_from(
        slot, {{STEP_MINOR, STR}, {STEP_MINOR, POW}, {STEP_PRIMARY, DEX}, {STEP_PRIMARY, INT}});
    perception_modifier(slot) = modifier_from(slot, {{STEP_PRIMARY, INT}, {STEP_MINOR, POW}});
    stealth_modifier(slot) = modifier_from(slot, {{STEP_PRIMARY_OPPOSITE, SIZ}, {STEP_PRIMARY, DEX},
                                                  {STEP_PRIMARY, INT}, {STEP_MINOR_OPPOSITE, POW}});
    // Read back after storing, so the weapon categories get the already narrowed value.
    const int16_t weapons_modifier = manipulation_modifier(slot);
    for (RtArray<int16_t>* table :
         {&melee_modifier, &missile_modifier, &shield_modifier, &natural_weapon_modifier})
        (*table)(slot) = weapons_modifier;
}

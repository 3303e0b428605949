// The step of one characteristic and the eleven skill-category modifiers of a roster slot.
#pragma once

#include <cstdint>

// How a characteristic bears on a category: in full or one step weaker, with its own sign or
// the opposite one.
enum StepMode : int16_t {
    STEP_PRIMARY = 1,
    STEP_PRIMARY_OPPOSITE = -1,
    STEP_MINOR = 2,
    STEP_MINOR_OPPOSITE = -2,
};

// The quotient rounded up to a whole number, for either sign of the numerator (-3 / 4 gives 0);
// `denominator` must be above 0. Exact, so no rounding of halves ever arises.
int64_t round_up_quotient(int64_t numerator, int64_t denominator);

// The step of `characteristic` (a CharacteristicIndex) in `slot`: (value / 4 rounded up) - 3,
// shaped by `mode`; 0 for any other mode. Changes nothing.
int32_t get_characteristic_modifier(int16_t mode, int16_t characteristic, int16_t slot);

// Computes and stores the eleven CategoryModifiers of `slot` from its characteristics; the four
// weapon categories copy the stored manipulation modifier.
void compute_category_modifiers(int16_t slot);

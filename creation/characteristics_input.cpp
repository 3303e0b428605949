/*
 * Asks for each characteristic on its own dialog screen, then sets the maxima and derives
 * everything that depends on the values. The order of the final steps matters: the derived
 * attributes and category modifiers read the entered values, and apply_category_modifiers reads
 * the modifiers computed just before it.
 */
#include "creation/characteristics_input.h"

#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/screen_toolkit.h"
#include "core/skill_values.h"
#include "core/state.h"

namespace {

// The maximum for STR, CON, POW and CHA. SIZ and INT take their rolled value as their maximum, and
// DEX gets its maximum from set_dex_maximum.
constexpr int16_t SPECIES_MAXIMUM = 21;

void ask_characteristic(int16_t row) {
    CharacteristicRow& characteristic = characteristics(row, current_slot);
    show_dialog_screen();
    rt_locate(1, 9);
    print_fitted("INPUT CHARACTERISTICS", EndLine::yes);
    rt_locate(8, 1);
    print_fitted("Roll ", EndLine::no);
    print_fitted(rt_str_fixed_view(characteristic.roll), EndLine::no);
    print_fitted(" for ", EndLine::no);
    print_fitted(rt_str_fixed_view(characteristic.name), EndLine::no);
    print_fitted("? ", EndLine::no);
    // The answer is written straight into the row's value, so a later question never changes an
    // earlier one.
    input_line(characteristic.value);
}

void set_maxima() {
    characteristics(STR, current_slot).maximum = SPECIES_MAXIMUM;
    characteristics(CON, current_slot).maximum = SPECIES_MAXIMUM;
    characteristics(SIZ, current_slot).maximum = characteristics(SIZ, current_slot).value;
    characteristics(INT, current_slot).maximum = characteristics(INT, current_slot).value;
    characteristics(POW, current_slot).maximum = SPECIES_MAXIMUM;
    set_dex_maximum();
    characteristics(CHA, current_slot).maximum = SPECIES_MAXIMUM;
}

}  // namespace

void enter_characteristics() {
    for (int16_t row = 1; row <= CHARACTERISTIC_COUNT; ++row) ask_characteristic(row);
    set_maxima();
    has_characteristics(current_slot) = 1;
    // A loaded character without characteristics is already in the roster.
    count_current_slot();
    // The derived attributes and the modifiers must come after the maxima and the flag, and
    // apply_category_modifiers must come last, because it moves skills and weapons by the
    // modifiers just computed.
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
    apply_category_modifiers();
}

// The values derived from a character's characteristics, the DEX rule of Dodge and Jump, and the
// species maximum of DEX.
#pragma once

#include <cstdint>

// Computes every DerivedAttributes value of `slot` from its characteristics, then brings its
// Dodge and Jump up to date. A DEX or SIZ of 0 or below leaves that strike rank as it was.
void compute_derived_attributes(int16_t slot);

// Dodge and Jump of `slot`: exactly DEX x 2 and DEX x 3 while unawarded; an awarded one is only
// ever raised to that figure, never lowered.
void update_dodge_and_jump(int16_t slot);

// The DEX row's `maximum` of `current_slot`: DEX x 1.5 rounded up, at most 21.
void set_dex_maximum();

// The craft an occupation teaches: the crafts listed on the dialog screen, one clicked, and one of
// the two craft rows of `current_slot` named after it and awarded.
#pragma once

#include <cstdint>
#include <string_view>

// `which` "primary" or empty names and awards the primary craft row, "secondary" the secondary
// one; the title reads "Choose " + `which` + " craft".
void choose_craft(int16_t points, std::string_view which);

// The first creation step: the seven rolled characteristics of the current slot.
#pragma once

// Asks for the seven values one screen each, sets the maxima, counts a new character into the
// roster and computes and applies everything that follows from the characteristics.
void enter_characteristics();

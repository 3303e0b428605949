// The occupation step of character creation: the player's D20 picks one of seventeen
// occupations, whose package of awards, renames and sub-choices is then applied to
// `current_slot`; the last row, Warrior, leads on to a choice of military service.
#pragma once

// Stores the chosen occupation's name and applies its package with every sub-choice in turn; a
// warrior's service package stores its own name. Returns at once, showing nothing and changing
// nothing, when `current_slot` has no characteristics. Runs again add on top of earlier awards.
void choose_occupation();

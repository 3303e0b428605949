// The weapons step: a character's first weapon values, taken from its trained weapon skills and
// levelled within each weapon class, then the weapon editor.
#pragma once

// For `current_slot`, the first time it runs on a character with characteristics: every weapon
// without a value gets its base plus the manipulation modifier (5 at least); every trained
// weapon skill passes its value and award count to the weapon of its name and to its class's
// weapons, where the player picks the one that receives it when the class holds several; the
// character is then marked as having weapons. Every time, it ends in the sheet with the weapon
// editor and returns when the editor is left.
void assign_weapons();

// Commands the main menu reaches both by key and by a click on the menu row.
#pragma once

// N: the slot after the last character becomes current (the roster grows first from ten on)
// and its characteristics are entered.
void run_new_character();

// L: a character loaded by name into a new slot, its derived values and modifiers computed.
void run_load_character();

// Q: the program ends at once, without a question and without saving.
[[noreturn]] void run_quit();

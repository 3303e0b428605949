// The program's entry point: sets up the window and every piece of shared state, then hands
// control to the main menu for good.
#pragma once

// Called once by the runtime on its program thread, with the program's folder as the working
// directory. Never returns: the program ends from inside the main menu or through the runtime.
void run_program();

// Everything `run_program` does before it hands over to the main menu: window, screens,
// pictures, glyph pictures, palette and ten blank characters.
void start_up();

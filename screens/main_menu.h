// The main loop: the sheet, the menu row and the roster list; keys and clicks choose commands.
#pragma once

// Runs for the rest of the program; it ends only by Q, the Quit word or the platform.
[[noreturn]] void run_main_menu();

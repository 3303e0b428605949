// The whole roster saved and loaded in one step: a batch file lists the characters' names, and
// each character is its own set of files in the data folder.
#pragma once

// Asks for a batch name, saves every roster character's files and lists in "<name>.btc" each
// character saved, under the name its files were saved with; a character not saved (a refused
// name, No at the Replace question, a failed save) is passed over, and the step ends with "<k>
// of <n> characters saved." for 3 seconds or until a key. The list replaces the batch file only
// after the last character's turn, and not when no character at all could be saved.
// `current_slot` stays as it was. A batch file that cannot be created ends the step after the
// platform's error dialog. While two roster characters share a name, nothing is written and the
// player is told which name.
void save_batch();

// Asks for a batch name and loads the characters listed in "<name>.btc" into slots 1 on,
// replacing the roster, each with its derived values and modifiers computed. A listed character
// without files (or whose name could not name files) is reported and left out; the last
// character really loaded is current, and a roster with none loaded is empty with slot 0
// current. A batch file that cannot be opened, or holds no entry, leaves the roster untouched.
void load_batch();

// A character on disk: four files in the data folder named after the character.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Saves the current character, asking for a name while it has the placeholder one; a name
// another roster character bears is refused and asked for again. Files of the name that the
// character was not loaded from, nor saved to since it took the name, are replaced only after a
// yes; once saved, it is their only owner (a copy loaded from them earlier owns them no more). The four
// files are written all or none: a save that fails or stops leaves the old set whole, and the
// next load or save of the character puts a complete new set left half renamed into place.
// True when the set was saved; otherwise the character keeps the name it had and the screen
// says why for 3 seconds or until a key.
bool save_character();

// Mode "I": asks for a name and loads that character into a new slot at the end of the roster.
// Mode "B": loads into `slot`, whose `character_name` the caller has set.
// Loading only reads the files (read-only ones load), after finishing a save of the character
// that was stopped between its renames; a folder that refuses the finishing is left as it is, and
// the new set is read from where it stands, without an error. All four files come from the name
// typed or set; the character takes the name its .pc1 holds, and owns the files only when that
// name is theirs (a copy made by hand asks before it saves over the character it names). A row
// pointing outside the tables loads as the blank character's row.
void load_character(std::string_view mode, int16_t slot);
constexpr std::string_view LOAD_BY_TYPED_NAME = "I";
constexpr std::string_view LOAD_INTO_SLOT = "B";

// Prints "->" at the row and column and reads a name typed after it, cut or padded to 15
// characters (keys that could not name a file are refused).
std::string input_character_name(int16_t row, int16_t column);

// Reads a name typed at the row and column (as input_character_name) until it is one that no
// roster character but the current one bears. A name another bears is refused at once: the
// question is shown again by `show_question`, "<name> is in the roster." and "Choose another
// name." below the entry, and the entry is asked again; once a name is taken after a refusal,
// the question is shown again with that name behind the prompt and the cursor on the next row.
std::string ask_name_not_in_roster(const std::function<void()>& show_question, int16_t row,
                                   int16_t column);

// Gives the current character the 15-character name; a new name owns no files yet.
void give_name(std::string_view name);

// Whether a roster character other than the current one bears the 15-character name. The
// placeholder is no name: any number of characters may still be unnamed.
bool is_name_in_roster(std::string_view name);

// Whether the 15-character name is still the blank character's "Click/Name" placeholder.
bool is_placeholder_name(std::string_view name);

// Whether a name can be a file stem: no "/", "\", double quote or byte below 32.
bool is_valid_file_stem(std::string_view name);

// "data\" + the 15-character name + the extension (".pc1" ... ".pc4").
std::string character_file_path(std::string_view name, std::string_view extension);

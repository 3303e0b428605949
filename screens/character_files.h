// A character on disk: four files in the data folder named after the character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Saves the current character, asking for a name while it has the placeholder one (and, when
// the name typed is already saved, whether to replace those files). The four files are written
// all or none: a save that fails or stops leaves the old set whole, and the next load or save of
// the character puts a complete new set left half renamed into place.
void save_character();

// Mode "I": asks for a name and loads that character into a new slot at the end of the roster.
// Mode "B": loads into `slot`, whose `character_name` the caller has set.
// Loading only reads the files (read-only ones load), after finishing a save of the character
// that was stopped between its renames. A row pointing outside the tables loads as the blank
// character's row.
void load_character(std::string_view mode, int16_t slot);
constexpr std::string_view LOAD_BY_TYPED_NAME = "I";
constexpr std::string_view LOAD_INTO_SLOT = "B";

// Whether the 15-character name is still the blank character's "Click/Name" placeholder.
bool is_placeholder_name(std::string_view name);

// Whether a name can be a file stem: no "/", "\", double quote or byte below 32.
bool is_valid_file_stem(std::string_view name);

// "data\" + the 15-character name + the extension (".pc1" ... ".pc4").
std::string character_file_path(std::string_view name, std::string_view extension);

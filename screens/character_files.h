// A character on disk: four files in the data folder named after the character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Saves the current character (asking for a name while it has the placeholder one).
void save_character();

// Mode "I": asks for a name and loads that character into a new slot at the end of the roster.
// Mode "B": loads into `slot`, whose `character_name` the caller has set.
void load_character(std::string_view mode, int16_t slot);

// Whether a name can be a file stem: no "/", "\", double quote or byte below 32.
bool is_valid_file_stem(std::string_view name);

// "data\" + the 15-character name + the extension (".pc1" ... ".pc4").
std::string character_file_path(std::string_view name, std::string_view extension);

// The harness's own reading of a character's four files, and the check that a roster slot holds
// what a load must have put there: every stored field, by the rules the load documents, read here
// again and never taken from the program.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/state.h"

// What a slot holds of a character that the files store: the .pc1's texts (15 bytes each) and
// numbers, whether it owns the files, and record rows 1 on.
struct StoredCharacter {
    std::string name, homeland, occupation;
    int16_t has_characteristics = 0, has_weapons = 0, owns_files = 0;
    std::array<CharacteristicRow, CHARACTERISTIC_COUNT> characteristics{};
    std::array<SkillRow, SKILL_COUNT> skills{};
    std::array<WeaponRow, WEAPON_COUNT> weapons{};
};

// A character's files by extension (".pc1" ... ".pc4"); a file not there has no entry.
using CharacterFiles = std::map<std::string, std::string>;

// What `slot` holds now.
StoredCharacter slot_contents(int16_t slot);

// `blank` (a slot start-up made) as blanking puts it into a slot that held `earlier`: skill row
// 115's name, category and base and each characteristic's maximum and reserved word stay as
// `earlier` had them. `earlier` is the harness's own account of the slot's last occupant (all
// zero for a slot that never held a character), never read back from the slot: a blanking that
// lost or changed them would otherwise be expected to do so.
StoredCharacter blanked(const StoredCharacter& blank, const StoredCharacter& earlier);

// `text` as a message shows it: a byte that prints as itself does, any other as \xNN.
std::string printable(std::string_view text);

// `text` cut or padded with blanks to 15 bytes, as a name, homeland or occupation is held.
std::string padded(std::string_view text);

// What loading the files under `stem` (15 bytes) puts into a slot blanked as `blank`, or none when
// they hold no character: a stem or a name in the .pc1 that cannot name files, no .pc1, or a
// first line that is not three numbers, three quoted texts and two numbers. Missing files and
// short ones read as zero bytes; a row pointing outside the tables is the blank row; skill rows
// 114 and 115 with id 0 take their own; weapons come from a .pc4 only when the .pc1 says the
// weapons were set up, or the .pc4 holds every row.
std::optional<StoredCharacter> loaded_from(std::string_view stem, const CharacterFiles& files,
                                           const StoredCharacter& blank);

// Stops the run at the first stored field where `slot` does not hold `expected`, naming `step`,
// the slot, the file, the record, the field, its byte offset in the file and both values.
void check_slot_holds(int16_t slot, const StoredCharacter& expected, const std::string& step);

// Stops the run when a field of `a` equals the same field of `b`: `a` must stand out wherever a
// leftover of it could show.
void check_differs_in_every_field(const StoredCharacter& a, const StoredCharacter& b,
                                  const std::string& what);

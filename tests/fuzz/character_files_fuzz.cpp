// Loading a character from arbitrary file contents, as the main menu's L key does it: the
// character is typed as "B" and its four files hold whatever the fuzzer made.
//
// Input: one byte choosing how many characters the roster holds before the load (0..12, so that
// the eleventh and later slots grow the tables), then the contents of the .pc1, .pc2, .pc3 and
// .pc4 in that order, separated by "|pc|". A file whose part is missing does not exist.
//
// Each input is loaded twice: into a slot an earlier character has left, one that differs from
// the blank character in every field a slot stores, so that anything of it left over shows; then
// into the same slot once the tables have lost it and grown again, which holds nothing of any
// character. What the blank keeps of the slot's last occupant is the harness's own account of
// it, never read back from the slot.
//
// Besides the sanitizers, it checks after every load: the roster and the current slot lie
// within the tables; when the harness's own reading of the files finds a character (see
// stored_character.h), it was added, is current and its slot holds every stored field as read
// (the .pc1's texts and numbers, whether it owns the files, every record row); otherwise the
// roster is as it was and the slot taken for the load is blank again; and nothing was created
// outside the data folder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "screens/character_files.h"
#include "stored_character.h"
#include "support/slot_bytes.h"

namespace {

constexpr std::string_view SEPARATOR = "|pc|";
constexpr int ROSTER_CHOICES = 13;
const std::string STEM = "B              ";
const char* const EXTENSIONS[] = {".pc1", ".pc2", ".pc3", ".pc4"};
constexpr uint8_t EARLIER_OCCUPANT_FILL = 0xA5;
ScriptedHost host;
StoredCharacter blank;  // a slot as start-up made it

std::vector<std::string_view> split_files(std::string_view input) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = input.find(SEPARATOR);
        if (at == std::string_view::npos || parts.size() == 3) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + SEPARATOR.size());
    }
    parts.push_back(input);
    return parts;
}

CharacterFiles write_files(const std::vector<std::string_view>& parts) {
    CharacterFiles files;
    for (size_t i = 0; i < parts.size() && i < 4; ++i) {
        files[EXTENSIONS[i]] = std::string(parts[i]);
        write_file("data/" + STEM + EXTENSIONS[i], files[EXTENSIONS[i]]);
    }
    return files;
}

// The slots from `slot` on dropped and grown again, as growing the tables makes them: zero,
// nothing of what they held before.
void make_fresh_from(int16_t slot) {
    const int16_t last = std::max<int16_t>(skills.ubound(2), slot);
    resize_slot_tables(static_cast<int16_t>(slot - 1));
    resize_slot_tables(last);
}

// The character fill_slot leaves: every byte of its texts and records the fill, each flag the
// fill as a number.
StoredCharacter filled_character(uint8_t fill) {
    StoredCharacter c;
    for (std::string* text : {&c.name, &c.homeland, &c.occupation})
        text->assign(IDENTITY_LENGTH, static_cast<char>(fill));
    c.has_characteristics = c.has_weapons = c.owns_files = static_cast<int16_t>(fill);
    std::memset(c.characteristics.data(), fill, sizeof c.characteristics);
    std::memset(c.skills.data(), fill, sizeof c.skills);
    std::memset(c.weapons.data(), fill, sizeof c.weapons);
    return c;
}

const StoredCharacter EARLIER_OCCUPANT = filled_character(EARLIER_OCCUPANT_FILL);
const StoredCharacter NO_OCCUPANT{};

// A character removed, or one of a longer roster a batch replaced, left in a slot outside the
// roster.
void leave_another_character_in(int16_t slot) {
    resize_slot_tables(std::max<int16_t>(skills.ubound(2), slot));
    fill_slot(slot, EARLIER_OCCUPANT_FILL);
}

// Loads "B" as the main menu's L does, after `before` characters, into the slot `earlier` held
// last, and checks the slot it took. The menu computes the derived values and modifiers next,
// which moves skill values: they run after the checks, so that the sanitizers see them work on
// what was read.
void load_and_check(int16_t before, const CharacterFiles& files, const StoredCharacter& earlier,
                    const std::string& step) {
    const auto slot = static_cast<int16_t>(before + 1);
    const StoredCharacter blank_slot = blanked(blank, earlier);
    roster_count = before;
    current_slot = before == 0 ? 1 : before;
    host.script({"B", "\r"});
    load_character(LOAD_BY_TYPED_NAME, 0);
    check_roster_within_tables();
    const std::optional<StoredCharacter> expected = loaded_from(STEM, files, blank_slot);
    const int16_t after = expected ? slot : before;
    if (roster_count != after || current_slot != after) {
        const std::string read = expected ? "holds a character named \"" +
                                                printable(expected->name) + "\""
                                          : "holds no character the harness can read";
        std::fprintf(stderr,
                     "%s: slot %d: the .pc1 %s; roster_count %d and current_slot %d, not %d\n",
                     step.c_str(), slot, read.c_str(), roster_count, current_slot, after);
        check(false, expected ? "the character the files hold was not added and made current"
                              : "a load of files that hold no character changed the roster");
    }
    if (expected)
        check_slot_holds(slot, *expected, step);
    else
        check_slot_holds(slot, blank_slot, step + ", the files hold no character: the slot taken");
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_program_in_private_folder(host);
    blank = slot_contents(1);
    check_differs_in_every_field(EARLIER_OCCUPANT, blank,
                                 "the earlier occupant of a slot and the blank character");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto before = static_cast<int16_t>(data[0] % ROSTER_CHOICES);
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const CharacterFiles files = write_files(split_files(input));
    const auto slot = static_cast<int16_t>(before + 1);

    leave_another_character_in(slot);
    load_and_check(before, files, EARLIER_OCCUPANT, "load into a slot an earlier character left");
    make_fresh_from(slot);
    load_and_check(before, files, NO_OCCUPANT,
                   "load into the same slot, lost by the tables and grown again");
    check_and_reset_working_folder("character_files_fuzz");
    return 0;
}

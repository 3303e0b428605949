// Loading a character from arbitrary file contents, as the main menu's L key does it: the
// character is typed as "B", its four files hold whatever the fuzzer made, and the derived
// values and modifiers are computed from what was read, as the menu does next.
//
// Input: one byte choosing how many characters the roster holds before the load (0..12, so that
// the eleventh and later slots grow the tables), then the contents of the .pc1, .pc2, .pc3 and
// .pc4 in that order, separated by "|pc|". A file whose part is missing does not exist.
//
// Each input is loaded twice: into a fresh slot, as growing the tables gives one, and into the
// same slot after another character (the worked example, every weapon used) has left it.
//
// Besides the sanitizers, it checks after every load: the roster and the current slot lie
// within the tables; either one character was added and is current, under a name that can name
// files in the data folder (by the harness's own rule), or the roster is as it was and the slot
// taken for the load is blank again; a character loaded into the used slot holds there exactly
// what it holds in the fresh one, every record row, identity text, flag, derived value and
// modifier alike (but a strike rank that a DEX or SIZ of 0 or below leaves as it was); and
// nothing was created outside the data folder.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "screens/character_files.h"
#include "support/slot_bytes.h"

namespace {

constexpr std::string_view SEPARATOR = "|pc|";
constexpr int ROSTER_CHOICES = 13;
const std::string STEM = "B              ";
const char* const EXTENSIONS[] = {".pc1", ".pc2", ".pc3", ".pc4"};
ScriptedHost host;
std::array<std::string, 3> golden;  // .pc2, .pc3, .pc4 of the worked example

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

void write_files(const std::vector<std::string_view>& parts) {
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        write_file("data/" + STEM + EXTENSIONS[i], std::string(parts[i]));
}

template <typename Row>
void put_rows(RtArray<Row>& table, const std::string& bytes, int16_t slot) {
    const int16_t rows = std::min<int16_t>(table.ubound(1), bytes.size() / sizeof(Row));
    for (int16_t r = 1; r <= rows; ++r)
        std::memcpy(&table(r, slot), bytes.data() + (r - 1) * sizeof(Row), sizeof(Row));
}

// The slots from `slot` on as growing the tables makes them: zero.
void make_fresh_from(int16_t slot) {
    const int16_t last = std::max<int16_t>(skills.ubound(2), slot);
    resize_slot_tables(static_cast<int16_t>(slot - 1));
    resize_slot_tables(last);
}

// The worked example, with every weapon handled and trained, in a slot outside the roster: a
// character removed, or one of a longer roster a batch replaced.
void leave_another_character_in(int16_t slot) {
    resize_slot_tables(std::max<int16_t>(skills.ubound(2), slot));
    put_rows(characteristics, golden[0], slot);
    put_rows(skills, golden[1], slot);
    put_rows(weapons, golden[2], slot);
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) {
        WeaponRow& weapon = weapons(r, slot);
        weapon.handled = 1;
        weapon.bonus_count = 2;
        weapon.experience_check = 1;
        weapon.value = static_cast<int16_t>(weapon.value + 25);
        weapon.current_hit_points = 1;
    }
    rt_str_assign(character_name(slot).text, "Arnvald");
    rt_str_assign(homeland_name(slot).text, "Esrolia");
    rt_str_assign(occupation_name(slot).text, "Noble");
    has_characteristics(slot) = 1;
    has_weapons(slot) = 1;
    owns_files(slot) = 1;
    compute_derived_attributes(slot);
    compute_category_modifiers(slot);
}

// Everything the slot holds, but a strike rank its DEX or SIZ of 0 or below leaves as the slot
// held it (and the base strike rank made from it): the program keeps an earlier rank then, in a
// used slot the earlier character's.
std::string loaded_bytes(int16_t slot) {
    int16_t* const ranks[] = {&dex_strike_rank(slot), &siz_strike_rank(slot),
                              &base_strike_rank(slot)};
    const bool dex_kept = characteristics(DEX, slot).value <= 0;
    const bool siz_kept = characteristics(SIZ, slot).value <= 0;
    const bool kept[] = {dex_kept, siz_kept, dex_kept || siz_kept};
    int16_t held[3];
    for (int i = 0; i < 3; ++i) {
        held[i] = *ranks[i];
        if (kept[i]) *ranks[i] = 0;
    }
    const std::string bytes = slot_bytes(slot);
    for (int i = 0; i < 3; ++i) *ranks[i] = held[i];
    return bytes;
}

// Loads "B" as the main menu does, after `before` characters.
void load(int16_t before) {
    roster_count = before;
    current_slot = before == 0 ? 1 : before;
    host.script({"B", "\r"});
    load_character("I", 0);
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
}

void check_roster(int16_t before) {
    check_roster_within_tables();
    const bool loaded = roster_count == before + 1;
    if (loaded) {
        check(current_slot == roster_count, "the loaded character is not current");
        check(can_name_a_data_file(rt_str_fixed_view(character_name(current_slot).text)),
              "a character was loaded under a name that names no file in the data folder");
    } else {
        check(roster_count == before && current_slot == before, "a failed load changed the roster");
        check(rt_str_fixed_view(character_name(before + 1).text) == "Click/Name     ",
              "a failed load left something in the slot it took");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_program_in_private_folder(host);
    golden = worked_example_records();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto before = static_cast<int16_t>(data[0] % ROSTER_CHOICES);
    write_files(split_files(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)));
    const auto slot = static_cast<int16_t>(before + 1);

    make_fresh_from(slot);
    load(before);
    check_roster(before);
    const bool loaded_fresh = roster_count > before;
    const std::string fresh = loaded_bytes(slot);

    leave_another_character_in(slot);
    load(before);
    check_roster(before);
    check((roster_count > before) == loaded_fresh,
          "a character loads into a fresh slot but not into a used one, or the other way round");
    // A slot the load gave back is outside the roster, where derived values are never read.
    if (loaded_fresh)
        check(loaded_bytes(slot) == fresh,
              "a character loaded into a used slot differs from the same one in a fresh slot");
    check_and_reset_working_folder("character_files_fuzz");
    return 0;
}

// Loading a character from arbitrary file contents, as the main menu's L key does it: the
// character is typed as "B", its four files hold whatever the fuzzer made, and the derived
// values and modifiers are computed from what was read, as the menu does next.
//
// Input: one byte choosing how many characters the roster holds before the load (0..12, so that
// the eleventh and later slots grow the tables), then the contents of the .pc1, .pc2, .pc3 and
// .pc4 in that order, separated by "|pc|". A file whose part is missing does not exist.
//
// Besides the sanitizers, it checks after every load: the roster and the current slot lie
// within the tables; either one character was added and is current, or the roster is as it was
// and the slot taken for the load is blank again; and nothing was created outside the data
// folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/state.h"
#include "screens/character_files.h"
#include "fuzz_support.h"

namespace {

constexpr std::string_view SEPARATOR = "|pc|";
constexpr int ROSTER_CHOICES = 13;
const std::string STEM = "B              ";
const char* const EXTENSIONS[] = {".pc1", ".pc2", ".pc3", ".pc4"};
ScriptedHost host;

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

void check_roster(int16_t before) {
    check_roster_within_tables();
    const bool loaded = roster_count == before + 1;
    if (loaded) {
        check(current_slot == roster_count, "the loaded character is not current");
        check(is_valid_file_stem(rt_str_fixed_view(character_name(current_slot).text)),
              "a character was loaded under a name that is no file stem");
    } else {
        check(roster_count == before && current_slot == before, "a failed load changed the roster");
        check(rt_str_fixed_view(character_name(before + 1).text) == "Click/Name     ",
              "a failed load left something in the slot it took");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_program_in_private_folder(host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto before = static_cast<int16_t>(data[0] % ROSTER_CHOICES);
    write_files(split_files(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)));
    roster_count = before;
    current_slot = before == 0 ? 1 : before;
    host.script({"B", "\r"});
    load_character("I", 0);
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
    check_roster(before);
    check_and_reset_working_folder("character_files_fuzz");
    return 0;
}

// Loading a batch from arbitrary batch file contents, as Ctrl+L does it, over a data folder that
// holds whole, partial, damaged and half-saved characters.
//
// Input: one byte choosing how many characters the roster holds before the load (0..10), one byte
// for each of the characters "A", "B" and "C" choosing what the data folder holds of it (see
// SetKind), then the batch file's bytes, and after "|pc|" the .pc1 of the characters whose kind
// asks for a made one. The batch file is cut to BATCH_BYTES: every entry past the tenth grows the
// tables by a slot, and the run must stay quick.
//
// Beside the data folder, in the program's folder and in the folder around it, lies an outsider:
// a character "A" under every stem a listed name such as "../A", "..\\A" or "../../A" becomes
// once padded to 15, its .pc1 and .pc2 marked "Outside". The program must never read it.
//
// Besides the sanitizers, it checks after every load: the roster and the current slot lie within
// the tables; the roster is the one from before, or holds only characters loaded under names that
// can name files in the data folder (by the harness's own rule), the last of them current; no
// slot holds anything of the outsider; nothing outside the data folder was created or changed;
// and nothing in the data folder changed, but for a half-saved character whose save was put in
// place.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/rt.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "screens/batch_files.h"

namespace {

constexpr std::string_view SEPARATOR = "|pc|";
constexpr size_t BATCH_BYTES = 200;
constexpr int ROSTER_CHOICES = 11;
const std::string BATCH_FILE = "batch.btc";
const char* const NAMES[] = {"A", "B", "C"};
const char* const RECORD_EXTENSIONS[] = {".pc2", ".pc3", ".pc4"};
// How a save marks its temporaries as a complete set.
const std::string MARKER = ".complete~";

enum class SetKind {
    absent,
    whole,
    pc1_only,
    made_pc1,        // the .pc1 from the input, the golden records
    half_renamed,    // a complete new set, its .pc2 and .pc3 already in place
    new_set_marked,  // the old set whole beside a complete new set not yet renamed
    new_set_unmarked,
    count
};

// What marks the outsider's identity texts and its characteristic rows.
const std::string OUTSIDE = "Outside";
const std::string OUTSIDER = "A";

ScriptedHost host;
std::array<std::string, 3> golden;  // .pc2, .pc3, .pc4 of the worked example

std::string stem(const std::string& name) { return name + std::string(15 - name.size(), ' '); }

std::string pc1_of(const std::string& name, const char* homeland) {
    return "2,0,0,\"" + stem(name) + "\",\"" + stem(homeland) + "\",\"Farmer         \",1,1\r\n";
}

// A newer set differs from the old one in every file, so that a mix of the two shows.
std::string newer(const std::string& bytes) {
    std::string changed = bytes;
    if (!changed.empty()) changed[changed.size() / 2] ^= 0x01;
    return changed;
}

// A made .pc1 never bears the outsider's mark: a homeland of "Outside" read from the data folder
// would pass for the outsider read from beside it.
std::string unmarked(std::string_view pc1) {
    std::string text(pc1);
    for (size_t at = 0; (at = text.find(OUTSIDE, at)) != std::string::npos;) text[at] = 'o';
    return text;
}

void write_set(const std::string& name, SetKind kind, std::string_view made_pc1) {
    const std::string path = "data/" + stem(name);
    const auto records = [&](const std::string& suffix, bool new_set) {
        for (int i = 0; i < 3; ++i)
            write_file(path + RECORD_EXTENSIONS[i] + suffix,
                       new_set ? newer(golden[i]) : golden[i]);
    };
    switch (kind) {
        case SetKind::whole: records("", false); [[fallthrough]];
        case SetKind::pc1_only: write_file(path + ".pc1", pc1_of(name, "Sartar")); break;
        case SetKind::made_pc1:
            records("", false);
            write_file(path + ".pc1", unmarked(made_pc1));
            break;
        case SetKind::half_renamed:
            records("", true);
            write_file(path + ".pc4", golden[2]);
            write_file(path + ".pc4~", newer(golden[2]));
            write_file(path + ".pc1", pc1_of(name, "Sartar"));
            write_file(path + ".pc1~", pc1_of(name, "Esrolia"));
            write_file(path + MARKER, "");
            break;
        case SetKind::new_set_marked:
        case SetKind::new_set_unmarked:
            records("", false);
            records("~", true);
            write_file(path + ".pc1", pc1_of(name, "Sartar"));
            write_file(path + ".pc1~", pc1_of(name, "Esrolia"));
            if (kind == SetKind::new_set_marked) write_file(path + MARKER, "");
            break;
        default: break;
    }
}

// The data folder once the marked set of `name` is put in place.
FolderContents finished(const FolderContents& before, const std::string& name) {
    const std::string path = "data/" + stem(name);
    FolderContents after = before;
    if (after.erase(path + MARKER) == 0) return before;
    for (const char* extension : {".pc1", ".pc2", ".pc3", ".pc4"}) {
        const auto temporary = after.find(path + extension + "~");
        if (temporary == after.end()) continue;
        after[path + extension] = temporary->second;
        after.erase(temporary);
    }
    return after;
}

FolderContents files_of(const FolderContents& all, const std::string& name) {
    FolderContents part;
    for (const auto& entry : all)
        if (entry.first.starts_with("data/" + stem(name))) part.insert(entry);
    return part;
}

// Each character's files are as they were, or its marked set was put in place; nothing else
// changed.
void check_data_folder(const FolderContents& before, const FolderContents& after) {
    FolderContents others_before = before, others_after = after;
    for (const char* name : NAMES) {
        const std::string prefix = "data/" + stem(name);
        const FolderContents now = files_of(after, name);
        check(now == files_of(before, name) || now == files_of(finished(before, name), name),
              "the load changed a character's files (beyond putting a marked set in place)");
        for (auto* others : {&others_before, &others_after})
            std::erase_if(*others,
                          [&](const auto& entry) { return entry.first.starts_with(prefix); });
    }
    check(others_before == others_after, "the load created or changed a file");
}

// The data folder's name starts each path: a listed name that climbs out of it with a prefix
// of 3 to 14 bytes ("../", "..\\", "./../", "../../", ...) and ends in the outsider's name reads
// the outsider's stem with 0 to 11 blanks, from the program's folder or the one around it.
FolderContents outsider_files() {
    std::string pc2 = golden[0];
    for (size_t row = 0; row < CHARACTERISTIC_COUNT; ++row)
        pc2.replace(row * sizeof(CharacteristicRow), OUTSIDE.size(), OUTSIDE);
    const std::string pc1 = "2,0,0,\"" + stem(OUTSIDER) + "\",\"" + stem(OUTSIDE) + "\",\"" +
                            stem(OUTSIDE) + "\",1,1\r\n";
    FolderContents files;
    for (const char* folder : {"", "../"})
        for (size_t blanks = 0; blanks + 3 + OUTSIDER.size() <= 15; ++blanks) {
            const std::string path = folder + OUTSIDER + std::string(blanks, ' ');
            files[path + ".pc1"] = pc1;
            files[path + ".pc2"] = pc2;
        }
    return files;
}

void check_nothing_of_the_outsider() {
    for (int16_t slot = 0; slot <= skills.ubound(2); ++slot) {
        bool outside = rt_str_fixed_view(homeland_name(slot).text) == stem(OUTSIDE);
        for (int16_t row = 1; row <= CHARACTERISTIC_COUNT; ++row)
            outside = outside || std::string_view(characteristics(row, slot).name,
                                                  OUTSIDE.size()) == OUTSIDE;
        check(!outside, "a character was read from outside the data folder");
    }
}

std::string old_name(int16_t slot) { return stem("Old " + std::to_string(slot)); }

void place_old_roster(int16_t before) {
    for (int16_t slot = 1; slot <= before; ++slot)
        rt_str_assign(character_name(slot).text, old_name(slot));
    roster_count = before;
    current_slot = before == 0 ? 1 : before;
}

// The roster from before the load, untouched, or only characters loaded from files.
void check_roster(int16_t before) {
    check_roster_within_tables();
    if (roster_count == 0) return check(current_slot <= 1, "an empty roster has a current slot");
    check(current_slot == roster_count, "the last character in the roster is not current");
    bool untouched = roster_count == before;
    for (int16_t slot = 1; slot <= roster_count && untouched; ++slot)
        untouched = rt_str_fixed_view(character_name(slot).text) == old_name(slot);
    if (untouched) return;
    for (int16_t slot = 1; slot <= roster_count; ++slot) {
        const std::string name(rt_str_fixed_view(character_name(slot).text));
        // The name is the one its .pc1 gives, which need not be the name listed.
        check(can_name_a_data_file(name),
              "a character was loaded under a name that names no file in the data folder");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_program_in_private_folder(host);
    golden = worked_example_records();
    keep_files_outside_data(outsider_files());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 4, size - 4);
    const size_t split = input.find(SEPARATOR);
    const std::string_view made_pc1 =
        split == std::string_view::npos ? "" : input.substr(split + SEPARATOR.size());
    const std::string_view batch = input.substr(0, std::min(split, BATCH_BYTES));
    reset_roster();
    const auto before = static_cast<int16_t>(data[0] % ROSTER_CHOICES);
    place_old_roster(before);
    for (int i = 0; i < 3; ++i)
        write_set(NAMES[i], static_cast<SetKind>(data[1 + i] % static_cast<int>(SetKind::count)),
                  made_pc1);
    write_file(BATCH_FILE, std::string(batch));
    const FolderContents folder_before = working_folder_contents();

    host.script({"b", "a", "t", "c", "h", "\r"});
    load_batch();

    check_nothing_of_the_outsider();
    check_roster(before);
    FolderContents folder_after = working_folder_contents();
    check(folder_after.erase(BATCH_FILE) == 1 && folder_before.at(BATCH_FILE) == std::string(batch),
          "the load changed the batch file");
    FolderContents data_before = folder_before;
    data_before.erase(BATCH_FILE);
    check_data_folder(data_before, folder_after);
    check_and_reset_working_folder("batch_load_fuzz");
    return 0;
}

// Loading a batch from arbitrary batch file contents, as Ctrl+L does it, over a data folder that
// holds whole, partial, damaged, copied and half-saved characters.
//
// Input: one byte choosing how many characters the roster holds before the load (0..10), one byte
// for each of the characters "A", "B" and "C" choosing what the data folder holds of it (see
// SetKind), then the batch file's bytes, and after "|pc|" the .pc1 of the characters whose kind
// asks for a made one (a made .pc1 naming another character makes its set a copy). The batch
// file is cut to BATCH_BYTES: every entry past the tenth grows the tables by a slot, and the run
// must stay quick.
//
// Beside the data folder, in the program's folder and in the folder around it, lies an outsider:
// a character "A" under every stem a listed name such as "../A", "..\\A" or "../../A" becomes
// once padded to 15, its .pc1 and .pc2 marked "Outside". The program must never read it.
//
// Besides the sanitizers, it checks after every load: the roster and the current slot lie within
// the tables; the roster is the one from before when the batch file lists nothing, and otherwise
// holds exactly the listed characters that have a character's files, in the order listed, the
// last of them current; each slot holds every stored field the harness reads from the files
// listed (read by its own rules, see stored_character.h); no slot holds anything of the outsider;
// nothing outside the data folder was created or changed; the batch file is as written; and
// nothing in the data folder changed, but for a half-saved character whose save was put in place.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "screens/batch_files.h"
#include "stored_character.h"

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
    copy,  // the records of its own stem, a .pc1 naming the next of the three
    count
};

// What marks the outsider's identity texts and its characteristic rows.
const std::string OUTSIDE = "Outside";
const std::string OUTSIDER = "A";

ScriptedHost host;
std::array<std::string, 3> golden;  // .pc2, .pc3, .pc4 of the worked example
StoredCharacter blank;              // a slot as start-up made it
// By slot, the character the harness last expected there: what blanking the slot keeps. The
// slots start-up makes outlive an input (see reset_roster), as a program's outlive a removal or
// a batch; one that start-up made and no load has used yet, or one grown past them, never held
// a character.
std::vector<StoredCharacter> last_held(INITIAL_SLOT_COUNT + 1);

std::string stem(const std::string& name) { return padded(name); }

std::string pc1_of(const std::string& name, const char* homeland) {
    return "2,0,0,\"" + stem(name) + "\",\"" + stem(homeland) + "\",\"Farmer         \",1,1\r\n";
}

// Each character's records differ from the others' in every file, so that a record read from
// another character's files shows. Only STR and the first skill and weapon move: the worked
// example's skills already stand where its DEX holds them, so the derived values a batch load
// computes change no stored field.
std::string records_of(size_t character, size_t file) {
    constexpr size_t FIRST_VALUE[] = {offsetof(CharacteristicRow, value), offsetof(SkillRow, value),
                                      offsetof(WeaponRow, value)};
    std::string bytes = golden[file];
    bytes[FIRST_VALUE[file]] = static_cast<char>(bytes[FIRST_VALUE[file]] + 1 + character);
    return bytes;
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

void write_set(size_t character, SetKind kind, std::string_view made_pc1) {
    const std::string name = NAMES[character];
    const std::string path = "data/" + stem(name);
    const auto records = [&](const std::string& suffix, bool new_set) {
        for (size_t i = 0; i < 3; ++i) {
            const std::string bytes = records_of(character, i);
            write_file(path + RECORD_EXTENSIONS[i] + suffix, new_set ? newer(bytes) : bytes);
        }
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
            write_file(path + ".pc4", records_of(character, 2));
            write_file(path + ".pc4~", newer(records_of(character, 2)));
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
        case SetKind::copy:
            records("", false);
            write_file(path + ".pc1", pc1_of(NAMES[(character + 1) % 3], "Sartar"));
            break;
        default: break;
    }
}

// The data folder once the marked set under `stem` is put in place.
FolderContents finished(const FolderContents& before, const std::string& stem) {
    const std::string path = "data/" + stem;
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
        check(now == files_of(before, name) ||
                  now == files_of(finished(before, stem(name)), name),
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

// The names the batch file lists, each cut or padded to 15: fields end at a comma or a line end
// (CR LF, LF or CR); a quoted field runs to its closing quote, and what follows it up to the end
// of the field is dropped; blanks before a field are skipped. The list ends where nothing but
// blanks and line ends is left.
std::vector<std::string> listed_names(std::string_view batch) {
    std::vector<std::string> names;
    const auto past_field_end = [&](size_t from) {
        const size_t end = batch.find_first_of(",\r\n", from);
        if (end == std::string_view::npos) return batch.size();
        return batch.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
    };
    size_t at = 0;
    while (batch.find_first_not_of(" \r\n", at) != std::string_view::npos) {
        const size_t start = batch.find_first_not_of(' ', at);
        if (batch[start] == '"') {
            const size_t close = std::min(batch.find('"', start + 1), batch.size());
            names.push_back(padded(batch.substr(start + 1, close - start - 1)));
            at = past_field_end(std::min(close + 1, batch.size()));
        } else {
            const size_t end = std::min(batch.find_first_of(",\r\n", start), batch.size());
            names.push_back(padded(batch.substr(start, end - start)));
            at = past_field_end(start);
        }
    }
    return names;
}

// The files under `stem` the load reads: those of a marked set once it is put in place.
CharacterFiles files_under(const FolderContents& data, const std::string& stem) {
    const std::string path = "data/" + stem;
    const bool marked = data.contains(path + MARKER);
    CharacterFiles files;
    for (const char* extension : {".pc1", ".pc2", ".pc3", ".pc4"}) {
        auto file = marked ? data.find(path + extension + "~") : data.end();
        if (file == data.end()) file = data.find(path + extension);
        if (file != data.end()) files[extension] = file->second;
    }
    return files;
}

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " \"" + printable(name) + "\"";
    return text;
}

// What blanking a slot keeps of its last occupant, as the harness knows it.
StoredCharacter blank_in(size_t slot) {
    return blanked(blank, slot < last_held.size() ? last_held[slot] : StoredCharacter{});
}

// What the batch should load, by slot: each listed character whose files hold one, in the order
// listed, with the step that names it.
std::vector<std::pair<std::string, StoredCharacter>> expected_roster(
    const std::vector<std::string>& names, const FolderContents& data) {
    std::vector<std::pair<std::string, StoredCharacter>> expected;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::optional<StoredCharacter> character =
            loaded_from(names[i], files_under(data, names[i]), blank_in(expected.size() + 1));
        if (!character) continue;
        expected.emplace_back("batch load, listed name " + std::to_string(i + 1) + " \"" +
                                  printable(names[i]) + "\" (named \"" +
                                  printable(character->name) + "\")",
                              *character);
    }
    return expected;
}

// The roster from before when the batch lists nothing; otherwise exactly the listed characters
// whose files hold one, in the order listed, each slot holding what its files store, the last
// current. Each loaded slot is then what the next blanking there keeps.
void check_roster(int16_t before, const std::vector<std::string>& names,
                  const FolderContents& data) {
    check_roster_within_tables();
    if (names.empty()) {
        check(roster_count == before && current_slot == (before == 0 ? 1 : before),
              "a batch that lists nobody changed the roster");
        for (int16_t slot = 1; slot <= before; ++slot)
            check(rt_str_fixed_view(character_name(slot).text) == old_name(slot),
                  "a batch that lists nobody changed a roster character");
        return;
    }
    const auto expected = expected_roster(names, data);
    const auto count = static_cast<int16_t>(expected.size());
    if (roster_count != count || current_slot != count) {
        std::string loaded;
        for (const auto& [step, character] : expected) loaded += " [" + step + "]";
        std::fprintf(stderr, "batch load: listed%s; to load%s; roster_count %d, current_slot %d\n",
                     listed(names).c_str(), loaded.c_str(), roster_count, current_slot);
        check(false, "the batch load did not load exactly the listed characters that have files");
    }
    for (int16_t slot = 1; slot <= count; ++slot) {
        check_slot_holds(slot, expected[slot - 1].second, expected[slot - 1].first);
        if (static_cast<size_t>(slot) < last_held.size())
            last_held[slot] = expected[slot - 1].second;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_program_in_private_folder(host);
    golden = worked_example_records();
    keep_files_outside_data(outsider_files());
    blank = slot_contents(1);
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
    for (size_t i = 0; i < 3; ++i)
        write_set(i, static_cast<SetKind>(data[1 + i] % static_cast<int>(SetKind::count)),
                  made_pc1);
    write_file(BATCH_FILE, std::string(batch));
    FolderContents data_before = working_folder_contents();
    data_before.erase(BATCH_FILE);

    host.script({"b", "a", "t", "c", "h", "\r"});
    load_batch();

    check_nothing_of_the_outsider();
    check_roster(before, listed_names(batch), data_before);
    FolderContents folder_after = working_folder_contents();
    const auto batch_after = folder_after.find(BATCH_FILE);
    check(batch_after != folder_after.end() && batch_after->second == batch,
          "the load changed the batch file");
    folder_after.erase(batch_after);
    check_data_folder(data_before, folder_after);
    check_and_reset_working_folder("batch_load_fuzz");
    return 0;
}

#include "screens/character_files.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "console/rt.h"
#include "core/roster.h"
#include "core/screen_toolkit.h"
#include "core/state.h"

namespace {

constexpr int32_t PC1_FILE = 1;
constexpr int32_t PC2_FILE = 2;
constexpr int32_t PC3_FILE = 3;
constexpr int32_t PC4_FILE = 4;
constexpr int64_t FULL_PC4_BYTES = static_cast<int64_t>(WEAPON_COUNT) * sizeof(WeaponRow);

void print_at(int16_t row, int16_t column, std::string_view text) {
    rt_locate(row, column);
    print_fitted(text, EndLine::yes);
}

std::string current_name() { return rt_str_fixed_view(character_name(current_slot).text); }

// ---- the set on disk ----
//
// A save writes every file of the set beside the old one first ("<file>~"), then a marker that
// says the new set is complete, then renames the files into place, the .pc1 last, and removes
// the marker. Whenever a save stops, the disk holds the old set whole, or the new set whole in
// files and complete temporaries, which the next load or save of the character puts in place.
// The same holds across a power cut: the temporaries and the marker are flushed to the disk
// before the first rename, and the folder after the last, before " saved." is shown.

// The file a temporary will replace is open beside it while the temporary is written.
constexpr int32_t REPLACED_FILE = 6;
// In the order the temporaries are renamed into place.
constexpr std::string_view SET_EXTENSIONS[] = {".pc2", ".pc3", ".pc4", ".pc1"};

std::string temporary_of(const std::string& path) { return rt_str_concat(path, "~"); }

std::string marker_path(const std::string& name) { return character_file_path(name, ".complete~"); }

// The save creates its temporaries and marker as new files; a link, pipe or folder found at
// such a name was put there by something else and is no part of any set.
bool is_own_file(const std::string& path) { return rt_plain_file_exists(path) != 0; }

bool is_marked_complete(const std::string& name) { return is_own_file(marker_path(name)); }

bool is_there(const std::string& path) {
    return rt_file_exists(path) != 0 || rt_folder_exists(path) != 0;
}

// A save must finish an interrupted save before it writes, and a refusal stops it with the error
// dialog. A load only reads: in a folder that refuses the renames (a copied one, a read-only
// medium) it leaves the set where it stands, and reads it from there.
enum class Finisher { save, load };

// Puts the complete temporaries of an interrupted save into place.
bool finish_interrupted_save(const std::string& name, Finisher finisher) {
    if (!is_marked_complete(name)) return true;
    const bool quiet = finisher == Finisher::load;
    for (const std::string_view extension : SET_EXTENSIONS) {
        const std::string path = character_file_path(name, extension);
        const std::string temporary = temporary_of(path);
        if (!is_own_file(temporary)) continue;
        if ((quiet ? rt_try_rename_file(temporary, path) : rt_rename_file(temporary, path)) == 0)
            return false;
    }
    const std::string marker = marker_path(name);
    return (quiet ? rt_try_kill_file(marker) : rt_kill_file(marker)) != 0;
}

// Temporaries without the marker are an incomplete set: they never replace anything.
bool remove_temporaries(const std::string& name) {
    bool removed = true;
    for (const std::string_view extension : SET_EXTENSIONS) {
        const std::string temporary = temporary_of(character_file_path(name, extension));
        if (rt_file_exists(temporary) != 0) removed = rt_kill_file(temporary) != 0 && removed;
    }
    return removed;
}

// Where a file of the set is read from: a complete temporary that could not be put in place
// yet is the newer file.
std::string stored_path(const std::string& name, std::string_view extension) {
    const std::string path = character_file_path(name, extension);
    const bool pending = is_marked_complete(name) && is_own_file(temporary_of(path));
    return pending ? temporary_of(path) : path;
}

// ---- saving ----

std::string quoted(std::string_view text) { return rt_str_concat(rt_str_concat("\"", text), "\""); }

std::string pc1_line() {
    const auto number = [](int64_t value) { return rt_ltrim(rt_str_of_integer(value)); };
    std::string line = number(version_major) + "," + number(version_minor) + "," +
                       number(version_patch) + ",";
    line += quoted(current_name()) + ",";
    line += quoted(rt_str_fixed_view(homeland_name(current_slot).text)) + ",";
    line += quoted(rt_str_fixed_view(occupation_name(current_slot).text)) + ",";
    line += number(has_characteristics(current_slot)) + "," + number(has_weapons(current_slot));
    return line;
}

enum class Replaced { none, open, refused };

// Opens the file a temporary will replace for writing, so that a file the save may not change
// (read-only, or a folder) stops the save before anything is replaced.
Replaced open_replaced_file(const std::string& path, int32_t record_length) {
    if (!is_there(path)) return Replaced::none;
    return rt_open_file(REPLACED_FILE, path, FileMode::records, record_length) != 0
               ? Replaced::open
               : Replaced::refused;
}

bool write_pc1(const std::string& path) {
    const Replaced replaced = open_replaced_file(path, 1);
    rt_close_file(REPLACED_FILE);
    if (replaced == Replaced::refused) return false;
    if (rt_create_file(PC1_FILE, temporary_of(path), FileMode::output) == 0) return false;
    const bool written = rt_file_print(PC1_FILE, pc1_line()) != 0 && rt_flush_file(PC1_FILE) != 0;
    rt_close_file(PC1_FILE);
    return written;
}

// Bytes another writer left past the last record stay, as when records are overwritten in place.
bool carry_tail(int32_t number, int16_t rows, int32_t record_length) {
    const int64_t size = rt_lof(REPLACED_FILE);
    std::vector<char> bytes(static_cast<size_t>(record_length));
    bool copied = true;
    for (int64_t at = int64_t{rows} * record_length; at < size && copied; at += record_length) {
        const auto record = static_cast<int32_t>(at / record_length + 1);
        const auto length = static_cast<size_t>(std::min<int64_t>(record_length, size - at));
        const ByteElement part{bytes.data(), length};
        copied = rt_get_record(REPLACED_FILE, record, part) != 0 &&
                 rt_put_record(number, record, part) != 0;
    }
    return copied;
}

template <typename Row>
bool put_records(int32_t number, const std::string& path, RtArray<Row>& table, int16_t rows) {
    const Replaced replaced = open_replaced_file(path, sizeof(Row));
    bool written = replaced != Replaced::refused &&
                   rt_create_file(number, temporary_of(path), FileMode::records, sizeof(Row)) != 0;
    for (int16_t r = 1; r <= rows && written; ++r)
        written = rt_put_record(number, r, rt_byte_element(table(r, current_slot))) != 0;
    if (written && replaced == Replaced::open) written = carry_tail(number, rows, sizeof(Row));
    written = written && rt_flush_file(number) != 0;
    rt_close_file(number);
    rt_close_file(REPLACED_FILE);
    return written;
}

// The marker, and the names of the temporaries beside it, are on the disk before anything is
// renamed: after a power cut a half-renamed set is always found complete.
bool mark_complete(const std::string& name) {
    const std::string marker = marker_path(name);
    if (rt_create_file(PC1_FILE, marker, FileMode::output) == 0) return false;
    const bool flushed = rt_flush_file(PC1_FILE) != 0;
    rt_close_file(PC1_FILE);
    return flushed && rt_flush_folder_of(marker) != 0;
}

bool write_temporaries(const std::string& name) {
    if (!write_pc1(character_file_path(name, ".pc1"))) return false;
    print_fitted(".", EndLine::no);
    if (!put_records(PC2_FILE, character_file_path(name, ".pc2"), characteristics,
                     CHARACTERISTIC_COUNT))
        return false;
    print_fitted(".", EndLine::no);
    if (!put_records(PC3_FILE, character_file_path(name, ".pc3"), skills, SKILL_COUNT))
        return false;
    print_fitted(".", EndLine::no);
    return put_records(PC4_FILE, character_file_path(name, ".pc4"), weapons, WEAPON_COUNT) &&
           mark_complete(name);
}

// A save that stops before any file was replaced removes its temporaries once no marker calls
// them complete; a marker that cannot be removed leaves a complete set for the next load or
// save to put in place.
void drop_unmarked_temporaries(const std::string& name) {
    if (!is_marked_complete(name) || rt_kill_file(marker_path(name)) != 0) remove_temporaries(name);
}

// How far a save got. Once its first file is replaced, the set is the new one, whole in place
// or left complete beside the old files for the next load or save to finish, even when the
// save cannot say it is safe on the disk.
enum class SetWritten { old_set_kept, new_set_unconfirmed, saved };

// A rename that fails before any file was replaced leaves the old set as it was; after that,
// the marker and the remaining temporaries stay for the next load or save to finish.
SetWritten put_set_in_place(const std::string& name) {
    bool first = true;
    for (const std::string_view extension : SET_EXTENSIONS) {
        const std::string path = character_file_path(name, extension);
        if (rt_rename_file(temporary_of(path), path) == 0) {
            if (!first) return SetWritten::new_set_unconfirmed;
            drop_unmarked_temporaries(name);
            return SetWritten::old_set_kept;
        }
        first = false;
    }
    if (rt_flush_folder_of(marker_path(name)) == 0) return SetWritten::new_set_unconfirmed;
    rt_kill_file(marker_path(name));  // a marker left behind is removed by the next load or save
    return SetWritten::saved;
}

SetWritten write_character_files(const std::string& name) {
    if (!is_valid_file_stem(name) || !finish_interrupted_save(name, Finisher::save) ||
        !remove_temporaries(name))
        return SetWritten::old_set_kept;
    if (!write_temporaries(name)) {
        drop_unmarked_temporaries(name);
        return SetWritten::old_set_kept;
    }
    return put_set_in_place(name);
}

bool is_saved(const std::string& name) {
    return is_valid_file_stem(name) && (rt_file_exists(character_file_path(name, ".pc1")) != 0 ||
                                        is_marked_complete(name));  // half renamed
}

// Files the character did not come from, nor was saved to under its name, are another
// character's: they are replaced only when the player says so.
bool replacing_agreed() {
    const std::string name = current_name();
    if (owns_files(current_slot) == 1 || !is_saved(name)) return true;
    print_fitted(rt_str_concat(rt_rtrim(name), " is already saved."), EndLine::yes);
    return rt_str_equal(ask_yes_no("Replace it? (Y/N)"), "Y") != 0;
}

void show_save_screen() {
    show_dialog_screen();
    rt_locate(1, 16);
    rt_color(palette[14]);
    print_fitted("SAVE PC", EndLine::yes);
    rt_color(palette[15]);
}

void show_save_name_question() {
    show_save_screen();
    print_at(3, 8, "Input name of character");
}

bool name_and_replacing_agreed() {
    if (is_placeholder_name(current_name())) {
        show_save_name_question();
        give_name(ask_name_not_in_roster(show_save_name_question, 5, 10));
    }
    return replacing_agreed();
}

// A save that does not happen leaves the character as it was: an unnamed one stays unnamed, so
// that a later save asks again.
bool save_agreed() {
    const IdentityText name_before = character_name(current_slot);
    const int16_t owned_before = owns_files(current_slot);
    if (name_and_replacing_agreed()) return true;
    character_name(current_slot) = name_before;
    owns_files(current_slot) = owned_before;
    print_at(10, 10, "Not saved.");
    rt_sleep(3);
    return false;
}

// The files hold the current character now: a roster character loaded from them earlier holds
// what they held no more, and must ask before it replaces them.
void become_only_owner() {
    const std::string name = current_name();
    for (int32_t slot = 1; slot <= roster_count; ++slot) {
        const auto other = static_cast<int16_t>(slot);
        if (other != current_slot && rt_str_equal(rt_str_fixed_view(character_name(other).text), name))
            owns_files(other) = 0;
    }
    owns_files(current_slot) = 1;
}

void show_save_failed() {
    print_at(10, 10, "Save failed.");
    print_at(11, 5, "Check the data folder and name.");
    rt_sleep(3);
}

// ---- loading ----

struct Pc1Fields {
    std::string character_name, homeland_name, occupation_name;
    int16_t has_characteristics = 0, has_weapons = 0;
};

// Splits a .pc1 line into its eight fields: three numbers, three quoted texts, two numbers.
// Anything else is no character file at all.
std::optional<Pc1Fields> parse_pc1(std::string_view line) {
    size_t at = 0;
    const auto skip_blanks = [&] {
        while (at < line.size() && line[at] == ' ') ++at;
    };
    const auto separator = [&](bool last) {
        skip_blanks();
        if (last) return at == line.size();
        if (at >= line.size() || line[at] != ',') return false;
        ++at;
        return true;
    };
    const auto number = [&](int16_t& value, bool last) {
        skip_blanks();
        const size_t start = at;
        if (at < line.size() && line[at] == '-') ++at;
        const size_t digits = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
        if (at == digits || at - digits > 5) return false;
        const long long parsed = std::stoll(std::string(line.substr(start, at - start)));
        if (parsed < INT16_MIN || parsed > INT16_MAX) return false;
        value = static_cast<int16_t>(parsed);
        return separator(last);
    };
    const auto text = [&](std::string& value) {
        skip_blanks();
        if (at >= line.size() || line[at] != '"') return false;
        const size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) return false;
        value = std::string(line.substr(at + 1, close - at - 1));
        at = close + 1;
        return separator(false);
    };
    Pc1Fields fields;
    int16_t version = 0;
    const bool ok = number(version, false) && number(version, false) && number(version, false) &&
                    text(fields.character_name) && text(fields.homeland_name) &&
                    text(fields.occupation_name) && number(fields.has_characteristics, false) &&
                    number(fields.has_weapons, true);
    if (!ok) return std::nullopt;
    return fields;
}

std::optional<Pc1Fields> read_pc1(const std::string& name) {
    if (!is_valid_file_stem(name)) return std::nullopt;
    finish_interrupted_save(name, Finisher::load);
    const std::string path = stored_path(name, ".pc1");
    if (!rt_file_exists(path)) return std::nullopt;
    if (rt_open_file(PC1_FILE, path, FileMode::input) == 0) return std::nullopt;
    std::string line;
    if (!rt_eof(PC1_FILE)) rt_line_input(PC1_FILE, line);
    rt_close_file(PC1_FILE);
    std::optional<Pc1Fields> fields = parse_pc1(line);
    if (fields) {
        IdentityText stored{};
        rt_str_assign(stored.text, fields->character_name);
        if (!is_valid_file_stem(rt_str_fixed_view(stored.text))) return std::nullopt;
    }
    return fields;
}

template <typename Row>
bool inside(const RtArray<Row>& table, int16_t row) {
    return row >= table.lbound(1) && row <= table.ubound(1);
}

// A row that names a row outside the tables (only an edited or damaged file holds one) would
// raise an error wherever it is used, on every pass of a screen that shows it.
bool points_inside_tables(const CharacteristicRow&) { return true; }
bool points_inside_tables(const SkillRow& row) { return inside(skills, row.id); }
bool points_inside_tables(const WeaponRow& row) {
    return inside(weapons, row.id) && inside(skills, row.skill_id);
}

// Loading only reads, so read-only files load. A missing file reads as zero bytes, like the part
// of a file too short for its records; a row pointing outside the tables keeps what the blank
// slot holds there.
template <typename Row>
void get_records(int32_t number, const std::string& path, RtArray<Row>& table, int16_t rows) {
    const bool present = rt_file_exists(path) != 0;
    if (present && rt_open_file(number, path, FileMode::records_read, sizeof(Row)) == 0) return;
    for (int16_t r = 1; r <= rows; ++r) {
        Row row{};
        if (present) rt_get_record(number, r, rt_byte_element(row));
        if (points_inside_tables(row)) table(r, current_slot) = row;
    }
    rt_close_file(number);
}

// Weapon rows come from the .pc4 when the set-up has run, and also when a full .pc4 stands
// beside a character saved before it: the gifts of the earlier steps live only there.
void read_weapons(const std::string& name, int16_t saved_has_weapons) {
    const std::string path = stored_path(name, ".pc4");
    if (saved_has_weapons != 1) {
        if (!rt_file_exists(path)) return;
        if (rt_open_file(PC4_FILE, path, FileMode::records_read, sizeof(WeaponRow)) == 0) return;
        const bool full = rt_lof(PC4_FILE) >= FULL_PC4_BYTES;
        rt_close_file(PC4_FILE);
        if (!full) return;
    }
    get_records(PC4_FILE, path, weapons, WEAPON_COUNT);
}

// Every file comes from the stem the player named, whatever name its .pc1 holds: a set copied
// or renamed by hand loads as it was saved, never mixed with the records of the character it
// names. Such a copy does not own the files of the name it bears, so it asks before it saves
// over them.
void read_character(const std::string& stem, const Pc1Fields& fields) {
    rt_str_assign(character_name(current_slot).text, fields.character_name);
    owns_files(current_slot) = rt_str_equal(current_name(), stem) != 0 ? 1 : 0;
    rt_str_assign(homeland_name(current_slot).text, fields.homeland_name);
    rt_str_assign(occupation_name(current_slot).text, fields.occupation_name);
    has_characteristics(current_slot) = fields.has_characteristics;
    has_weapons(current_slot) = fields.has_weapons;
    get_records(PC2_FILE, stored_path(stem, ".pc2"), characteristics, CHARACTERISTIC_COUNT);
    get_records(PC3_FILE, stored_path(stem, ".pc3"), skills, SKILL_COUNT);
    if (skills(114, current_slot).id == 0) skills(114, current_slot).id = 114;
    if (skills(115, current_slot).id == 0) skills(115, current_slot).id = 115;
    read_weapons(stem, fields.has_weapons);
}

void report_missing_character() {
    print_at(12, 8, "Character not present.");
    print_at(13, 5, "Check spelling and try again.");
    rt_sleep(3);
    // The slot is left blank, so nothing typed or half-read stays behind in it.
    give_back_current_slot();
}

}  // namespace

bool is_placeholder_name(std::string_view name) {
    return rt_str_equal(name, "Click/Name     ") != 0;
}

bool is_valid_file_stem(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || c == '/' || c == '\\' || c == '"') return false;
    }
    return true;
}

std::string character_file_path(std::string_view name, std::string_view extension) {
    return rt_str_concat(rt_str_concat("data\\", name), extension);
}

std::string input_character_name(int16_t row, int16_t column) {
    rt_locate(row, column);
    print_fitted("->", EndLine::no);
    char name[IDENTITY_LENGTH] = {};
    input_line(name, InputRule::file_stem);
    return rt_str_fixed_view(name);
}

std::string ask_name_not_in_roster(const std::function<void()>& show_question, int16_t row,
                                   int16_t column) {
    std::string name = input_character_name(row, column);
    if (!is_name_in_roster(name)) return name;
    while (is_name_in_roster(name)) {
        show_question();
        rt_locate(row + 1, 1);
        print_fitted(rt_str_concat(rt_rtrim(name), " is in the roster."), EndLine::yes);
        print_fitted("Choose another name.", EndLine::yes);
        name = input_character_name(row, column);
    }
    // What comes next on this screen (the Replace question) is printed where the refusal stands:
    // the screen goes back to the question answered with the name, as if it had been the first.
    show_question();
    rt_locate(row, column);
    print_fitted(rt_str_concat("->", rt_rtrim(name)), EndLine::yes);
    return name;
}

void give_name(std::string_view name) {
    if (rt_str_not_equal(name, current_name()) != 0) owns_files(current_slot) = 0;
    rt_str_assign(character_name(current_slot).text, name);
}

bool is_name_in_roster(std::string_view name) {
    if (is_placeholder_name(name)) return false;
    for (int32_t slot = 1; slot <= roster_count; ++slot) {
        const std::string borne = rt_str_fixed_view(character_name(static_cast<int16_t>(slot)).text);
        if (slot != current_slot && rt_str_equal(borne, name) != 0) return true;
    }
    return false;
}

bool save_character() {
    show_save_screen();
    if (!save_agreed()) return false;
    print_fitted("Saving ", EndLine::no);
    const std::string name = current_name();
    const SetWritten written = write_character_files(name);
    // A failed save that replaced a file has still put this character's set in the files' place.
    if (written != SetWritten::old_set_kept) become_only_owner();
    if (written != SetWritten::saved) {
        show_save_failed();
        return false;
    }
    print_at(10, 10, rt_str_concat(character_file_path(name, ".pc4"), " saved."));
    return true;
}

void load_character(std::string_view mode, int16_t slot) {
    if (rt_str_equal(mode, LOAD_BY_TYPED_NAME)) {
        if (!take_next_roster_slot()) return;
        count_current_slot();
        show_dialog_screen();
        rt_locate(1, 13);
        rt_color(palette[14]);
        print_fitted("LOAD CHARACTER", EndLine::yes);
        rt_color(palette[15]);
        print_at(4, 1, "Input name of character");
        rt_str_assign(character_name(current_slot).text, input_character_name(6, 10));
    } else {
        current_slot = slot;
    }
    const std::string stem = current_name();
    const std::optional<Pc1Fields> fields = read_pc1(stem);
    if (!fields) {
        report_missing_character();
        return;
    }
    read_character(stem, *fields);
}

// Saving characters (S and the batch save) and loading them back, with names that clash, the
// Replace and removal questions answered either way, keys typed ahead or held, and the disk
// refusing one change or every change from some point on.
//
// The input, read with libFuzzer's data provider: the characters already saved by somebody else
// (any version in the .pc1), the roster (names from a small pool, so that they clash, or copies
// loaded from those files, several of one name among them, each owning them), any stored field of
// any of them changed (the homeland, the occupation, the flags, and every field of every record:
// names, experience checks, bonus counts, handled flags, category modifiers...), then a few steps:
// S on a character, the batch save, a rename, a removal, L by name (a name the roster may already
// hold), the batch load, a characteristic typed over on the sheet, the skill editor (opened by a
// click on the sheet: boxes ticked, names and percentages typed) or the weapon editor (opened by W:
// boxes, names and hit points) used, or any field changed. Each step types keys from the input
// (names of the pool, Y, N, Enter, a held Y, any byte) as the program asks; a name, Y or Enter may
// be typed ahead of the screen that reads it (also while a message such as "Not saved." is shown),
// and a Q ahead of an S. A held Y repeats ahead of the next screen or on it, with Shift, Ctrl or
// Alt tapped under it, and may meet the removal question. Keys the step leaves, and those typed
// ahead past it, then reach the main menu as commands. A save may run with the disk refusing the
// n-th change at one kind of path (a temporary, a record of it, the marker, a rename, a folder's
// flush, the batch file), so a refusal reaches every change a save or batch save makes, and its
// error dialog is answered Yes or No (which ends the program, and the run's steps).
//
// A model follows the steps: what each roster character holds (as the harness made it, then
// changed by the steps as they ask: a save writes it as it was before the save), which contents
// each character's set may hold (the old ones, or those of any save tried since; exactly the
// saved ones once " saved." was shown or the batch file lists the character), which roster
// character owns each set (the one that wrote it last: loaded from it or saved to it under its
// present name; another's save to those files or a rename ends that), and which keys were fresh
// presses typed while a question was shown. It checks:
// - every load gives contents the model allows: a whole old or a whole new set, never a mix, and
//   always the contents of the last save that said " saved.";
// - a set of files that existed is replaced only by its owner, or after a fresh Y typed while
//   its Replace question was shown (or when a save stopped part way is put in place);
// - a save leaves every set byte for byte as it was, or its saver's new set whole, the character
//   as it stood before the save (one that failed before replacing a file the old set, one that
//   failed after the new one), and shows "Save failed." only where the disk refused one of its
//   changes, never beside " saved.";
// - after every step each roster character holds what the model says: a save changes nothing of
//   it but the name it gives a character that had none;
// - a character is removed only after a fresh Y typed while its removal question was shown, the
//   roster after it is the one before without that character, in order, and the program ends
//   only by a Q typed at the main menu (or typed ahead of it with no error dialog between) or by
//   No at an error dialog;
// - a program ended by No during a save has changed no set but the stopped character's (and in
//   a batch, those saved before it), and leaves the batch file as it was with no list beside it
//   (but one an earlier batch could not remove, untouched);
// - a save or a name never makes two roster characters share a name;
// - a batch file lists only characters whose files are there and hold them, a batch save that
//   ran to its end says how many it saved, one that saved nobody leaves the batch file byte for
//   byte as it was (or none where there was none), and a batch save leaves no list beside the
//   batch file unless the disk refused a change;
// - an editor changes what its clicks and entries ask for and nothing else, and a click made
//   before the sheet was shown after a command opens nothing;
// - the roster stays within the tables, and nothing leaves the program's folder.
// Contents are compared whole, every stored byte; a failing check names the step, the slot, and
// the file, record, byte and field where the bytes first differ.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/roster.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "stored_character.h"
#include "screens/batch_files.h"
#include "screens/character_edit.h"
#include "screens/character_files.h"
#include "screens/main_menu.h"
#include "screens/menu_commands.h"
#include "support/screen_cells.h"

namespace {

constexpr int16_t ROSTER_MOST = 4;
constexpr int16_t SLOTS = 10;  // the slots start-up makes; no step here grows the tables
constexpr int STEPS_MOST = 6;
constexpr int KEY_TOKENS_MOST = 5;
constexpr int REPEATS_MOST = 3;
// Names that clash. Their letters run no main-menu command but R (a name typed where the
// program does not read it reaches the main menu), and y answers a question.
const std::string POOL[] = {"Ary", "Bri", "Fey", ""};
const std::string PLACEHOLDER = "Click/Name     ";
const std::string BATCH = "party.btc";
const char* const EXTENSIONS[] = {".pc1", ".pc2", ".pc3", ".pc4"};

ScriptedHost host;
// With VELLICOR_FUZZ_TRACE set, each step is told on stderr: how a failing input got there.
const bool tracing = std::getenv("VELLICOR_FUZZ_TRACE") != nullptr;

// The step under way, for a failing message: "step 2 of 4: S on slot 3" or "the roster's set-up".
std::string step_told;

// Stops the run, naming the step, when `holds` is false; `what` says which file, field and slot.
void expect(bool holds, const std::string& what) {
    check(holds, (step_told + ": " + what).c_str());
}

std::string stem(const std::string& name) { return name + std::string(15 - name.size(), ' '); }
std::string name_of(int16_t slot) {
    return std::string(rt_str_fixed_view(character_name(slot).text));
}
std::string data_path(const std::string& name, const char* extension) {
    return "data/" + name + extension;
}

// ---- what a set of files holds ----

// Every stored field of the three records, as the harness knows their layout: where a field
// lies (to vary it and to name it in a failing message), and the rows an index field may name
// (a row that names none loads as a blank character's, which is the loader's business).
struct Field {
    const char* name;
    size_t offset, size;
    int16_t names_rows_up_to = 0;  // 0: any bytes
};

#define FIELD(Row, member) Field{#member, offsetof(Row, member), sizeof(Row::member)}
#define INDEX(Row, member, rows) Field{#member, offsetof(Row, member), sizeof(Row::member), rows}

struct RecordKind {
    const char* extension;
    size_t size;
    int16_t rows;
    std::vector<Field> fields;
    char* (*row)(int16_t row, int16_t slot);
};

const RecordKind RECORD_KINDS[] = {
    {".pc2", sizeof(CharacteristicRow), CHARACTERISTIC_COUNT,
     {FIELD(CharacteristicRow, name), FIELD(CharacteristicRow, abbreviation),
      FIELD(CharacteristicRow, roll), FIELD(CharacteristicRow, value),
      FIELD(CharacteristicRow, maximum), FIELD(CharacteristicRow, reserved)},
     [](int16_t r, int16_t s) { return reinterpret_cast<char*>(&characteristics(r, s)); }},
    {".pc3", sizeof(SkillRow), SKILL_COUNT,
     {INDEX(SkillRow, id, SKILL_COUNT), FIELD(SkillRow, name), FIELD(SkillRow, category),
      FIELD(SkillRow, value), FIELD(SkillRow, base), FIELD(SkillRow, category_modifier),
      FIELD(SkillRow, bonus_count), FIELD(SkillRow, experience_check)},
     [](int16_t r, int16_t s) { return reinterpret_cast<char*>(&skills(r, s)); }},
    {".pc4", sizeof(WeaponRow), WEAPON_COUNT,
     {INDEX(WeaponRow, id, WEAPON_COUNT), FIELD(WeaponRow, weapon_class), FIELD(WeaponRow, name),
      FIELD(WeaponRow, base), FIELD(WeaponRow, category_modifier), FIELD(WeaponRow, min_str),
      FIELD(WeaponRow, min_dex), FIELD(WeaponRow, damage), FIELD(WeaponRow, strike_rank),
      FIELD(WeaponRow, enc), FIELD(WeaponRow, max_hit_points),
      FIELD(WeaponRow, current_hit_points), INDEX(WeaponRow, skill_id, SKILL_COUNT),
      FIELD(WeaponRow, bonus_count), FIELD(WeaponRow, handled),
      FIELD(WeaponRow, experience_check), FIELD(WeaponRow, value)},
     [](int16_t r, int16_t s) { return reinterpret_cast<char*>(&weapons(r, s)); }},
};

#undef FIELD
#undef INDEX

// The .pc1's fields as the slot holds them, in the order they lead a slot's contents.
const Field PC1_FIELDS[] = {{"name", 0, IDENTITY_LENGTH},
                            {"homeland", IDENTITY_LENGTH, IDENTITY_LENGTH},
                            {"occupation", 2 * IDENTITY_LENGTH, IDENTITY_LENGTH},
                            {"has_characteristics", 3 * IDENTITY_LENGTH, 2},
                            {"has_weapons", 3 * IDENTITY_LENGTH + 2, 2}};
constexpr size_t PC1_FIELDS_SIZE = 3 * IDENTITY_LENGTH + 4;

std::string hex_byte(const std::string& bytes, size_t at) {
    if (at >= bytes.size()) return "none";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned char>(bytes[at]));
    return text;
}

size_t first_difference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

// "record 4 byte 32 (experience_check)" for byte `at` of a record file of `kind`.
std::string record_field_at(const RecordKind& kind, size_t at) {
    const size_t in_row = at % kind.size;
    std::string told = "record " + std::to_string(at / kind.size + 1) + " byte " +
                       std::to_string(in_row);
    for (const Field& field : kind.fields)
        if (in_row >= field.offset && in_row < field.offset + field.size)
            told += std::string(" (") + field.name + ")";
    return told;
}

// Where two slots' contents first differ: the file, the record, the byte and the field.
std::string where_contents_differ(const std::string& want, const std::string& got) {
    const size_t at = first_difference(want, got);
    std::string told;
    if (at < PC1_FIELDS_SIZE) {
        for (const Field& field : PC1_FIELDS)
            if (at >= field.offset && at < field.offset + field.size)
                told = std::string(".pc1 field ") + field.name + " byte " +
                       std::to_string(at - field.offset);
    } else {
        size_t start = PC1_FIELDS_SIZE;
        for (const RecordKind& kind : RECORD_KINDS) {
            const size_t length = kind.size * static_cast<size_t>(kind.rows);
            if (at < start + length) {
                told = std::string(kind.extension) + " " + record_field_at(kind, at - start);
                break;
            }
            start += length;
        }
        if (told.empty()) told = "past the last record";
    }
    return told + ": expected " + hex_byte(want, at) + ", found " + hex_byte(got, at);
}

// Where the bytes of a file of a set first differ: a byte of the .pc1 line, or a record's field.
std::string where_file_differs(size_t file, const std::optional<std::string>& want,
                               const std::optional<std::string>& got) {
    const char* const extensions[] = {".pc1", ".pc2", ".pc3", ".pc4"};
    const std::string name = extensions[file];
    if (!want || !got) return name + (want ? " is missing" : " is there");
    const size_t at = first_difference(*want, *got);
    const std::string field = file == 0 ? "byte " + std::to_string(at)
                                        : record_field_at(RECORD_KINDS[file - 1], at);
    return name + " " + field + " (of " + std::to_string(got->size()) + " bytes, expected " +
           std::to_string(want->size()) + "): expected " + hex_byte(*want, at) + ", found " +
           hex_byte(*got, at);
}

using Contents = std::string;  // the saved fields' bytes; empty: no character loads
const Contents ABSENT;
using Roster = std::vector<Contents>;  // slot 1 first

template <typename T>
void append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

Contents saved_fields(int16_t slot) {
    Contents bytes;
    for (const auto* text : {&character_name, &homeland_name, &occupation_name})
        bytes.append((*text)(slot).text, IDENTITY_LENGTH);
    append(bytes, has_characteristics(slot));
    append(bytes, has_weapons(slot));
    for (const RecordKind& kind : RECORD_KINDS)
        for (int16_t r = 1; r <= kind.rows; ++r) bytes.append(kind.row(r, slot), kind.size);
    return bytes;
}

// The reverse of saved_fields.
void put_fields(const Contents& bytes, int16_t slot) {
    size_t at = 0;
    const auto take = [&](char* to, size_t size) {
        std::memcpy(to, bytes.data() + at, size);
        at += size;
    };
    for (auto* text : {&character_name, &homeland_name, &occupation_name})
        take((*text)(slot).text, IDENTITY_LENGTH);
    take(reinterpret_cast<char*>(&has_characteristics(slot)), 2);
    take(reinterpret_cast<char*>(&has_weapons(slot)), 2);
    for (const RecordKind& kind : RECORD_KINDS)
        for (int16_t r = 1; r <= kind.rows; ++r) take(kind.row(r, slot), kind.size);
}

// Contents as the harness's reading of a character holds them, and back.
StoredCharacter as_character(const Contents& bytes) {
    StoredCharacter c;
    size_t at = 0;
    for (std::string* text : {&c.name, &c.homeland, &c.occupation}) {
        *text = bytes.substr(at, IDENTITY_LENGTH);
        at += IDENTITY_LENGTH;
    }
    const auto take = [&](auto& field) {
        std::memcpy(&field, bytes.data() + at, sizeof field);
        at += sizeof field;
    };
    take(c.has_characteristics);
    take(c.has_weapons);
    take(c.characteristics);
    take(c.skills);
    take(c.weapons);
    return c;
}

Contents contents_of(const StoredCharacter& c) {
    Contents bytes = c.name + c.homeland + c.occupation;
    append(bytes, c.has_characteristics);
    append(bytes, c.has_weapons);
    append(bytes, c.characteristics);
    append(bytes, c.skills);
    append(bytes, c.weapons);
    return bytes;
}

// The bytes of the four files that hold a character, .pc1 to .pc4; the .pc1 begins with the
// version the harness was told of (the program's own, or another for files the harness writes
// as somebody else's).
std::vector<std::string> set_files(const Contents& contents, const std::string& version = "2,0,0") {
    const StoredCharacter c = as_character(contents);
    const auto text = [](const std::string& field) { return "\"" + field + "\","; };
    std::vector<std::string> files = {version + "," + text(c.name) + text(c.homeland) +
                                      text(c.occupation) + std::to_string(c.has_characteristics) +
                                      "," + std::to_string(c.has_weapons) + "\r\n"};
    size_t at = PC1_FIELDS_SIZE;
    for (const RecordKind& kind : RECORD_KINDS) {
        files.push_back(contents.substr(at, kind.size * static_cast<size_t>(kind.rows)));
        at += kind.size * static_cast<size_t>(kind.rows);
    }
    return files;
}

// Somebody else's character, saved before the program started (with any version).
void write_set(int16_t slot, const std::string& version) {
    const std::vector<std::string> files = set_files(saved_fields(slot), version);
    for (size_t i = 0; i < files.size(); ++i)
        write_file(data_path(name_of(slot), EXTENSIONS[i]), files[i]);
}

// Where a file of a set is read from: a temporary beside it that a marker calls complete is
// the newer file, which the next load or save puts in place.
std::string stored_file(const std::string& name, const char* extension) {
    const std::string path = data_path(name, extension);
    const bool pending = std::filesystem::exists(data_path(name, ".complete~")) &&
                         std::filesystem::exists(path + "~");
    return pending ? path + "~" : path;
}

// What a load of the name would read, file by file.
using StoredSet = std::vector<std::optional<std::string>>;
StoredSet stored_set(const std::string& name) {
    StoredSet set;
    for (const char* extension : EXTENSIONS) set.push_back(read_file(stored_file(name, extension)));
    return set;
}

StoredSet as_stored(const std::vector<std::string>& files) { return {files.begin(), files.end()}; }

std::string where_sets_differ(const StoredSet& want, const StoredSet& got) {
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i]) return where_file_differs(i, want[i], got[i]);
    return "nowhere";
}

// Whether the files of `name` hold `contents`, byte for byte (or will once a set left half
// renamed is put in place).
bool set_holds(const std::string& name, const Contents& contents) {
    return stored_set(name) == as_stored(set_files(contents));
}

// ---- characters made from the input ----

std::string identity_text(FuzzedDataProvider& input) {
    std::string text = input.ConsumeBytesAsString(IDENTITY_LENGTH);
    for (char& c : text) {
        c = static_cast<char>(32 + static_cast<unsigned char>(c) % 95);
        if (c == '"') c = '\'';  // never typed: homelands and occupations come from lists
    }
    return text;
}

// One stored field of the slot, any of them, takes a value from the input: the homeland, the
// occupation, a flag, or a field of any record (an index field names a row of its table).
void vary_a_field(FuzzedDataProvider& input, int16_t slot) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: rt_str_assign(homeland_name(slot).text, identity_text(input)); return;
        case 1: rt_str_assign(occupation_name(slot).text, identity_text(input)); return;
        case 2:
            has_characteristics(slot) = input.ConsumeIntegral<int16_t>();
            has_weapons(slot) = input.ConsumeIntegral<int16_t>();
            return;
        default: break;
    }
    const RecordKind& kind = RECORD_KINDS[input.ConsumeIntegralInRange<size_t>(0, 2)];
    char* row = kind.row(input.ConsumeIntegralInRange<int16_t>(1, kind.rows), slot);
    const Field& field = kind.fields[input.ConsumeIntegralInRange<size_t>(0, kind.fields.size() - 1)];
    if (field.names_rows_up_to > 0) {
        const auto index = input.ConsumeIntegralInRange<int16_t>(1, field.names_rows_up_to);
        std::memcpy(row + field.offset, &index, sizeof index);
        return;
    }
    const std::string bytes = input.ConsumeBytesAsString(field.size);
    std::memcpy(row + field.offset, bytes.data(), bytes.size());
}

std::string name_from(FuzzedDataProvider& input) {
    const size_t pick = input.ConsumeIntegralInRange<size_t>(0, std::size(POOL));
    return pick == std::size(POOL) ? PLACEHOLDER : stem(POOL[pick]);
}

void make_character(FuzzedDataProvider& input, int16_t slot, const std::string& name) {
    init_character_slot(slot);
    rt_str_assign(character_name(slot).text, name);
    for (int changes = input.ConsumeIntegralInRange(0, 6); changes > 0; --changes)
        vary_a_field(input, slot);
}

const Modifier MODIFIERS[] = {Modifier::shift, Modifier::ctrl, Modifier::alt};

// While Y is held: its auto-repeats, typed ahead or each on the screen then shown (a question
// among them), and Shift, Ctrl or Alt tapped under it; none of them is a fresh press.
void held_y(FuzzedDataProvider& input, std::deque<ScriptKey>& keys) {
    for (int n = input.ConsumeIntegralInRange(1, REPEATS_MOST); n > 0; --n) {
        const bool ahead = input.ConsumeBool();
        if (input.ConsumeIntegralInRange(0, 2) == 0)
            keys.push_back(ScriptKey::tap(
                MODIFIERS[input.ConsumeIntegralInRange<size_t>(0, std::size(MODIFIERS) - 1)],
                ahead));
        else
            keys.emplace_back("Y", ahead, KeyStroke::repeat);
    }
}

// Keys for one step: the fixed ones it starts with, then names of the pool, Y, N, Enter, a held
// Y or any byte, as the input says. A name, a Y or an Enter may be typed ahead, without waiting
// for the screen that reads it; a held Y repeats ahead of the next screen or on it. N and other
// bytes come only in answer to what is shown, so no key the steps type at the main menu runs a
// command but R (and the Q an S may be followed by).
std::deque<ScriptKey> keys_from(FuzzedDataProvider& input, const std::string& first,
                                std::deque<ScriptKey> keys = {}) {
    for (char c : first) keys.emplace_back(std::string(1, c));
    for (int tokens = input.ConsumeIntegralInRange(0, KEY_TOKENS_MOST); tokens > 0; --tokens) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0: {
                const bool ahead = input.ConsumeBool();
                for (char c : POOL[input.ConsumeIntegralInRange<size_t>(0, std::size(POOL) - 1)])
                    keys.emplace_back(std::string(1, c), ahead);
                keys.emplace_back("\r", ahead);
                break;
            }
            case 1: keys.emplace_back("Y", input.ConsumeBool()); break;
            case 2: keys.emplace_back("N"); break;
            case 3: keys.emplace_back("\r", input.ConsumeBool()); break;
            case 4:
                keys.emplace_back("Y", false, KeyStroke::press, true);
                held_y(input, keys);
                break;
            default:
                keys.emplace_back(std::string(1, static_cast<char>(input.ConsumeIntegral<uint8_t>())));
        }
    }
    return keys;
}

// ---- the model ----

struct Model {
    std::map<std::string, std::set<Contents>> may_hold;  // by name; a name not here holds nothing
    std::vector<std::string> owns = std::vector<std::string>(SLOTS + 2);  // by slot: a name or ""
    // What each roster character holds, as the harness made it and the model follows the steps:
    // what a save must write, taken before it, and what the roster must hold after each step.
    Roster roster;

    std::set<Contents> allowed(const std::string& name) const {
        const auto found = may_hold.find(name);
        return found == may_hold.end() ? std::set<Contents>{ABSENT} : found->second;
    }
};

Model model;

// The roster character in `slot`, as the model holds it, saved under `name`: a save writes what
// the character held before it, under the name the save gave it.
Contents as_saved(int16_t slot, const std::string& name) {
    Contents contents = model.roster.at(static_cast<size_t>(slot - 1));
    contents.replace(0, IDENTITY_LENGTH, name);
    return contents;
}

StoredCharacter recorded(int16_t slot) {
    return as_character(model.roster.at(static_cast<size_t>(slot - 1)));
}

// Any stored field of a roster character changed as a file could hold it: the model's record
// first, and the slot takes the record. (The slot past the steps' reach is free to work in.)
void vary_recorded(FuzzedDataProvider& input, int16_t slot) {
    Contents& held = model.roster.at(static_cast<size_t>(slot - 1));
    put_fields(held, SLOTS);
    vary_a_field(input, SLOTS);
    held = saved_fields(SLOTS);
    put_fields(held, slot);
}

// What a screen shows: the questions a fresh key may answer.
struct Screen {
    std::string replace_asked;  // the name of an unanswered Replace question, or ""
    bool removal_asked = false;  // an unanswered "Do you wish to proceed?"
    int removal_question = 0;    // counts the removal questions shown
    int16_t removal_slot = 0;    // the slot the removal question names
    bool editor_open = false;    // the skill or the weapon editor is open
};

// The main menu shows the sheet; every step and command it runs shows a screen of its own.
bool at_main_menu() { return rt_visible_screen() == sheet_screen; }

// The screen last handed over, and the one the display shows: a key answers only what is shown.
Screen handed, screen;

// What the player was shown, and typed, during a step.
struct Shown {
    std::set<std::string> agreed;                // names a fresh Y answered the Replace question of
    std::map<int, int16_t> removal_agreed;       // removal questions a fresh Y answered: slots
    bool quit_at_main_menu = false;              // a Q typed while the main menu was shown
    int dialogs = 0;                             // error dialogs shown
    int dialogs_before_quit_ahead = -1;          // those shown before a Q typed ahead, if any
    bool answered_no = false;                    // an error dialog was answered No
    std::map<std::string, Contents> said_saved;  // names shown with " saved.", and what was saved
    std::set<int16_t> save_failed;               // the savers shown "Save failed."
    std::set<int16_t> refused_while_saving;      // the savers the disk refused a change to
    std::string batch_count;                     // "<k> of <n>" of a batch that saved not all
    bool batch_named = false;                    // the batch save asked for the batch's name
    size_t keys_typed = 0;                       // keys and clicks typed, the script's and past it
};

Shown shown;

// Bytes outside printable ASCII do not read back from the screen (255 shows as a blank), so a
// name holding them may read as another name.
bool may_read_as(const std::string& borne, const std::string& read) {
    if (borne.size() != read.size()) return false;
    for (size_t i = 0; i < borne.size(); ++i) {
        const auto byte = static_cast<unsigned char>(borne[i]);
        if (borne[i] != read[i] && byte >= 32 && byte <= 126) return false;
    }
    return true;
}

// The roster character a message about `name` speaks of: the current one, or the only one of
// that name; none while another character's name may read the same on the screen.
int16_t slot_named(const std::string& name) {
    for (int16_t slot = 1; slot <= roster_count; ++slot)
        if (name_of(slot) != name && may_read_as(name_of(slot), name)) return 0;
    if (current_slot >= 1 && current_slot <= roster_count && name_of(current_slot) == name)
        return current_slot;
    int16_t found = 0;
    for (int16_t slot = 1; slot <= roster_count; ++slot)
        if (name_of(slot) == name) found = found == 0 ? slot : -1;
    return found;
}

// The text of each 16-pixel row of a frame. Most frames differ from the one before in a row or
// two (a key typed), so each row's text is remembered by its pixels.
std::vector<std::string> frame_text(const Frame& frame) {
    static std::unordered_map<size_t, std::string> known_rows;
    if (known_rows.size() > 4096) known_rows.clear();
    std::vector<std::string> lines;
    const size_t row_pixels = static_cast<size_t>(frame.width) * 16;
    for (size_t top = 0; top + row_pixels <= frame.pixels.size(); top += row_pixels) {
        const std::string_view row_bytes(reinterpret_cast<const char*>(frame.pixels.data() + top),
                                         row_pixels * sizeof frame.pixels[0]);
        auto [known, added] = known_rows.try_emplace(std::hash<std::string_view>{}(row_bytes));
        if (added) {
            Frame row{frame.width,
                      16,
                      {frame.pixels.begin() + static_cast<std::ptrdiff_t>(top),
                       frame.pixels.begin() + static_cast<std::ptrdiff_t>(top + row_pixels)}};
            known->second =
                read_screen_text(row, {rt_rgb32(255, 255, 255), palette[14], palette[15]})[0];
        }
        lines.push_back(known->second);
    }
    return lines;
}

std::string trimmed(const std::string& line) { return rt_rtrim(rt_ltrim(line)); }

void read_frame(const Frame& frame) {
    const bool removal_was_asked = handed.removal_asked;
    handed = Screen{.removal_question = handed.removal_question,
                    .removal_slot = handed.removal_slot};
    std::string already_saved;
    for (const std::string& line : frame_text(frame)) {
        if (tracing && line.find_first_not_of(' ') != std::string::npos)
            std::fprintf(stderr, "    | %s\n", line.c_str());
        const size_t asked = line.find(" is already saved.");
        if (asked != std::string::npos) already_saved = rt_rtrim(line.substr(0, asked));
        // A question is open while no answer stands after it.
        if (trimmed(line) == "Replace it? (Y/N)" && already_saved.size() <= 15)
            handed.replace_asked = stem(already_saved);
        if (trimmed(line) == "Do you wish to proceed? (Y/N)") handed.removal_asked = true;
        if (line.starts_with(" #") && line.find(" from the list.") != std::string::npos)
            handed.removal_slot = static_cast<int16_t>(std::atoi(line.c_str() + 2));
        const size_t saved = line.find(".pc4 saved.");
        if (saved != std::string::npos && saved >= 20 &&
            line.compare(saved - 20, 5, "data\\") == 0) {
            const std::string name = line.substr(saved - 15, 15);
            // What it saved is what the character held before the step, not what it holds now.
            const int16_t slot = slot_named(name);
            if (slot > 0 && static_cast<size_t>(slot) <= model.roster.size())
                shown.said_saved[name] = as_saved(slot, name);
        }
        // A save's messages stand while the character saved is the current one.
        if (trimmed(line) == "Save failed.") shown.save_failed.insert(current_slot);
        const size_t count = line.find(" characters saved.");
        if (count != std::string::npos) shown.batch_count = rt_ltrim(line.substr(0, count));
        if (line.starts_with("Name for the batch: ")) shown.batch_named = true;
        // An editor's second help row, left of where the sheet's large name may stand under it.
        if (line.starts_with("arrow hover fast scrolls") ||
            line.starts_with("mouse wheel scrolls"))
            handed.editor_open = true;
    }
    if (handed.removal_asked && !removal_was_asked) ++handed.removal_question;
}

std::string told_key(const ScriptKey& key) {
    if (key.clicked) return "<click " + std::to_string(key.x) + "," + std::to_string(key.y) + ">";
    if (key.modifier != Modifier::none)
        return key.modifier == Modifier::shift  ? "<Shift>"
               : key.modifier == Modifier::ctrl ? "<Ctrl>"
                                                : "<Alt>";
    return key.key == "\r" ? "<Enter>" : key.key;
}

// Only a fresh press answers a question: a key typed before the question was on the display
// (typed ahead of it, or while it was handed over and not yet shown) was meant for something
// else, and a held key's repeats are no answer.
void read_key(const ScriptKey& key) {
    ++shown.keys_typed;
    if (tracing)
        std::fprintf(stderr, "    typed %s%s\n", told_key(key).c_str(),
                     key.stroke == KeyStroke::repeat ? " (repeat)" : "");
    if (key.stroke != KeyStroke::press) return;
    const std::string upper = rt_str_ucase(key.key);
    if (upper == "Y" && !screen.replace_asked.empty()) shown.agreed.insert(screen.replace_asked);
    if (upper == "Y" && screen.removal_asked)
        shown.removal_agreed[screen.removal_question] = screen.removal_slot;
    // A Q typed ahead of the screen that reads it quits from the main menu, unless an error
    // dialog comes first: the keys typed behind a command that failed are dropped.
    if (upper == "Q" && key.ahead) shown.dialogs_before_quit_ahead = shown.dialogs;
    if (upper == "Q" && !key.ahead && at_main_menu()) shown.quit_at_main_menu = true;
}

bool quit_allowed() {
    return shown.quit_at_main_menu ||
           (shown.dialogs_before_quit_ahead >= 0 && shown.dialogs_before_quit_ahead == shown.dialogs);
}

// The error dialog the step's plan answers No (0: none); every other one is answered Yes.
int no_at_dialog = 0;

DialogAnswer answer_error_dialog() {
    ++shown.dialogs;
    if (shown.dialogs != no_at_dialog) return DialogAnswer::yes;
    shown.answered_no = true;
    return DialogAnswer::no;
}

// ---- the disk ----

// A file's inode, or 0 when it is not there: a save puts new files in place.
uint64_t inode_of(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_ino) : 0;
}

using SetInodes = std::vector<uint64_t>;  // .pc1 to .pc4

struct Disk {
    std::map<std::string, SetInodes> sets;  // every name of the pool, the data folder and the model
    std::set<std::string> half_saved;       // names with a temporary or a marker beside their set
    uint64_t batch = 0;
};

Disk look_at_disk() {
    std::set<std::string> names;
    for (const std::string& name : POOL) names.insert(stem(name));
    for (const auto& [name, contents] : model.may_hold) names.insert(name);
    Disk disk;
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        const std::string file = entry.path().filename().string();
        if (file.size() < 15) continue;
        names.insert(file.substr(0, 15));
        if (file.ends_with("~")) disk.half_saved.insert(file.substr(0, 15));
    }
    for (const std::string& name : names)
        for (const char* extension : EXTENSIONS)
            disk.sets[name].push_back(inode_of(data_path(name, extension)));
    disk.batch = inode_of(BATCH);
    return disk;
}

std::vector<std::string> batch_names() {
    std::ifstream file(BATCH, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    std::vector<std::string> names;
    for (size_t at = 0; (at = text.find('"', at)) != std::string::npos;) {
        const size_t close = text.find('"', at + 1);
        expect(close != std::string::npos, "a batch file line without its closing quote");
        names.push_back(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return names;
}

// ---- checks after each step ----

std::set<std::pair<int16_t, int16_t>> shared_names() {
    std::set<std::pair<int16_t, int16_t>> pairs;
    for (int16_t a = 1; a <= roster_count; ++a)
        for (int16_t b = static_cast<int16_t>(a + 1); b <= roster_count; ++b)
            if (name_of(a) == name_of(b) && name_of(a) != PLACEHOLDER) pairs.insert({a, b});
    return pairs;
}

// Where the loaded contents differ from the allowed contents they come closest to.
std::string where_loaded_differs(const Contents& loaded, const std::set<Contents>& allowed) {
    const Contents* closest = nullptr;
    for (const Contents& contents : allowed)
        if (!closest || first_difference(contents, loaded) > first_difference(*closest, loaded))
            closest = &contents;
    if (!closest || *closest == ABSENT) return "nothing may load of it";
    if (loaded == ABSENT) return "nothing loads";
    return where_contents_differ(*closest, loaded);
}

// L and the batch load hold Dodge and Jump at their figures from DEX, twice and three times
// it (within 16 bits): a skill without awards is set to its figure, one with awards is raised
// to it. (The slot past the steps' reach is free to work in.)
constexpr int16_t DEX_ROW = 6, DODGE_ROW = 3, JUMP_ROW = 5;

Contents with_dodge_and_jump_held(const Contents& contents) {
    if (contents == ABSENT) return contents;
    put_fields(contents, SLOTS);
    const int64_t dex = characteristics(DEX_ROW, SLOTS).value;
    for (const auto& [row, times] : {std::pair{DODGE_ROW, 2}, std::pair{JUMP_ROW, 3}}) {
        SkillRow& skill = skills(row, SLOTS);
        const int64_t figure = std::clamp<int64_t>(dex * times, INT16_MIN, INT16_MAX);
        if (skill.bonus_count == 0 || skill.value < figure)
            skill.value = static_cast<int16_t>(figure);
    }
    return saved_fields(SLOTS);
}

enum class Derived { not_computed, computed };

// Gives the contents the model allows that the slot was found to hold.
Contents check_loaded(int16_t slot, const std::string& name,
                      Derived derived = Derived::not_computed) {
    std::set<Contents> allowed = model.allowed(name);
    if (derived == Derived::computed) {
        std::set<Contents> computed;
        for (const Contents& contents : allowed) computed.insert(with_dodge_and_jump_held(contents));
        allowed = computed;
    }
    const Contents loaded = slot == 0 ? ABSENT : saved_fields(slot);
    expect(allowed.count(loaded) == 1,
           std::string(slot == 0 ? "a saved character does not load"
                                 : "a character loads other contents than saved (a mix, or an "
                                   "older set)") +
               ": \"" + name + "\" into slot " + std::to_string(slot) + ", " +
               where_loaded_differs(loaded, allowed));
    return *allowed.find(loaded);
}

bool agreed_to_replace(const std::string& name) {
    for (const std::string& agreed : shown.agreed)
        if (may_read_as(name, agreed)) return true;
    return false;
}

// A set of files that was there is replaced only by the character that owned it (the one that
// wrote it last), or after a fresh Y at its Replace question; a complete set left half renamed
// by a stopped save may be put in place by anyone.
void check_replaced_sets(const Disk& before, const Disk& after,
                         const std::vector<std::string>& owned,
                         const std::vector<int16_t>& savers) {
    for (const auto& [name, set] : before.sets) {
        const bool existed = set[0] != 0;
        if (!existed || before.half_saved.count(name) || after.sets.at(name) == set) continue;
        bool owner = false;
        for (int16_t slot : savers) owner = owner || (name_of(slot) == name && owned[slot] == name);
        expect(owner || agreed_to_replace(name),
               "the set of \"" + name +
                   "\" was replaced without a fresh Y at its Replace question");
    }
}

// A batch file names only characters whose files are there, and says they were saved.
// A batch that saved every character says nothing; one that did not says how many it saved.
void check_batch_count(size_t listed) {
    const std::string all = std::to_string(roster_count) + " of " + std::to_string(roster_count);
    const std::string said = shown.batch_count.empty() ? all : shown.batch_count;
    expect(said != all || shown.batch_count.empty(), "a batch that saved all says it did not");
    expect(said == std::to_string(listed) + " of " + std::to_string(roster_count),
           "the batch file lists " + std::to_string(listed) + " characters, the batch said \"" +
               said + "\"");
}

// A batch ended by No once its list was in place (at the folder's flush) ended before it could
// say how many it saved.
void take_batch_list(const Disk& before, const Disk& after, bool ended) {
    if (after.batch == before.batch || after.batch == 0) return;
    const Disk now = look_at_disk();
    if (!ended) check_batch_count(batch_names().size());
    for (const std::string& name : batch_names()) {
        expect(name.size() == 15 && can_name_a_data_file(name),
               "the batch file lists \"" + name + "\", a name no character is saved under");
        const bool there =
            std::filesystem::exists(data_path(name, ".pc1")) || now.half_saved.count(name);
        expect(there, "the batch file lists \"" + name + "\", which was not saved");
        const int16_t slot = slot_named(name);
        if (slot <= 0) continue;
        const Contents saved = as_saved(slot, name);
        expect(now.half_saved.count(name) || set_holds(name, saved),
               "the batch file lists \"" + name + "\" (slot " + std::to_string(slot) +
                   ") whose files hold another: " +
                   where_sets_differ(as_stored(set_files(saved)), stored_set(name)));
        shown.said_saved[name] = saved;
    }
}

// What the checks after a step compare with.
struct BeforeStep {
    Disk disk = look_at_disk();
    std::vector<std::string> names = std::vector<std::string>(SLOTS + 2);
    std::vector<std::string> owned = model.owns;
    std::set<std::pair<int16_t, int16_t>> shared = shared_names();
    int16_t count = roster_count;
    std::map<std::string, StoredSet> stored;  // what a load of each name would read
    std::optional<std::string> batch_file = read_file(BATCH);
    std::optional<std::string> list_beside = read_file(BATCH + "~");  // left by a refused removal

    BeforeStep() {
        for (int16_t s = 1; s <= roster_count; ++s) names[s] = name_of(s);
        for (const auto& [name, inodes] : disk.sets) stored[name] = stored_set(name);
    }
};

// Whether a save put new files in the place of the set of `name`, or made it, during the step.
bool set_replaced(const Disk& before, const Disk& after, const std::string& name) {
    const auto was = before.sets.find(name);
    const auto now = after.sets.find(name);
    return now != after.sets.end() && (was == before.sets.end() || was->second != now->second);
}

// A batch save that saved nobody (put no set in place: the roster empty, or every save declined
// or stopped before its first rename) leaves the batch file byte for byte as it was, and makes
// none where there was none: a list of nobody would lose the old one for nothing.
void check_batch_file_kept(const BeforeStep& before, const Disk& after) {
    for (const auto& [name, set] : after.sets)
        if (set_replaced(before.disk, after, name)) return;
    const std::optional<std::string> now = read_file(BATCH);
    const auto told = [](const std::optional<std::string>& file) {
        return file ? std::to_string(file->size()) + " bytes" : std::string("no file");
    };
    expect(now == before.batch_file, "a batch save that saved nobody changed " + BATCH + ": " +
                                         told(before.batch_file) + " before, " + told(now) +
                                         " after");
}

// The files belong to the character that wrote them last: a save that put the character's own
// contents in place makes it their only owner among the roster.
void take_ownership(int16_t saver, const std::string& name) {
    for (std::string& owned : model.owns)
        if (owned == name) owned = "";
    model.owns[saver] = name;
}

// A save leaves a set as it was, byte for byte, or the saver's new set whole: one that failed
// before replacing a file leaves the old set, one that failed after leaves the new one. "Save
// failed." stands only where the disk refused one of that save's changes, never beside " saved.".
void check_save_outcome(const BeforeStep& before, const std::vector<int16_t>& savers) {
    for (const auto& [name, old_set] : before.stored) {
        const StoredSet now = stored_set(name);
        if (now == old_set) continue;
        int16_t saver = 0;
        for (int16_t slot : savers)
            if (name_of(slot) == name) saver = slot;
        expect(saver > 0, "the files of \"" + name + "\", which nobody saved, changed: " +
                              where_sets_differ(old_set, now));
        const StoredSet saved = as_stored(set_files(as_saved(saver, name)));
        expect(now == saved,
               "slot " + std::to_string(saver) + " saving \"" + name +
                   "\" left neither its old set nor its new one whole: against the new set " +
                   where_sets_differ(saved, now) + "; against the old " +
                   where_sets_differ(old_set, now));
    }
    for (int16_t slot : shown.save_failed) {
        expect(shown.refused_while_saving.count(slot) == 1,
               "slot " + std::to_string(slot) + " (\"" + name_of(slot) +
                   "\") was shown \"Save failed.\" though the disk refused none of its changes");
        expect(shown.said_saved.count(name_of(slot)) == 0,
               "slot " + std::to_string(slot) + " (\"" + name_of(slot) +
                   "\") was shown both \"Save failed.\" and \" saved.\"");
    }
}

// An S that put the character's whole set in place, the disk refusing none of its changes, says
// so: " saved." stands on the screen (unless the name does not read back as itself).
void check_said_saved(int16_t slot) {
    const std::string name = name_of(slot);
    const bool reads_back = std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126;
    });
    if (!reads_back || slot_named(name) != slot || shown.refused_while_saving.count(slot) == 1)
        return;
    expect(shown.said_saved.count(name) == 1,
           "slot " + std::to_string(slot) + " (\"" + name +
               "\") put its whole set in place with the disk refusing nothing, and \" saved.\" "
               "was not shown");
}

// The model follows what the savers wrote: each set saved in the step may now hold its saver's
// contents from before the step, and one put in place whole makes the saver its owner.
void follow_saves(const BeforeStep& before, const Disk& after, bool batch,
                  const std::vector<int16_t>& savers) {
    for (const auto& [name, contents] : shown.said_saved) model.may_hold[name] = {contents};
    for (int16_t slot : savers) {
        const std::string name = name_of(slot);
        if (name != before.names[slot]) model.owns[slot] = "";
        if (name == PLACEHOLDER) continue;
        const Contents saved = as_saved(slot, name);
        if (model.may_hold.count(name) == 0) model.may_hold[name] = model.allowed(name);
        model.may_hold[name].insert(saved);
        // Saved under its name in this step, whether or not the player saw " saved.": a save
        // that failed after replacing a file has still written the set.
        const bool written = set_replaced(before.disk, after, name) && set_holds(name, saved);
        if (written) take_ownership(slot, name);
        if (!batch && written) check_said_saved(slot);
    }
}

// A save asks a name only of a character that has none, and changes nothing else of it: the
// model takes the name the character was given.
void take_given_names(const std::vector<int16_t>& savers) {
    for (int16_t slot : savers) {
        Contents& held = model.roster[static_cast<size_t>(slot - 1)];
        const std::string had = held.substr(0, IDENTITY_LENGTH);
        expect(had == PLACEHOLDER || name_of(slot) == had,
               "a save renamed slot " + std::to_string(slot) + " from \"" + had + "\" to \"" +
                   name_of(slot) + "\"");
        held.replace(0, IDENTITY_LENGTH, name_of(slot));
    }
}

void after_save(const BeforeStep& before_step, bool batch, bool ended) {
    const Disk& before = before_step.disk;
    const Disk after = look_at_disk();
    for (const auto& pair : shared_names())
        expect(before_step.shared.count(pair) == 1,
               "a save gave slots " + std::to_string(pair.first) + " and " +
                   std::to_string(pair.second) + " one name");
    std::vector<int16_t> savers;
    for (int16_t slot = 1; slot <= roster_count; ++slot)
        if (batch || slot == current_slot) savers.push_back(slot);
    check_replaced_sets(before, after, before_step.owned, savers);
    if (batch) check_batch_file_kept(before_step, after);
    if (batch) take_batch_list(before, after, ended);
    check_save_outcome(before_step, savers);
    follow_saves(before_step, after, batch, savers);
    take_given_names(savers);
}

// ---- the steps ----

enum class Step { save, batch_save, rename, remove, load, batch_load, change, count };

// Where the disk refuses a change: the n-th change at a path of one kind, so that the refusal
// reaches every change a save makes (the temporaries, each record of them, the marker, the
// renames, the folder's flushes, the marker's removal, the batch file and its temporary), and
// the most changes one save makes at each kind bound n.
struct ChangeKind {
    const char* ending;  // "/": a folder
    int most;
};
const ChangeKind CHANGE_KINDS[] = {
    {".pc1~", 4},  {".pc2~", CHARACTERISTIC_COUNT + 4}, {".pc3~", SKILL_COUNT + 4},
    {".pc4~", WEAPON_COUNT + 4}, {".complete~", 4}, {".pc2", 3}, {".pc3", 3}, {".pc4", 3},
    {".pc1", 3}, {"/", 4}, {".btc~", ROSTER_MOST + 4}, {".btc", 2}};

struct RefusedChange {
    size_t kind = 0;
    int nth = 0;  // 0: the disk refuses nothing
    bool onward = false;  // and every change after it
};

bool is_of_kind(const std::string& path, const ChangeKind& kind) {
    return kind.ending[0] == '/' ? std::filesystem::is_directory(path) : path.ends_with(kind.ending);
}

// How a change step changes the current character: any stored field as a file could hold it,
// a characteristic typed over on the sheet, or the skill or weapon editor the sheet opens.
enum class Edit { field, characteristic, skills, weapons };

struct StepPlan {
    Step step;
    int16_t slot;
    std::string load_name;
    std::deque<ScriptKey> keys;
    RefusedChange refused;
    int no_at_dialog = 0;  // the error dialog answered No; 0: every one Yes
    Edit edit = Edit::field;
    int16_t typed_over = 0;  // the characteristic typed over
    int16_t typed_value = 0;  // and the value typed (0 changes nothing)
};

const char* step_name(Step step) {
    static const char* const names[] = {"S",    "batch save", "rename", "remove",
                                        "load", "batch load", "change"};
    return names[static_cast<int>(step)];
}

bool is_saving(Step step) { return step == Step::save || step == Step::batch_save; }

// ---- the skill and weapon editors, opened from the sheet ----

// An editor's fields in pixel columns (both ends included), as the player sees them; a click
// elsewhere on a row edits nothing. The skill list starts at text row 10 (its lower arrow on
// row 38); the weapon editor lists the carried weapons from row 10, then a blank row, then the
// weapon table to row 39. A weapon's percentage (an award that levels its class) is not clicked.
enum class Clicked { box, name, number, none };
struct Zone {
    Clicked field;
    int16_t first, last;
};
const std::vector<Zone> SKILL_ZONES = {{Clicked::box, 120, 143},  {Clicked::name, 184, 327},
                                       {Clicked::number, 344, 367}, {Clicked::none, 0, 119},
                                       {Clicked::none, 368, 639}};
const std::vector<Zone> WEAPON_ZONES = {{Clicked::box, 0, 23},     {Clicked::name, 32, 167},
                                        {Clicked::number, 360, 375}, {Clicked::none, 24, 31},
                                        {Clicked::none, 168, 215},  {Clicked::none, 240, 359},
                                        {Clicked::none, 376, 639}};
constexpr int16_t LIST_ROW = 10;
constexpr int16_t SKILL_ROWS_CLICKED = 28;
constexpr int16_t WEAPON_LAST_ROW = 39;
constexpr int16_t WEAPON_UPPER_ROWS_MOST = 30;
constexpr int EDITOR_CLICKS_MOST = 4;
constexpr int NAME_LETTERS_MOST = 22;  // past the 18 a skill's or weapon's name holds
constexpr std::string_view HARMLESS_LETTERS = "ABDEFGIJKMPTUVXZabdefgijkmptuvxz";

Clicked field_at(const std::vector<Zone>& zones, int16_t x) {
    for (const Zone& zone : zones)
        if (x >= zone.first && x <= zone.last) return zone.field;
    return Clicked::none;
}

ScriptKey editor_click(FuzzedDataProvider& input, const std::vector<Zone>& zones, int16_t last_row,
                       bool ahead) {
    const Zone& zone = zones[input.ConsumeIntegralInRange<size_t>(0, zones.size() - 1)];
    const auto x = input.ConsumeIntegralInRange<int16_t>(zone.first, zone.last);
    const auto row = input.ConsumeIntegralInRange<int16_t>(LIST_ROW, last_row);
    const auto y = static_cast<int16_t>(16 * (row - 1) + input.ConsumeIntegralInRange(0, 15));
    return ScriptKey::click(x, y, ahead);
}

ScriptKey skill_list_click(FuzzedDataProvider& input, bool ahead) {
    return editor_click(input, SKILL_ZONES, LIST_ROW + SKILL_ROWS_CLICKED - 1, ahead);
}

// What an entry's Enter puts in place: a name is cut or padded to its 18 bytes (nothing entered
// keeps it); a number is the digits' value.
using Entered = std::function<void(const std::string&)>;

template <size_t N>
Entered name_entry(char (&name)[N]) {
    return [&name](const std::string& entry) {
        if (entry.empty()) return;
        std::string padded_name = entry;
        padded_name.resize(N, ' ');
        std::memcpy(name, padded_name.data(), N);
    };
}

int16_t number_of(const std::string& entry) {
    return static_cast<int16_t>(std::atoi(entry.c_str()));
}

// A click on the skill editor: a box toggles between ticked (1) and not; a percentage entered is
// the value, and one award more.
std::optional<Entered> skill_click(StoredCharacter& character, const ScriptKey& click) {
    SkillRow& row = character.skills[static_cast<size_t>(click.y / 16 + 1 - LIST_ROW)];
    switch (field_at(SKILL_ZONES, click.x)) {
        case Clicked::box: row.experience_check = row.experience_check == 1 ? 0 : 1; break;
        case Clicked::name: return name_entry(row.name);
        case Clicked::number:
            return [&row](const std::string& entry) {
                row.value = number_of(entry);
                row.bonus_count = static_cast<int16_t>(row.bonus_count + 1);
            };
        case Clicked::none: break;
    }
    return std::nullopt;
}

// The weapon row a click at pixel row y meets: a carried weapon (one with an award) is found by
// its id, a row of the table below by its place; none on the blank row between the lists.
std::optional<size_t> weapon_row_at(const StoredCharacter& character, int16_t y) {
    std::vector<int16_t> carried;
    for (const WeaponRow& weapon : character.weapons)
        if (weapon.bonus_count > 0) carried.push_back(int16_t{weapon.id});  // packed: a copy
    const auto count = static_cast<int16_t>(carried.size());
    const int16_t text_row = static_cast<int16_t>(y / 16 + 1);
    if (text_row >= LIST_ROW && text_row < LIST_ROW + std::min(count, WEAPON_UPPER_ROWS_MOST))
        return static_cast<size_t>(carried[static_cast<size_t>(text_row - LIST_ROW)] - 1);
    const int16_t blank_row = static_cast<int16_t>(LIST_ROW + count);
    if (text_row > blank_row && text_row <= WEAPON_LAST_ROW)
        return static_cast<size_t>(text_row - blank_row - 1);
    return std::nullopt;
}

// A click on the weapon editor: a box ticked (1) or not (0) toggles, any other stays; the hit
// points entered are the weapon's current ones.
std::optional<Entered> weapon_click(StoredCharacter& character, const ScriptKey& click) {
    const std::optional<size_t> at = weapon_row_at(character, click.y);
    if (!at) return std::nullopt;
    WeaponRow& weapon = character.weapons[*at];
    switch (field_at(WEAPON_ZONES, click.x)) {
        case Clicked::box:
            if (weapon.experience_check == 0 || weapon.experience_check == 1)
                weapon.experience_check = static_cast<int16_t>(1 - weapon.experience_check);
            break;
        case Clicked::name: return name_entry(weapon.name);
        case Clicked::number:
            return [&weapon](const std::string& entry) {
                weapon.current_hit_points = number_of(entry);
            };
        case Clicked::none: break;
    }
    return std::nullopt;
}

// The skill editor opens with a click on the sheet's skill list, the weapon editor with W. A
// click made before the sheet was shown after the step's command must open nothing, so the
// opening click or W follows it. Such a click comes before the step's command, or (by the parity
// of its pixel row) behind the Enter that leaves the editor, once the sheet after it is handed
// over and before it is shown. Then clicks on the editor's fields, each click that opens an
// entry (on a name or a number of a row that is there) followed by what is typed into it, and
// Enter, which leaves the editor. (No other key is typed on the sheet: it would redraw it, and a
// click typed close behind would then be made before the sheet was shown again.) `character` is
// the one edited, followed click by click.
std::deque<ScriptKey> editor_keys(FuzzedDataProvider& input, Edit edit, StoredCharacter character) {
    const bool skills = edit == Edit::skills;
    const std::vector<Zone>& zones = skills ? SKILL_ZONES : WEAPON_ZONES;
    const int16_t last_row = skills ? LIST_ROW + SKILL_ROWS_CLICKED - 1 : WEAPON_LAST_ROW;
    std::deque<ScriptKey> keys;
    std::optional<ScriptKey> early;
    if (input.ConsumeBool()) early = skill_list_click(input, true);
    const bool behind_the_editor = early && early->y % 2 == 1;
    if (early && !behind_the_editor) keys.push_back(*early);
    keys.push_back(skills ? skill_list_click(input, false) : ScriptKey("W"));
    for (int clicks = input.ConsumeIntegralInRange(0, EDITOR_CLICKS_MOST); clicks > 0; --clicks) {
        keys.push_back(editor_click(input, zones, last_row, false));
        const std::optional<Entered> opened =
            skills ? skill_click(character, keys.back()) : weapon_click(character, keys.back());
        if (!opened) continue;
        std::string entry;
        if (field_at(zones, keys.back().x) == Clicked::name)
            for (int n = input.ConsumeIntegralInRange(0, NAME_LETTERS_MOST); n > 0; --n)
                entry += HARMLESS_LETTERS[input.ConsumeIntegralInRange<size_t>(
                    0, HARMLESS_LETTERS.size() - 1)];
        else
            entry = std::to_string(input.ConsumeIntegralInRange(0, 999));
        for (char c : entry) keys.emplace_back(std::string(1, c));
        keys.emplace_back("\r");
        (*opened)(entry);
    }
    keys.emplace_back("\r");
    if (behind_the_editor) keys.push_back(ScriptKey::typed_behind_new_picture(*early));
    return keys;
}

// What the keys make of the character, key by key: on the sheet a click opens the skill editor
// (unless made before the sheet was shown) and W the weapon editor; in an editor a click edits
// or opens an entry, and any other key leaves it; an entry ends with Enter. `editor_shown`, when
// given, receives for each key whether an editor is open when it is typed.
StoredCharacter after_editor_keys(StoredCharacter character, const std::deque<ScriptKey>& keys,
                                  std::vector<bool>* editor_shown = nullptr) {
    // The main menu shows a character that has characteristics with the flag 1.
    if (character.has_characteristics != 0) character.has_characteristics = 1;
    enum class At { sheet, skills, weapons, entry } at = At::sheet;
    At editor = At::sheet;
    Entered entered;
    std::string entry;
    for (const ScriptKey& key : keys) {
        if (editor_shown) editor_shown->push_back(at != At::sheet);
        if (at == At::sheet) {
            if (key.clicked && !key.ahead) at = At::skills;
            if (key.key == "W") at = At::weapons;
            editor = at;
        } else if (at == At::entry) {
            if (key.key != "\r") {
                entry += key.key;
            } else {
                entered(entry);
                at = editor;
            }
        } else if (!key.clicked) {
            at = At::sheet;
        } else {
            const std::optional<Entered> opened =
                at == At::skills ? skill_click(character, key) : weapon_click(character, key);
            if (opened) {
                entered = *opened;
                entry.clear();
                at = At::entry;
            }
        }
    }
    return character;
}

struct LeftMainMenu {};

// Polls a key may wait for the screen it is meant for: 10 s of the program's clock.
constexpr int POLLS_FOR_SCREEN_MOST = 600;

// The main menu takes the script's clicks and keys on the sheet, each once the screen it is meant
// for (the sheet or an editor) is shown; it is left once the script is typed and it waits on the
// sheet for a key the player would type only on seeing it.
void edit_from_sheet(const std::deque<ScriptKey>& keys) {
    std::vector<bool> editor_shown;
    after_editor_keys(recorded(current_slot), keys, &editor_shown);
    editor_shown.push_back(false);  // the end: back on the sheet
    int polls = 0;
    host.before_answer([&] {
        const size_t next = std::min(shown.keys_typed, keys.size());
        if (screen.editor_open != editor_shown[next]) {
            expect(++polls < POLLS_FOR_SCREEN_MOST,
                   std::string(editor_shown[next] ? "no editor opened" : "the editor stayed open") +
                       " for key " + std::to_string(next + 1) + " of the step");
            return false;
        }
        polls = 0;
        if (next < keys.size()) return true;
        if (rt_host_input_pending()) return false;
        throw LeftMainMenu{};
    });
    struct Done {
        ~Done() { host.before_answer(nullptr); }
    } done;
    try {
        run_main_menu();
    } catch (const LeftMainMenu&) {
    }
}

void run(const StepPlan& plan, FuzzedDataProvider& input) {
    switch (plan.step) {
        case Step::save: save_character(); break;
        case Step::batch_save: save_batch(); break;
        case Step::rename: edit_name_or_remove_character(MODE_NAME); break;
        case Step::remove: edit_name_or_remove_character(MODE_REMOVE); break;
        case Step::load: run_load_character(); break;
        case Step::batch_load: load_batch(); break;
        default:
            // The program's own edits (a characteristic moves the modifiers and every skill and
            // weapon), or any stored field as a file could hold it.
            if (plan.edit == Edit::characteristic)
                edit_characteristic(plan.typed_over);
            else if (plan.edit != Edit::field)
                edit_from_sheet(plan.keys);
            else
                vary_recorded(input, plan.slot);
    }
}

void trace_step(const StepPlan& plan) {
    std::string roster;
    for (int16_t s = 1; s <= roster_count; ++s)
        roster += "[" + name_of(s) + (model.owns[s].empty() ? "" : " owns " + model.owns[s]) + "]";
    std::string typed;
    for (const ScriptKey& key : plan.keys)
        typed += (key.ahead ? "^" : "") + told_key(key) + (key.stays_down ? "_" : "") +
                 (key.stroke == KeyStroke::repeat ? "+" : "");
    std::fprintf(stderr,
                 "roster %s; step %s on slot %d, keys \"%s\" (^ ahead, _ held, + repeat)",
                 roster.c_str(), step_name(plan.step), plan.slot, typed.c_str());
    if (plan.no_at_dialog > 0) std::fprintf(stderr, ", No at error dialog %d", plan.no_at_dialog);
    if (plan.refused.nth > 0)
        std::fprintf(stderr, ", the disk refusing change %d at %s%s", plan.refused.nth,
                     CHANGE_KINDS[plan.refused.kind].ending, plan.refused.onward ? " and on" : "");
    std::fprintf(stderr, "\n");
}

// A removal's question is answered by a fresh Y, or met by the repeats of a Y held since before
// it was shown; an S may be followed by a Q typed ahead, which quits once the main menu reads it.
std::deque<ScriptKey> first_keys_of(Step step, FuzzedDataProvider& input) {
    std::deque<ScriptKey> keys;
    if (step == Step::remove) {
        if (input.ConsumeBool()) return {"Y"};
        keys.emplace_back("Y", true, KeyStroke::press, true);
        held_y(input, keys);
    }
    if (step == Step::save && input.ConsumeIntegralInRange(0, 3) == 0) keys.emplace_back("Q", true);
    return keys;
}

// The step the input asks for next; none where it cannot act (no roster yet, or no slot left).
std::optional<StepPlan> plan_step(FuzzedDataProvider& input) {
    StepPlan plan;
    plan.step =
        static_cast<Step>(input.ConsumeIntegralInRange(0, static_cast<int>(Step::count) - 1));
    plan.slot = input.ConsumeIntegralInRange<int16_t>(1, std::max<int16_t>(roster_count, 1));
    const bool needs_roster =
        plan.step != Step::load && plan.step != Step::batch_save && plan.step != Step::batch_load;
    if ((needs_roster && roster_count == 0) ||
        (plan.step == Step::load && roster_count >= SLOTS - 1))
        return std::nullopt;
    plan.load_name = stem(POOL[input.ConsumeIntegralInRange<size_t>(0, std::size(POOL) - 1)]);
    const Step step = plan.step;
    if (step == Step::change) plan.edit = static_cast<Edit>(input.ConsumeIntegralInRange(0, 3));
    // W gives a character with characteristics its first weapons before the editor opens: the
    // weapons it gives are the program's rules, which the model does not follow.
    if (plan.edit == Edit::weapons && recorded(plan.slot).has_characteristics != 0 &&
        recorded(plan.slot).has_weapons == 0)
        plan.edit = Edit::field;
    if (plan.edit == Edit::characteristic)
        plan.typed_over = input.ConsumeIntegralInRange<int16_t>(1, CHARACTERISTIC_COUNT);
    plan.typed_value = input.ConsumeIntegralInRange<int16_t>(0, 40);
    const std::string typed_value = std::to_string(plan.typed_value) + "\r";
    const std::string first_keys = step == Step::batch_save || step == Step::batch_load ? "party\r"
                                   : step == Step::load ? plan.load_name + "\r"
                                   : plan.edit == Edit::characteristic ? typed_value
                                                                       : "";
    plan.keys = plan.edit == Edit::skills || plan.edit == Edit::weapons
                    ? editor_keys(input, plan.edit, recorded(plan.slot))
                    : keys_from(input, first_keys, first_keys_of(step, input));
    if (step == Step::load) plan.keys.resize(first_keys.size(), "");  // exactly the name typed
    if (is_saving(step) && input.ConsumeIntegralInRange(0, 2) == 0) {
        plan.refused.kind = input.ConsumeIntegralInRange<size_t>(0, std::size(CHANGE_KINDS) - 1);
        const int characters = step == Step::batch_save ? std::max<int>(roster_count, 1) : 1;
        plan.refused.nth =
            input.ConsumeIntegralInRange(1, CHANGE_KINDS[plan.refused.kind].most * characters);
        plan.refused.onward = input.ConsumeBool();
        plan.no_at_dialog = input.ConsumeIntegralInRange(0, 2);
    }
    return plan;
}

// The key that chose the command, as the main menu takes it: the player typed it.
void take_command_key() {
    rt_host_push_key("S");
    rt_inkey();
}

struct Performed {
    bool refused = false;  // the disk refused a change
    bool ended = false;    // the program ended (No at an error dialog)
};

Performed perform(const StepPlan& plan, FuzzedDataProvider& input) {
    shown = Shown{};
    handed = screen = Screen{};
    take_command_key();
    host.script(plan.keys);
    no_at_dialog = plan.no_at_dialog;
    rt_auto_display_on();
    int changes = 0;
    bool refusing = false;
    if (plan.refused.nth > 0) {
        rt_host_set_file_change_gate([&](const std::string& path) {
            if (is_of_kind(path, CHANGE_KINDS[plan.refused.kind]) && ++changes == plan.refused.nth)
                refusing = true;
            else if (!plan.refused.onward)
                return true;
            if (refusing) shown.refused_while_saving.insert(current_slot);
            return !refusing;
        });
    }
    current_slot = plan.slot;
    Performed performed;
    try {
        run(plan, input);
        rt_display();
    } catch (const ProgramExit&) {
        performed.ended = true;
    }
    rt_host_set_file_change_gate(nullptr);
    no_at_dialog = 0;
    performed.refused = refusing;
    return performed;
}

// Back at the main menu, the keys the step left queued run as commands, and so do the keys the
// player typed ahead; the main menu is left once it waits for a key the player would type only
// on seeing it.
bool return_to_main_menu() {
    if (!rt_host_input_pending() && !host.script_ahead()) return false;
    bool ended = false;
    host.before_answer([] {
        if (!at_main_menu()) return true;
        if (!rt_host_input_pending()) throw LeftMainMenu{};
        return false;
    });
    try {
        run_main_menu();
    } catch (const LeftMainMenu&) {
    } catch (const ProgramExit&) {
        ended = true;
        expect(quit_allowed(), shown.dialogs_before_quit_ahead >= 0
                                   ? "the program ended on a Q typed ahead of an error dialog"
                                   : "the program ended without a Q typed at the main menu");
    }
    host.before_answer(nullptr);
    return ended;
}

// A characteristic typed over takes the value typed, and moves every skill's and weapon's value
// and modifier by the program's rules: those the model does not follow, and takes as the step
// left them. Nothing else of the character changes.
Contents after_typed_over(const StepPlan& plan, const Contents& held, const Contents& now) {
    StoredCharacter character = as_character(held);
    const StoredCharacter moved = as_character(now);
    if (plan.typed_value != 0)
        character.characteristics[static_cast<size_t>(plan.typed_over - 1)].value =
            plan.typed_value;
    for (size_t r = 0; r < character.skills.size(); ++r) {
        character.skills[r].value = moved.skills[r].value;
        character.skills[r].category_modifier = moved.skills[r].category_modifier;
    }
    for (size_t r = 0; r < character.weapons.size(); ++r) {
        character.weapons[r].value = moved.weapons[r].value;
        character.weapons[r].category_modifier = moved.weapons[r].category_modifier;
    }
    return contents_of(character);
}

// The model follows a change: the harness's own (in the record already), a characteristic typed
// over, or an editor's, which changes what its clicks and entries ask for and nothing else.
void follow_change(const StepPlan& plan, const std::optional<StoredCharacter>& edited) {
    Contents& held = model.roster.at(static_cast<size_t>(plan.slot - 1));
    const Contents now = saved_fields(plan.slot);
    if (plan.edit == Edit::characteristic) {
        held = after_typed_over(plan, held, now);
    } else if (edited && shown.dialogs == 0) {
        const Contents want = contents_of(*edited);
        expect(now == want, "slot " + std::to_string(plan.slot) +
                                " is not what the editor's clicks and entries make of it: " +
                                where_contents_differ(want, now));
        held = want;
    } else if (edited) {
        held = now;  // an award past the largest count stops with an error: not modelled
    }
}

// The model follows a step that did not save.
void follow_step(const StepPlan& plan, const BeforeStep& before,
                 const std::optional<StoredCharacter>& edited) {
    switch (plan.step) {
        case Step::rename:
            for (const auto& pair : shared_names())
                expect(before.shared.count(pair) == 1,
                       "slots " + std::to_string(pair.first) + " and " +
                           std::to_string(pair.second) + " were given one name");
            if (name_of(plan.slot) != before.names[plan.slot]) model.owns[plan.slot] = "";
            // The name typed is the program's to take; the checks hold the names apart.
            model.roster.at(static_cast<size_t>(plan.slot - 1))
                .replace(0, IDENTITY_LENGTH, name_of(plan.slot));
            break;
        case Step::load:
            if (roster_count == before.count) {
                check_loaded(0, plan.load_name);
                // L computes the derived values of the character it leaves current: the last.
                if (!model.roster.empty())
                    model.roster.back() = with_dodge_and_jump_held(model.roster.back());
                break;
            }
            model.owns[roster_count] = plan.load_name;
            model.roster.push_back(check_loaded(roster_count, plan.load_name, Derived::computed));
            break;
        case Step::batch_load:
            // A batch file with anything in it replaces the roster with what loads of it.
            if (before.disk.batch == 0 || std::filesystem::file_size(BATCH) == 0) break;
            model.owns.assign(SLOTS + 2, "");
            model.roster.clear();
            for (int16_t s = 1; s <= roster_count; ++s) {
                model.roster.push_back(check_loaded(s, name_of(s), Derived::computed));
                model.owns[s] = name_of(s);
            }
            break;
        case Step::change: follow_change(plan, edited); break;
        default: break;
    }
}

// The main menu shows a character that has characteristics with the flag 1: where the roster
// shows the flag at 1, it may have become 1 from any other value but 0.
Contents flag_as_shown(Contents want, const Contents& got) {
    const size_t at = PC1_FIELDS[3].offset;
    const bool set = want[at] != 0 || want[at + 1] != 0;
    if (set && got[at] == 1 && got[at + 1] == 0) {
        want[at] = 1;
        want[at + 1] = 0;
    }
    return want;
}

// Removals (by the step or by keys left for the main menu) take the characters a fresh Y agreed
// to remove, in the order they were asked, and no others: the roster is the model's without
// them, in order, each character after a removed one moved up whole (but for Dodge and Jump,
// which a character moved holds at its DEX figures as a loaded one does). Every other character
// holds what the model says it holds.
void follow_removals(int removed) {
    expect(removed >= 0 && static_cast<size_t>(removed) <= shown.removal_agreed.size(),
           "a character was removed without a fresh Y at the removal question");
    Roster& expected = model.roster;
    auto agreed = shown.removal_agreed.end();
    std::advance(agreed, -removed);
    std::string removals;
    for (; agreed != shown.removal_agreed.end(); ++agreed) {
        const int16_t slot = agreed->second;
        removals += " " + std::to_string(slot);
        model.owns.erase(model.owns.begin() + slot);
        model.owns.resize(SLOTS + 2);
        expect(slot >= 1 && static_cast<size_t>(slot) <= expected.size(),
               "removal question " + std::to_string(agreed->first) + " named slot " +
                   std::to_string(slot) + ", outside the roster");
        expected.erase(expected.begin() + slot - 1);
        for (size_t moved = static_cast<size_t>(slot - 1); moved < expected.size(); ++moved)
            expected[moved] = with_dodge_and_jump_held(expected[moved]);
    }
    const std::string after =
        removals.empty() ? "after the step" : "after removing slots" + removals;
    expect(expected.size() == static_cast<size_t>(roster_count),
           after + " the roster holds " + std::to_string(roster_count) + " characters, not " +
               std::to_string(expected.size()));
    for (int16_t slot = 1; slot <= roster_count; ++slot) {
        Contents& want = expected[static_cast<size_t>(slot - 1)];
        const Contents got = saved_fields(slot);
        want = flag_as_shown(want, got);
        expect(want == got, after + ", slot " + std::to_string(slot) + " (\"" + name_of(slot) +
                                "\") is not the character expected there: " +
                                where_contents_differ(want, got));
    }
}

// A save the player stopped with No at an error dialog ended the program: the batch file is as
// it was (or the whole new list, once put in place), with no list beside it (unless the disk
// refuses every change from some point on, its removal too, or an earlier batch left one), and no
// set was replaced but those of the character whose save was stopped and, in a batch, of those
// before it (each saved whole, as the save's checks say).
void check_ended_by_no(const BeforeStep& before, const StepPlan& plan) {
    expect(shown.answered_no, "the program ended in a step without a No at an error dialog");
    if (plan.step == Step::batch_save) {
        // Stopped after the list took its place (at the folder's flush), the batch file is the
        // new list, whose lines the batch checks have held against the files.
        const bool put_in_place = look_at_disk().batch != before.disk.batch;
        expect(put_in_place || read_file(BATCH) == before.batch_file,
               "a batch save stopped by No changed " + BATCH + " in place");
        // A list an earlier batch could not remove stays, untouched, when this one ended before
        // it wrote its own.
        expect(plan.refused.onward || !std::filesystem::exists(BATCH + "~") ||
                   read_file(BATCH + "~") == before.list_beside,
               "a batch save stopped by No left its list beside the batch file");
    }
    const int16_t stopped = current_slot;
    for (const auto& [name, old_set] : before.stored) {
        if (stored_set(name) == old_set) continue;
        int16_t saver = 0;
        for (int16_t slot = 1; slot <= roster_count; ++slot)
            if (name_of(slot) == name && saver != stopped) saver = slot;
        const bool reached = plan.step == Step::batch_save ? saver <= stopped : saver == stopped;
        expect(saver > 0 && reached,
               "the program ended by No at slot " + std::to_string(stopped) +
                   " and the set of \"" + name + "\" (slot " + std::to_string(saver) +
                   ") changed: " + where_sets_differ(old_set, stored_set(name)));
    }
}

// False once the program has ended.
bool run_step(FuzzedDataProvider& input, int number) {
    const std::optional<StepPlan> plan = plan_step(input);
    if (!plan) return true;
    step_told = "step " + std::to_string(number) + " (" + step_name(plan->step) + " on slot " +
                std::to_string(plan->slot) + ")";
    if (tracing) trace_step(*plan);
    const BeforeStep before;
    const std::optional<StoredCharacter> edited =
        plan->edit == Edit::skills || plan->edit == Edit::weapons
            ? std::optional(after_editor_keys(recorded(plan->slot), plan->keys))
            : std::nullopt;
    const Performed performed = perform(*plan, input);
    if (tracing) {
        std::fprintf(stderr,
                     "  agreed %zu, removals agreed %zu, said saved %zu, error dialogs %d%s\n",
                     shown.agreed.size(), shown.removal_agreed.size(), shown.said_saved.size(),
                     shown.dialogs, performed.ended ? ", the program ended" : "");
    }
    check_roster_within_tables();
    expect(roster_count < SLOTS, "the roster grew past the steps' reach");
    if (is_saving(plan->step))
        after_save(before, plan->step == Step::batch_save, performed.ended);
    else
        follow_step(*plan, before, edited);
    if (performed.ended) {
        check_ended_by_no(before, *plan);
        return false;
    }
    if (plan->step == Step::batch_save)
        expect(performed.refused || !shown.batch_named || !std::filesystem::exists(BATCH + "~"),
              "a batch save left its list beside the batch file");
    const int removed_by_step = plan->step == Step::remove ? before.count - roster_count : 0;
    const int16_t count = roster_count;
    const bool ended = return_to_main_menu();
    check_roster_within_tables();
    follow_removals(removed_by_step + count - roster_count);
    return !ended;
}

// Every set the model knows of loads as the model allows.
void check_every_set() {
    step_told = "the final loads";
    roster_count = 0;
    for (const auto& [name, set] : look_at_disk().sets) {
        expect(take_next_roster_slot(), "no slot for the final loads");
        count_current_slot();
        rt_str_assign(character_name(1).text, name);
        host.script({});
        load_character(LOAD_INTO_SLOT, 1);
        check_loaded(current_slot == 1 ? 1 : 0, name);
        roster_count = 0;
    }
}

// The roster's character in `slot`: a new one named from the pool, or a copy loaded from the
// files of a name saved before (often the name the copy before it was loaded from), which owns
// them: several copies own one set.
void set_up_slot(FuzzedDataProvider& input, int16_t slot,
                 const std::vector<std::string>& saved_before) {
    const int kind = saved_before.empty() ? 0 : input.ConsumeIntegralInRange(0, 2);
    if (kind == 0) {
        make_character(input, slot, name_from(input));
        return;
    }
    const std::string& copied_before = model.owns[slot - 1];
    const std::string name =
        kind == 2 && !copied_before.empty()
            ? copied_before
            : saved_before[input.ConsumeIntegralInRange<size_t>(0, saved_before.size() - 1)];
    rt_str_assign(character_name(slot).text, name);
    load_character(LOAD_INTO_SLOT, slot);
    check_loaded(slot, name);
    model.owns[slot] = name;
    for (int changes = input.ConsumeIntegralInRange(0, 2); changes > 0; --changes)
        vary_a_field(input, slot);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_program_in_private_folder(host);
    host.on_frame(read_frame);
    host.on_shown([] { screen = handed; });
    host.on_key(read_key);
    host.on_error_dialog(answer_error_dialog);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    step_told = "the roster's set-up";
    reset_roster();
    model = Model{};
    std::vector<std::string> saved_before;
    for (const std::string& name : POOL) {
        if (!input.ConsumeBool()) continue;
        make_character(input, SLOTS, stem(name));
        const auto version = [&] { return std::to_string(input.ConsumeIntegral<int16_t>()); };
        write_set(SLOTS, version() + "," + version() + "," + version());
        if (tracing) std::fprintf(stderr, "saved before: \"%s\"\n", stem(name).c_str());
        model.may_hold[stem(name)] = {saved_fields(SLOTS)};
        saved_before.push_back(stem(name));
    }
    roster_count = input.ConsumeIntegralInRange<int16_t>(0, ROSTER_MOST);
    // The roster as the harness made it: from here on the model's record of each character.
    for (int16_t slot = 1; slot <= roster_count; ++slot) {
        set_up_slot(input, slot, saved_before);
        model.roster.push_back(saved_fields(slot));
    }
    const int steps = input.ConsumeIntegralInRange(0, STEPS_MOST);
    bool running = true;
    for (int step = 1; step <= steps && running; ++step) running = run_step(input, step);
    if (!running) restart_program(host);
    check_every_set();
    check_and_reset_working_folder("save_round_trip_fuzz");
    return 0;
}

/*
 * Works out what a character slot should hold after loading from a set of files, reads back what a
 * slot actually holds, and compares the two. The first line of the .pc1 text gives the name,
 * homeland, occupation and two flags. The .pc2, .pc3 and .pc4 files are read as fixed-size binary
 * records. A failed comparison names the step, slot, file, record, field and byte offset. The
 * per-type field tables from fields_of drive both the check that a slot matches and the check that
 * two characters differ in every field.
 */
#include "stored_character.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

// A field of a record: where its bytes lie in the row.
struct Field {
    // Name is the member's own identifier as text; offset and size are in bytes within the row.
    const char* name;
    size_t offset, size;
};

// The stringized member gives the name, and offsetof and sizeof give where the member's bytes sit
// inside Row.
#define FIELD(Row, member) Field{#member, offsetof(Row, member), sizeof(Row::member)}

// Only the three specializations below are defined, so any other Row type fails at link time.
template <typename Row>
const std::vector<Field>& fields_of();

template <>
const std::vector<Field>& fields_of<CharacteristicRow>() {
    // The table is built once, on the first call, and the same vector is returned after that.
    static const std::vector<Field> fields = {
        FIELD(CharacteristicRow, name),  FIELD(CharacteristicRow, abbreviation),
        FIELD(CharacteristicRow, roll),  FIELD(CharacteristicRow, value),
        FIELD(CharacteristicRow, maximum), FIELD(CharacteristicRow, reserved)};
    return fields;
}

template <>
const std::vector<Field>& fields_of<SkillRow>() {
    static const std::vector<Field> fields = {
        FIELD(SkillRow, id),    FIELD(SkillRow, name),
        FIELD(SkillRow, category), FIELD(SkillRow, value),
        FIELD(SkillRow, base),  FIELD(SkillRow, category_modifier),
        FIELD(SkillRow, bonus_count), FIELD(SkillRow, experience_check)};
    return fields;
}

template <>
const std::vector<Field>& fields_of<WeaponRow>() {
    static const std::vector<Field> fields = {
        FIELD(WeaponRow, id),       FIELD(WeaponRow, weapon_class),
        FIELD(WeaponRow, name),     FIELD(WeaponRow, base),
        FIELD(WeaponRow, category_modifier), FIELD(WeaponRow, min_str),
        FIELD(WeaponRow, min_dex),  FIELD(WeaponRow, damage),
        FIELD(WeaponRow, strike_rank), FIELD(WeaponRow, enc),
        FIELD(WeaponRow, max_hit_points), FIELD(WeaponRow, current_hit_points),
        FIELD(WeaponRow, skill_id), FIELD(WeaponRow, bonus_count),
        FIELD(WeaponRow, handled),  FIELD(WeaponRow, experience_check),
        FIELD(WeaponRow, value)};
    return fields;
}

#undef FIELD

// These are inclusive upper bounds for inside(), so ids from 0 to the count pass.
constexpr int16_t LAST_SKILL_ROW = SKILL_COUNT, LAST_WEAPON_ROW = WEAPON_COUNT;
// A .pc4 at least this long holds every weapon record in full.
constexpr size_t FULL_PC4_BYTES = WEAPON_COUNT * sizeof(WeaponRow);

// Writes each byte as two lowercase hex digits separated by spaces, so bytes 0x01 and 0xff give
// "01 ff". Zero bytes give "".
std::string hex(const void* bytes, size_t size) {
    std::string text;
    char pair[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<const unsigned char*>(bytes)[i]);
        text += (i == 0 ? "" : " ") + std::string(pair);
    }
    return text;
}

// The abort after check means this never returns, even if check itself does.
[[noreturn]] void fail(const std::string& message) {
    check(false, message.c_str());
    std::abort();
}

// ---- reading the files ----

// The first line of a .pc1 as its eight fields (three numbers, three quoted texts, two numbers),
// blanks allowed around each; a number is an optional minus and one to five digits.
std::optional<std::vector<std::string>> pc1_fields(std::string_view text) {
    // Only text before the first CR or LF counts. With neither present, the whole text is the
    // line.
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    constexpr bool QUOTED[] = {false, false, false, true, true, true, false, false};
    std::vector<std::string> fields;
    size_t at = 0;
    const auto skip_blanks = [&] {
        while (at < line.size() && line[at] == ' ') ++at;
    };
    for (const bool quoted : QUOTED) {
        // Every field after the first must be preceded by a comma, and blanks are allowed before
        // it.
        if (!fields.empty()) {
            skip_blanks();
            if (at == line.size() || line[at] != ',') return std::nullopt;
            ++at;
        }
        skip_blanks();
        const size_t start = at;
        if (quoted) {
            // A quoted field must open with '"' and ends at the very next '"', so a field cannot
            // contain a quote. An empty "" is accepted.
            const size_t close = at < line.size() && line[at] == '"' ? line.find('"', at + 1)
                                                                    : std::string_view::npos;
            if (close == std::string_view::npos) return std::nullopt;
            fields.emplace_back(line.substr(start + 1, close - start - 1));
            at = close + 1;
            continue;
        }
        // The kept text includes the minus, so "-12" is stored as "-12". A lone "-" or "-123456"
        // is rejected below.
        if (at < line.size() && line[at] == '-') ++at;
        const size_t digits = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
        if (at == digits || at - digits > 5) return std::nullopt;
        fields.emplace_back(line.substr(start, at - start));
    }
    skip_blanks();
    // Anything other than spaces after the eighth field rejects the line. Tabs do not count as
    // blanks.
    if (at != line.size()) return std::nullopt;
    return fields;
}

std::optional<int16_t> int16_of(const std::string& digits) {
    // The input has already passed pc1_fields, so it is at most five digits with an optional minus
    // and fits a long. The range check then rejects values such as 40000.
    const long value = std::stol(digits);
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}

// Both ends are inclusive. Characteristic rows carry no ids, so they always pass.
bool inside(int32_t row, int16_t last) { return row >= 0 && row <= last; }
bool points_inside(const CharacteristicRow&) { return true; }
bool points_inside(const SkillRow& row) { return inside(row.id, LAST_SKILL_ROW); }
bool points_inside(const WeaponRow& row) {
    return inside(row.id, LAST_WEAPON_ROW) && inside(row.skill_id, LAST_SKILL_ROW);
}

// Row r from (r - 1) x the row's size on, zero bytes past the end of the file or for a file not
// there; the blank row where the row points outside the tables.
template <typename Row, size_t N>
void read_rows(std::array<Row, N>& rows, const std::string* file) {
    // Row r is copied from byte r × sizeof(Row). Bytes past the end of the file stay zero, so a
    // file holding one and a half rows gives a half-zeroed second row and all-zero rows after it.
    for (size_t r = 0; r < N; ++r) {
        Row row{};
        const size_t from = r * sizeof(Row);
        if (file != nullptr && from < file->size())
            std::memcpy(&row, file->data() + from, std::min(sizeof(Row), file->size() - from));
        // A rejected row leaves rows[r] untouched. In loaded_from that is the blank character's
        // row.
        if (points_inside(row)) rows[r] = row;
    }
}

const std::string* file_of(const CharacterFiles& files, const char* extension) {
    const auto found = files.find(extension);
    // The pointer points into files and is valid only while that map lives.
    return found == files.end() ? nullptr : &found->second;
}

// ---- comparing ----

template <typename Row, size_t N>
void check_rows(int16_t slot, const std::array<Row, N>& expected, const std::array<Row, N>& held,
                const char* file, const std::string& step) {
    for (size_t r = 0; r < N; ++r) {
        // Rows that match byte for byte are skipped. Otherwise the first differing field in table
        // order is reported.
        if (std::memcmp(&expected[r], &held[r], sizeof(Row)) == 0) continue;
        for (const Field& field : fields_of<Row>()) {
            const char* want = reinterpret_cast<const char*>(&expected[r]) + field.offset;
            const char* got = reinterpret_cast<const char*>(&held[r]) + field.offset;
            if (std::memcmp(want, got, field.size) == 0) continue;
            // The byte offset follows the same layout read_rows uses. For example, record 3 with a
            // field at offset 4 is reported at 2 × sizeof(Row) + 4.
            fail(step + ": slot " + std::to_string(slot) + " " + file + " record " +
                 std::to_string(r + 1) + " field " + field.name + " (byte " +
                 std::to_string(r * sizeof(Row) + field.offset) + " of the file): expected " +
                 hex(want, field.size) + ", the slot holds " + hex(got, field.size));
        }
    }
}

void check_value(int16_t slot, const std::string& expected, const std::string& held,
                 const std::string& where, const std::string& step) {
    // The comparison is exact, so trailing blanks count. printable makes any difference visible in
    // the message.
    if (expected == held) return;
    fail(step + ": slot " + std::to_string(slot) + " " + where + ": expected \"" +
         printable(expected) + "\", the slot holds \"" + printable(held) + "\"");
}

// Every stored field but the record rows, with where it comes from.
std::vector<std::pair<std::string, std::string>> identity(const StoredCharacter& c) {
    // Both sides come out in the same order, which lets callers pair entries by index. Numeric
    // flags are compared as their decimal text.
    return {{".pc1 field 4 (name)", c.name},
            {".pc1 field 5 (homeland)", c.homeland},
            {".pc1 field 6 (occupation)", c.occupation},
            {".pc1 field 7 (has_characteristics)", std::to_string(c.has_characteristics)},
            {".pc1 field 8 (has_weapons)", std::to_string(c.has_weapons)},
            {"owns_files (the .pc1's name against the stem)", std::to_string(c.owns_files)}};
}

template <typename Row, size_t N>
void check_rows_differ(const std::array<Row, N>& a, const std::array<Row, N>& b, const char* file,
                       const std::string& what) {
    // Fails on the first record field whose bytes are equal, so every field of every record must
    // differ.
    for (size_t r = 0; r < N; ++r)
        for (const Field& field : fields_of<Row>())
            if (std::memcmp(reinterpret_cast<const char*>(&a[r]) + field.offset,
                            reinterpret_cast<const char*>(&b[r]) + field.offset, field.size) == 0)
                fail(what + ": " + file + " record " + std::to_string(r + 1) + " field " +
                     field.name + " is the same in both");
}

}  // namespace

StoredCharacter slot_contents(int16_t slot) {
    StoredCharacter c;
    c.name = rt_str_fixed_view(character_name(slot).text);
    c.homeland = rt_str_fixed_view(homeland_name(slot).text);
    c.occupation = rt_str_fixed_view(occupation_name(slot).text);
    c.has_characteristics = has_characteristics(slot);
    c.has_weapons = has_weapons(slot);
    c.owns_files = owns_files(slot);
    // The accessors count records from 1, while the arrays start at 0.
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r)
        c.characteristics[r - 1] = characteristics(r, slot);
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) c.skills[r - 1] = skills(r, slot);
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) c.weapons[r - 1] = weapons(r, slot);
    return c;
}

// Starts from blank and carries over from earlier the last skill record's name, category and base,
// plus each characteristic's maximum and reserved values.
StoredCharacter blanked(const StoredCharacter& blank, const StoredCharacter& earlier) {
    StoredCharacter c = blank;
    SkillRow& last = c.skills[SKILL_COUNT - 1];
    const SkillRow& held = earlier.skills[SKILL_COUNT - 1];
    std::memcpy(last.name, held.name, sizeof last.name);
    std::memcpy(last.category, held.category, sizeof last.category);
    last.base = held.base;
    for (size_t r = 0; r < c.characteristics.size(); ++r) {
        c.characteristics[r].maximum = earlier.characteristics[r].maximum;
        c.characteristics[r].reserved = earlier.characteristics[r].reserved;
    }
    return c;
}

std::string printable(std::string_view text) {
    std::string shown;
    char escaped[5];
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A backslash is escaped too (as \x5c), so every "\x" in the output marks an escape. A tab
        // becomes \x09.
        if (byte >= 32 && byte < 127 && c != '\\') {
            shown += c;
            continue;
        }
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        shown += escaped;
    }
    return shown;
}

std::string padded(std::string_view text) {
    // Cuts the text to IDENTITY_LENGTH and pads it with spaces to that length, so shorter names
    // end in blanks.
    std::string fixed(text.substr(0, IDENTITY_LENGTH));
    fixed.resize(IDENTITY_LENGTH, ' ');
    return fixed;
}

std::optional<StoredCharacter> loaded_from(std::string_view stem, const CharacterFiles& files,
                                           const StoredCharacter& blank) {
    const std::string* pc1 = file_of(files, ".pc1");
    // Without a .pc1, or with a stem that can_name_a_data_file rejects, there is nothing to load.
    if (!can_name_a_data_file(stem) || pc1 == nullptr) return std::nullopt;
    const std::optional<std::vector<std::string>> fields = pc1_fields(*pc1);
    if (!fields) return std::nullopt;
    std::optional<int16_t> numbers[8];
    // Fields 1–3 are only checked to be in int16 range. Fields 7 and 8 become the two flags.
    for (size_t i : {0, 1, 2, 6, 7})
        if (!(numbers[i] = int16_of((*fields)[i]))) return std::nullopt;
    StoredCharacter c = blank;
    c.name = padded((*fields)[3]);
    // The name is checked after padding, so any trailing spaces are part of what is tested.
    if (!can_name_a_data_file(c.name)) return std::nullopt;
    c.homeland = padded((*fields)[4]);
    c.occupation = padded((*fields)[5]);
    c.has_characteristics = *numbers[6];
    c.has_weapons = *numbers[7];
    // The padded name is compared with the stem, so the stem must match including any padding
    // spaces.
    c.owns_files = c.name == stem ? 1 : 0;
    read_rows(c.characteristics, file_of(files, ".pc2"));
    read_rows(c.skills, file_of(files, ".pc3"));
    // Skill records 114 and 115 get their own record number as id whenever the .pc3 left that id
    // at zero.
    for (int16_t id : {114, 115})
        if (c.skills[id - 1].id == 0) c.skills[id - 1].id = id;
    const std::string* pc4 = file_of(files, ".pc4");
    // Weapons are read when the flag is 1 or the .pc4 is complete. With the flag at 1 and no .pc4,
    // every weapon row becomes zero. Otherwise the blank's weapons stay.
    if (c.has_weapons == 1 || (pc4 != nullptr && pc4->size() >= FULL_PC4_BYTES))
        read_rows(c.weapons, pc4);
    return c;
}

void check_slot_holds(int16_t slot, const StoredCharacter& expected, const std::string& step) {
    const StoredCharacter held = slot_contents(slot);
    // Identity values are checked before the rows, and the first mismatch fails. A wrong name is
    // therefore reported ahead of any record difference.
    const auto want = identity(expected), got = identity(held);
    for (size_t i = 0; i < want.size(); ++i)
        check_value(slot, want[i].second, got[i].second, want[i].first, step);
    check_rows(slot, expected.characteristics, held.characteristics, ".pc2", step);
    check_rows(slot, expected.skills, held.skills, ".pc3", step);
    check_rows(slot, expected.weapons, held.weapons, ".pc4", step);
}

void check_differs_in_every_field(const StoredCharacter& a, const StoredCharacter& b,
                                  const std::string& what) {
    // Each identity value must differ, and so must every field of every .pc2, .pc3 and .pc4
    // record.
    const auto of_a = identity(a), of_b = identity(b);
    for (size_t i = 0; i < of_a.size(); ++i)
        if (of_a[i].second == of_b[i].second)
            fail(what + ": " + of_a[i].first + " is the same in both");
    check_rows_differ(a.characteristics, b.characteristics, ".pc2", what);
    check_rows_differ(a.skills, b.skills, ".pc3", what);
    check_rows_differ(a.weapons, b.weapons, ".pc4", what);
}

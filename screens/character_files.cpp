#include "screens/character_files.h"

#include <optional>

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

void print_item(std::string_view text, EndLine end_line) {
    rt_print_make_fit(text);
    rt_print_string(text, end_line);
}

void print_at(int16_t row, int16_t column, std::string_view text) {
    rt_locate(row, column);
    print_item(text, EndLine::yes);
}

std::string current_name() { return rt_str_fixed_view(character_name(current_slot).text); }

bool is_placeholder_name(std::string_view name) { return rt_str_equal(name, "Click/Name     ") != 0; }

// Reads the typed name straight into the slot's name field.
void input_name(int16_t row, int16_t column) {
    rt_locate(row, column);
    print_item("->", EndLine::no);
    rt_input(character_name(current_slot).text, InputRule::file_stem);
    if (rt_stop_requested()) rt_exit_program();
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

// The .pc1 goes to a temporary file first, so a failed save never destroys the last good one.
bool write_pc1(const std::string& path) {
    const std::string temporary = rt_str_concat(path, "~");
    if (rt_open_file(PC1_FILE, temporary, FileMode::output) == 0) return false;
    const bool written = rt_file_print(PC1_FILE, pc1_line()) != 0;
    rt_close_file(PC1_FILE);
    if (written && rt_rename_file(temporary, path) != 0) return true;
    if (rt_file_exists(temporary)) rt_kill_file(temporary);
    return false;
}

template <typename Row>
bool put_records(int32_t number, const std::string& path, RtArray<Row>& table, int16_t rows) {
    if (rt_open_file(number, path, FileMode::records, sizeof(Row)) == 0) return false;
    bool written = true;
    for (int16_t r = 1; r <= rows && written; ++r)
        written = rt_put_record(number, r, rt_byte_element(table(r, current_slot))) != 0;
    rt_close_file(number);
    return written;
}

bool write_character_files(const std::string& name) {
    if (!write_pc1(character_file_path(name, ".pc1"))) return false;
    print_item(".", EndLine::no);
    if (!put_records(PC2_FILE, character_file_path(name, ".pc2"), characteristics,
                     CHARACTERISTIC_COUNT))
        return false;
    print_item(".", EndLine::no);
    if (!put_records(PC3_FILE, character_file_path(name, ".pc3"), skills, SKILL_COUNT))
        return false;
    print_item(".", EndLine::no);
    return put_records(PC4_FILE, character_file_path(name, ".pc4"), weapons, WEAPON_COUNT);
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
    const std::string path = character_file_path(name, ".pc1");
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
void get_records(int32_t number, const std::string& path, RtArray<Row>& table, int16_t rows) {
    if (rt_open_file(number, path, FileMode::records, sizeof(Row)) == 0) return;
    for (int16_t r = 1; r <= rows; ++r)
        rt_get_record(number, r, rt_byte_element(table(r, current_slot)));
    rt_close_file(number);
}

// Weapon rows come from the .pc4 when the set-up has run, and also when a full .pc4 stands
// beside a character saved before it: the gifts of the earlier steps live only there.
void read_weapons(const std::string& name, int16_t saved_has_weapons) {
    const std::string path = character_file_path(name, ".pc4");
    if (saved_has_weapons != 1) {
        if (!rt_file_exists(path)) return;
        if (rt_open_file(PC4_FILE, path, FileMode::records, sizeof(WeaponRow)) == 0) return;
        const bool full = rt_lof(PC4_FILE) >= FULL_PC4_BYTES;
        rt_close_file(PC4_FILE);
        if (!full) return;
    }
    get_records(PC4_FILE, path, weapons, WEAPON_COUNT);
}

void read_character(const Pc1Fields& fields) {
    rt_str_assign(character_name(current_slot).text, fields.character_name);
    rt_str_assign(homeland_name(current_slot).text, fields.homeland_name);
    rt_str_assign(occupation_name(current_slot).text, fields.occupation_name);
    has_characteristics(current_slot) = fields.has_characteristics;
    has_weapons(current_slot) = fields.has_weapons;
    const std::string name = current_name();
    get_records(PC2_FILE, character_file_path(name, ".pc2"), characteristics, CHARACTERISTIC_COUNT);
    get_records(PC3_FILE, character_file_path(name, ".pc3"), skills, SKILL_COUNT);
    if (skills(114, current_slot).id == 0) skills(114, current_slot).id = 114;
    if (skills(115, current_slot).id == 0) skills(115, current_slot).id = 115;
    read_weapons(name, fields.has_weapons);
}

void report_missing_character() {
    print_at(12, 8, "Character not present.");
    print_at(13, 5, "Check spelling and try again.");
    rt_sleep(3);
    // The slot is left blank, so nothing typed or half-read stays behind in it.
    give_back_current_slot();
}

}  // namespace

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

void save_character() {
    show_dialog_screen();
    rt_locate(1, 16);
    rt_color(palette[14]);
    print_item("SAVE PC", EndLine::yes);
    rt_color(palette[15]);
    if (is_placeholder_name(current_name())) {
        print_at(3, 8, "Input name of character");
        input_name(5, 10);
    }
    print_item("Saving ", EndLine::no);
    const std::string name = current_name();
    if (!is_valid_file_stem(name) || !write_character_files(name)) {
        show_save_failed();
        return;
    }
    print_at(10, 10, rt_str_concat(character_file_path(name, ".pc4"), " saved."));
}

void load_character(std::string_view mode, int16_t slot) {
    if (rt_str_equal(mode, "I")) {
        if (!take_next_roster_slot()) return;
        count_current_slot();
        show_dialog_screen();
        rt_locate(1, 13);
        rt_color(palette[14]);
        print_item("LOAD CHARACTER", EndLine::yes);
        rt_color(palette[15]);
        print_at(4, 1, "Input name of character");
        input_name(6, 10);
    } else {
        current_slot = slot;
    }
    const std::optional<Pc1Fields> fields = read_pc1(current_name());
    if (!fields) {
        report_missing_character();
        return;
    }
    read_character(*fields);
}

#include "screens/batch_files.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "screens/character_files.h"

namespace {

// The character files use numbers 1 to 4, so the batch file stays open while they are written.
constexpr int32_t BATCH_FILE = 5;

void show_batch_screen(std::string_view title) {
    show_dialog_screen();
    rt_locate(1, 15);
    rt_print_string(title, EndLine::yes);
    rt_print_string("", EndLine::yes);
}

// The batch screen: its title, then the prompt two rows lower; gives the typed name + ".btc".
std::string ask_batch_file(std::string_view title, std::string_view prompt) {
    show_batch_screen(title);
    rt_locate(3, 1);
    rt_print_string(prompt, EndLine::no);
    std::string name;
    input_line(name);
    return rt_str_concat(name, ".btc");
}

std::string batch_line(int16_t slot) {
    return rt_str_concat(rt_str_concat("\"", rt_str_fixed_view(character_name(slot).text)), "\"");
}

// Puts the next listed character into the slot after the characters loaded so far. The slot is
// counted before the load: a missing character takes it back out again, which leaves
// `roster_count` and `current_slot` on the last character really loaded. False, with nothing
// read, when the roster is full.
bool load_listed_character() {
    if (!take_next_roster_slot()) return false;
    count_current_slot();
    const int16_t slot = current_slot;
    rt_file_input_string(BATCH_FILE, character_name(slot).text);
    load_character(LOAD_INTO_SLOT, slot);
    if (current_slot != slot) return true;
    compute_derived_attributes(slot);
    compute_category_modifiers(slot);
    return true;
}

// A name two roster characters share would save both into one set of files. Characters still
// unnamed are not counted: each is asked for a name as it is saved.
std::optional<std::string> shared_name() {
    std::set<std::string> names;
    for (int32_t slot = 1; slot <= roster_count; ++slot) {
        const std::string name = rt_str_fixed_view(character_name(static_cast<int16_t>(slot)).text);
        if (!is_placeholder_name(name) && !names.insert(name).second) return name;
    }
    return std::nullopt;
}

bool refused_for_shared_name() {
    const std::optional<std::string> name = shared_name();
    if (!name) return false;
    show_batch_screen("BATCH SAVE");
    rt_locate(3, 1);
    rt_print_string(rt_str_concat(rt_str_concat("Two characters are named ", rt_rtrim(*name)), "."),
                    EndLine::yes);
    rt_print_string("Rename one and save the roster again.", EndLine::yes);
    rt_sleep(3);
    return true;
}

}  // namespace

void save_batch() {
    if (refused_for_shared_name()) return;
    const std::string path = ask_batch_file("BATCH SAVE", "Name for the batch: ");
    if (rt_open_file(BATCH_FILE, path, FileMode::output) == 0) return;
    const int16_t shown = current_slot;
    for (int32_t slot = 1; slot <= roster_count; ++slot) {
        current_slot = static_cast<int16_t>(slot);
        // The files first: an unnamed character is listed under the name it is saved with.
        save_character();
        rt_file_print(BATCH_FILE, batch_line(current_slot));
    }
    rt_close_file(BATCH_FILE);
    current_slot = shown;
}

void load_batch() {
    const std::string path = ask_batch_file("BATCH LOAD", "Input batch name: ");
    if (rt_open_file(BATCH_FILE, path, FileMode::input) == 0) return;
    // The batch replaces the roster: its characters go into the slots from 1 on.
    if (rt_eof(BATCH_FILE) == 0) empty_roster();
    while (rt_eof(BATCH_FILE) == 0)
        if (!load_listed_character()) break;
    rt_close_file(BATCH_FILE);
}

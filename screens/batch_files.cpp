#include "screens/batch_files.h"

#include <cstdint>
#include <initializer_list>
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

// The batch save's screen with a message from row 3, for 3 seconds or until a key.
void show_batch_save_message(std::initializer_list<std::string> lines) {
    show_batch_screen("BATCH SAVE");
    rt_locate(3, 1);
    for (const std::string& line : lines) rt_print_string(line, EndLine::yes);
    rt_sleep(3);
}

bool refused_for_shared_name() {
    const std::optional<std::string> name = shared_name();
    if (!name) return false;
    show_batch_save_message(
        {rt_str_concat(rt_str_concat("Two characters are named ", rt_rtrim(*name)), "."),
         "Rename one and save the roster again."});
    return true;
}

struct RosterSaved {
    int32_t characters = 0;
    bool listed = true;  // every line of the list was written
};

// Each roster character's files first, then its line: an unnamed character is listed under the
// name it is saved with, and a character whose save did not happen is not listed at all.
RosterSaved save_every_character() {
    RosterSaved saved;
    for (int32_t slot = 1; slot <= roster_count; ++slot) {
        current_slot = static_cast<int16_t>(slot);
        if (!save_character()) continue;
        ++saved.characters;
        saved.listed = rt_file_print(BATCH_FILE, batch_line(current_slot)) != 0 && saved.listed;
    }
    return saved;
}

// The list replaces the batch file only whole, flushed to the disk, and only when it lists a
// character saved now: an empty list (a roster of nobody, or of nobody saved) would lose the old
// one for nothing.
void put_list_in_place(const std::string& list, const std::string& path, RosterSaved saved) {
    const bool whole = saved.listed && rt_flush_file(BATCH_FILE) != 0;
    rt_close_file(BATCH_FILE);
    const bool replaces = whole && saved.characters > 0;
    if (replaces && rt_rename_file(list, path) != 0) {
        rt_flush_folder_of(path);
        return;
    }
    rt_kill_file(list);
}

// No at an error dialog ends the program part way, in the roster's saves or the list's own
// changes: the list goes with it (unless it is in place already), so that the old batch file is
// the only one left.
RosterSaved save_roster_and_put_list_in_place(const std::string& list, const std::string& path) {
    try {
        const RosterSaved saved = save_every_character();
        put_list_in_place(list, path, saved);
        return saved;
    } catch (const ProgramExit&) {
        if (rt_plain_file_exists(list) != 0) rt_kill_file(list);
        throw;
    }
}

// Opening the batch file for output would empty it, so a batch file that is there is opened to
// add to it: whatever refuses that (a read-only file, a folder) raises its error before any
// character is saved, not at the rename after the last.
bool batch_file_may_be_written(const std::string& path) {
    if (rt_file_exists(path) == 0 && rt_folder_exists(path) == 0) return true;
    if (rt_open_file(BATCH_FILE, path, FileMode::append) == 0) return false;
    rt_close_file(BATCH_FILE);
    return true;
}

std::string count_text(int32_t count) { return rt_ltrim(rt_str_of_integer(count)); }

}  // namespace

// The list is written beside the batch file and takes its place after the last character's
// turn, so a batch stopped part way (the window closed at a name, No at an error) leaves the old
// batch file as it was.
void save_batch() {
    if (refused_for_shared_name()) return;
    const std::string path = ask_batch_file("BATCH SAVE", "Name for the batch: ");
    const std::string list = rt_str_concat(path, "~");
    if (!batch_file_may_be_written(path)) return;
    if (rt_create_file(BATCH_FILE, list, FileMode::output) == 0) return;
    const int16_t shown = current_slot;
    const int32_t characters = roster_count;
    const RosterSaved saved = save_roster_and_put_list_in_place(list, path);
    current_slot = shown;
    if (saved.characters == characters) return;
    show_batch_save_message({rt_str_concat(
        rt_str_concat(count_text(saved.characters), rt_str_concat(" of ", count_text(characters))),
        " characters saved.")});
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

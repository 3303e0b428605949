// Saving characters (S and the batch save) and loading them back, with names that clash, the
// Replace and removal questions answered either way, keys typed ahead or held, and the disk
// refusing one change or every change from some point on.
//
// The input, read with libFuzzer's data provider: the characters already saved by somebody else,
// the roster (names from a small pool, so that they clash, and changed values), then a few steps:
// S on a character, the batch save, a rename, a removal, a load by name (a name the roster may
// already hold), the batch load, a change of a value. Each step types keys from the input (names
// of the pool, Y, N, Enter, a held Y, any byte) as the program asks; a name, Y or Enter may be
// typed ahead of the screen that reads it (also while a message such as "Not saved." is shown),
// and a held Y repeats. Keys the step leaves, and those typed ahead past it, then reach the main
// menu as commands. A save may run with the disk refusing the n-th change at one kind of path
// (a temporary, a record of it, the marker, a rename, a folder's flush, the batch file), so a
// refusal reaches every change a save or batch save makes.
//
// A model follows the steps: which contents each character's set may hold (the old ones, or
// those of any save tried since; exactly the saved ones once " saved." was shown or the batch
// file lists the character), which roster character owns each set (the one that wrote it last:
// loaded from it or saved to it under its present name; another's save to those files or a
// rename ends that), and which keys were fresh presses typed while a question was shown. It
// checks:
// - every load gives contents the model allows: a whole old or a whole new set, never a mix, and
//   always the contents of the last save that said " saved.";
// - a set of files that existed is replaced only by its owner, or after a fresh Y typed while
//   its Replace question was shown (or when a save stopped part way is put in place);
// - a character is removed only after a fresh Y typed while its removal question was shown, and
//   the program never ends without a Q typed at the main menu;
// - a save or a name never makes two roster characters share a name;
// - a batch file lists only characters whose files are there and hold them, and a batch save
//   leaves no list beside the batch file unless the disk refused a change;
// - the roster stays within the tables, and nothing leaves the program's folder.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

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
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "screens/batch_files.h"
#include "screens/character_edit.h"
#include "screens/character_files.h"
#include "screens/main_menu.h"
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

std::string stem(const std::string& name) { return name + std::string(15 - name.size(), ' '); }
std::string name_of(int16_t slot) {
    return std::string(rt_str_fixed_view(character_name(slot).text));
}
std::string data_path(const std::string& name, const char* extension) {
    return "data/" + name + extension;
}

// ---- what a set of files holds ----

using Contents = std::string;  // the saved fields' bytes; empty: no character loads
const Contents ABSENT;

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
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) append(bytes, characteristics(r, slot));
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) append(bytes, skills(r, slot));
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) append(bytes, weapons(r, slot));
    return bytes;
}

template <typename T>
void take(const Contents& bytes, size_t& at, T& value) {
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
}

// The reverse of saved_fields.
void put_fields(const Contents& bytes, int16_t slot) {
    size_t at = 0;
    for (auto* text : {&character_name, &homeland_name, &occupation_name})
        take(bytes, at, (*text)(slot));
    take(bytes, at, has_characteristics(slot));
    take(bytes, at, has_weapons(slot));
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) take(bytes, at, characteristics(r, slot));
    for (int16_t r = 1; r <= SKILL_COUNT; ++r) take(bytes, at, skills(r, slot));
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) take(bytes, at, weapons(r, slot));
}

template <typename Row>
std::string records(const RtArray<Row>& table, int16_t rows, int16_t slot) {
    std::string bytes;
    for (int16_t r = 1; r <= rows; ++r) append(bytes, table(r, slot));
    return bytes;
}

// The bytes of the four files that hold the slot's character, .pc1 to .pc4.
std::vector<std::string> set_files(int16_t slot) {
    const auto text = [&](const RtArray<IdentityText>& table) {
        return "\"" + std::string(rt_str_fixed_view(table(slot).text)) + "\",";
    };
    return {"2,0,0," + text(character_name) + text(homeland_name) + text(occupation_name) +
                std::to_string(has_characteristics(slot)) + "," +
                std::to_string(has_weapons(slot)) + "\r\n",
            records(characteristics, CHARACTERISTIC_COUNT, slot),
            records(skills, SKILL_COUNT, slot), records(weapons, WEAPON_COUNT, slot)};
}

// Somebody else's character, saved before the program started.
void write_set(int16_t slot) {
    const std::vector<std::string> files = set_files(slot);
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

// Whether the files of the slot's name hold the slot's character, byte for byte (or will once a
// set left half renamed is put in place).
bool set_holds(int16_t slot) {
    const std::vector<std::string> files = set_files(slot);
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream file(stored_file(name_of(slot), EXTENSIONS[i]), std::ios::binary);
        if (!file || std::string(std::istreambuf_iterator<char>(file), {}) != files[i])
            return false;
    }
    return true;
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

void change_a_value(FuzzedDataProvider& input, int16_t slot) {
    const auto value = input.ConsumeIntegral<int16_t>();
    switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            characteristics(input.ConsumeIntegralInRange<int16_t>(1, CHARACTERISTIC_COUNT), slot)
                .value = value;
            break;
        case 1:
            skills(input.ConsumeIntegralInRange<int16_t>(1, SKILL_COUNT), slot).value = value;
            break;
        case 2:
            weapons(input.ConsumeIntegralInRange<int16_t>(1, WEAPON_COUNT), slot).value = value;
            break;
        case 3:
            weapons(input.ConsumeIntegralInRange<int16_t>(1, WEAPON_COUNT), slot)
                .current_hit_points = value;
            break;
        case 4: rt_str_assign(homeland_name(slot).text, identity_text(input)); break;
        default:
            has_characteristics(slot) = value;
            has_weapons(slot) = input.ConsumeIntegral<int16_t>();
    }
}

std::string name_from(FuzzedDataProvider& input) {
    const size_t pick = input.ConsumeIntegralInRange<size_t>(0, std::size(POOL));
    return pick == std::size(POOL) ? PLACEHOLDER : stem(POOL[pick]);
}

void make_character(FuzzedDataProvider& input, int16_t slot, const std::string& name) {
    init_character_slot(slot);
    rt_str_assign(character_name(slot).text, name);
    for (int changes = input.ConsumeIntegralInRange(0, 4); changes > 0; --changes)
        change_a_value(input, slot);
}

// Keys for one step: the fixed ones it starts with, then names of the pool, Y, N, Enter, a held
// Y or any byte, as the input says. A name, a Y or an Enter may be typed ahead, without waiting
// for the screen that reads it; a held Y repeats ahead of the next screen. N and other bytes
// come only in answer to what is shown, so no key the steps type at the main menu runs a
// command but R.
std::deque<ScriptKey> keys_from(FuzzedDataProvider& input, const std::string& first) {
    std::deque<ScriptKey> keys;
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
                keys.emplace_back("Y");
                for (int n = input.ConsumeIntegralInRange(1, REPEATS_MOST); n > 0; --n)
                    keys.emplace_back("Y", true, KeyStroke::repeat);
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

    std::set<Contents> allowed(const std::string& name) const {
        const auto found = may_hold.find(name);
        return found == may_hold.end() ? std::set<Contents>{ABSENT} : found->second;
    }
};

Model model;

// What the screen shows as last presented: the questions a fresh key may answer.
struct Screen {
    std::string replace_asked;  // the name of an unanswered Replace question, or ""
    bool removal_asked = false;  // an unanswered "Do you wish to proceed?"
    int removal_question = 0;    // counts the removal questions shown
    int16_t removal_slot = 0;    // the slot the removal question names
};

// The main menu shows the sheet; every step and command it runs shows a screen of its own.
bool at_main_menu() { return rt_visible_screen() == sheet_screen; }

Screen screen;

// What the player was shown, and typed, during a step.
struct Shown {
    std::set<std::string> agreed;                // names a fresh Y answered the Replace question of
    std::map<int, int16_t> removal_agreed;       // removal questions a fresh Y answered: slots
    bool quit_at_main_menu = false;              // a Q typed while the main menu was shown
    std::map<std::string, Contents> said_saved;  // names shown with " saved.", and what was saved
    std::string batch_count;                     // "<k> of <n>" of a batch that saved not all
    bool batch_named = false;                    // the batch save asked for the batch's name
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
    static std::unordered_map<uint64_t, std::string> known_rows;
    if (known_rows.size() > 4096) known_rows.clear();
    std::vector<std::string> lines;
    const size_t row_pixels = static_cast<size_t>(frame.width) * 16;
    for (size_t top = 0; top + row_pixels <= frame.pixels.size(); top += row_pixels) {
        uint64_t hash = 1469598103934665603ull;
        for (size_t i = top; i < top + row_pixels; ++i)
            hash = (hash ^ frame.pixels[i]) * 1099511628211ull;
        auto [known, added] = known_rows.try_emplace(hash);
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
    const bool removal_was_asked = screen.removal_asked;
    screen = Screen{.removal_question = screen.removal_question,
                    .removal_slot = screen.removal_slot};
    std::string already_saved;
    for (const std::string& line : frame_text(frame)) {
        if (tracing && line.find_first_not_of(' ') != std::string::npos)
            std::fprintf(stderr, "    | %s\n", line.c_str());
        const size_t asked = line.find(" is already saved.");
        if (asked != std::string::npos) already_saved = rt_rtrim(line.substr(0, asked));
        // A question is open while no answer stands after it.
        if (trimmed(line) == "Replace it? (Y/N)" && already_saved.size() <= 15)
            screen.replace_asked = stem(already_saved);
        if (trimmed(line) == "Do you wish to proceed? (Y/N)") screen.removal_asked = true;
        if (line.starts_with(" #") && line.find(" from the list.") != std::string::npos)
            screen.removal_slot = static_cast<int16_t>(std::atoi(line.c_str() + 2));
        const size_t saved = line.find(".pc4 saved.");
        if (saved != std::string::npos && saved >= 20 &&
            line.compare(saved - 20, 5, "data\\") == 0) {
            const std::string name = line.substr(saved - 15, 15);
            const int16_t slot = slot_named(name);
            if (slot > 0) shown.said_saved[name] = saved_fields(slot);
        }
        const size_t count = line.find(" characters saved.");
        if (count != std::string::npos) shown.batch_count = rt_ltrim(line.substr(0, count));
        if (line.starts_with("Name for the batch: ")) shown.batch_named = true;
    }
    if (screen.removal_asked && !removal_was_asked) ++screen.removal_question;
}

// Only a fresh press answers a question: a key typed before the question was on the screen was
// meant for something else, and a held key's repeats are no answer.
void read_key(const ScriptKey& key) {
    if (tracing)
        std::fprintf(stderr, "    typed %s%s\n", key.key == "\r" ? "<Enter>" : key.key.c_str(),
                     key.stroke == KeyStroke::repeat ? " (repeat)" : "");
    if (key.stroke != KeyStroke::press) return;
    const std::string upper = rt_str_ucase(key.key);
    if (upper == "Y" && !screen.replace_asked.empty()) shown.agreed.insert(screen.replace_asked);
    if (upper == "Y" && screen.removal_asked)
        shown.removal_agreed[screen.removal_question] = screen.removal_slot;
    if (upper == "Q" && at_main_menu()) shown.quit_at_main_menu = true;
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
        check(close != std::string::npos, "a batch file line without its closing quote");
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

// Where the loaded contents first differ from each the model allows, for the trace.
void trace_difference(const std::string& name, const Contents& loaded,
                      const std::set<Contents>& allowed) {
    std::fprintf(stderr, "  \"%s\" loads %s\n", name.c_str(),
                 loaded == ABSENT ? "nothing" : "contents");
    for (const Contents& contents : allowed) {
        size_t at = 0;
        while (at < loaded.size() && at < contents.size() && loaded[at] == contents[at]) ++at;
        std::fprintf(stderr,
                     "  loaded %zu bytes, allowed %zu bytes, first difference at byte %zu\n",
                     loaded.size(), contents.size(), at);
    }
}

// What a batch load leaves of `contents`: it computes each character's derived values, which
// hold Dodge and Jump at their figures from DEX. (The slot past the steps' reach is free.)
Contents with_derived_values(const Contents& contents) {
    if (contents == ABSENT) return contents;
    put_fields(contents, SLOTS);
    compute_derived_attributes(SLOTS);
    return saved_fields(SLOTS);
}

enum class Derived { not_computed, computed };

void check_loaded(int16_t slot, const std::string& name, Derived derived = Derived::not_computed) {
    std::set<Contents> allowed = model.allowed(name);
    if (derived == Derived::computed) {
        std::set<Contents> computed;
        for (const Contents& contents : allowed) computed.insert(with_derived_values(contents));
        allowed = computed;
    }
    const Contents loaded = slot == 0 ? ABSENT : saved_fields(slot);
    if (tracing && allowed.count(loaded) == 0) trace_difference(name, loaded, allowed);
    check(allowed.count(loaded) == 1,
          slot == 0 ? "a saved character does not load"
                    : "a character loads other contents than saved (a mix, or an older set)");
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
        check(owner || agreed_to_replace(name),
              "a set of files was replaced without a fresh Y at its Replace question");
    }
}

// A batch file names only characters whose files are there, and says they were saved.
// A batch that saved every character says nothing; one that did not says how many it saved.
void check_batch_count(size_t listed) {
    const std::string all = std::to_string(roster_count) + " of " + std::to_string(roster_count);
    const std::string said = shown.batch_count.empty() ? all : shown.batch_count;
    check(said != all || shown.batch_count.empty(), "a batch that saved all says it did not");
    check(said == std::to_string(listed) + " of " + std::to_string(roster_count),
          "a batch file lists other characters than the batch says it saved");
}

void take_batch_list(const Disk& before, const Disk& after) {
    if (after.batch == before.batch || after.batch == 0) return;
    const Disk now = look_at_disk();
    check_batch_count(batch_names().size());
    for (const std::string& name : batch_names()) {
        check(name.size() == 15 && is_valid_file_stem(name),
              "the batch file lists a name no character is saved under");
        const bool there =
            std::filesystem::exists(data_path(name, ".pc1")) || now.half_saved.count(name);
        check(there, "the batch file lists a character that was not saved");
        const int16_t slot = slot_named(name);
        if (slot <= 0) continue;
        check(now.half_saved.count(name) || set_holds(slot),
              "the batch file lists a character whose files hold another");
        shown.said_saved[name] = saved_fields(slot);
    }
}

// What the checks after a step compare with.
struct BeforeStep {
    Disk disk = look_at_disk();
    std::vector<std::string> names = std::vector<std::string>(SLOTS + 2);
    std::vector<std::string> owned = model.owns;
    std::set<std::pair<int16_t, int16_t>> shared = shared_names();
    int16_t count = roster_count;

    BeforeStep() {
        for (int16_t s = 1; s <= roster_count; ++s) names[s] = name_of(s);
    }
};

// The files belong to the character that wrote them last: a save that put the character's own
// contents in place makes it their only owner among the roster.
void take_ownership(int16_t saver, const std::string& name) {
    for (std::string& owned : model.owns)
        if (owned == name) owned = "";
    model.owns[saver] = name;
}

void after_save(const BeforeStep& before_step, bool batch) {
    const Disk& before = before_step.disk;
    const Disk after = look_at_disk();
    for (const auto& pair : shared_names())
        check(before_step.shared.count(pair) == 1,
              "a save gave a character the name of another in the roster");
    std::vector<int16_t> savers;
    for (int16_t slot = 1; slot <= roster_count; ++slot)
        if (batch || slot == current_slot) savers.push_back(slot);
    check_replaced_sets(before, after, before_step.owned, savers);
    if (batch) take_batch_list(before, after);
    for (const auto& [name, contents] : shown.said_saved) model.may_hold[name] = {contents};
    for (int16_t slot : savers) {
        const std::string name = name_of(slot);
        if (name != before_step.names[slot]) model.owns[slot] = "";
        if (name == PLACEHOLDER) continue;
        if (model.may_hold.count(name) == 0) model.may_hold[name] = model.allowed(name);
        model.may_hold[name].insert(saved_fields(slot));
        // Saved under its name in this step, whether or not the player saw " saved.": a save
        // that failed after replacing a file has still written the set.
        const auto was = before.sets.find(name);
        const auto now = after.sets.find(name);
        const bool replaced = now != after.sets.end() &&
                              (was == before.sets.end() || was->second != now->second);
        if (replaced && set_holds(slot)) take_ownership(slot, name);
    }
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

struct StepPlan {
    Step step;
    int16_t slot;
    std::string load_name;
    std::deque<ScriptKey> keys;
    RefusedChange refused;
};

bool is_saving(Step step) { return step == Step::save || step == Step::batch_save; }

void trace_step(const StepPlan& plan) {
    static const char* const names[] = {"S",    "batch save", "rename", "remove",
                                        "load", "batch load", "change"};
    std::string roster;
    for (int16_t s = 1; s <= roster_count; ++s)
        roster += "[" + name_of(s) + (model.owns[s].empty() ? "" : " owns " + model.owns[s]) + "]";
    std::string typed;
    for (const ScriptKey& key : plan.keys)
        typed += (key.ahead ? "^" : "") + (key.key == "\r" ? "<Enter>" : key.key) +
                 (key.stroke == KeyStroke::repeat ? "+" : "");
    std::fprintf(stderr, "roster %s; step %s on slot %d, keys \"%s\" (^ ahead, + repeat)",
                 roster.c_str(), names[static_cast<int>(plan.step)], plan.slot, typed.c_str());
    if (plan.refused.nth > 0)
        std::fprintf(stderr, ", the disk refusing change %d at %s%s", plan.refused.nth,
                     CHANGE_KINDS[plan.refused.kind].ending, plan.refused.onward ? " and on" : "");
    std::fprintf(stderr, "\n");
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
    const std::string first_keys = step == Step::batch_save || step == Step::batch_load ? "party\r"
                                   : step == Step::load   ? plan.load_name + "\r"
                                   : step == Step::remove ? "Y"
                                                          : "";
    plan.keys = keys_from(input, first_keys);
    if (step == Step::load) plan.keys.resize(first_keys.size(), "");  // exactly the name typed
    if (is_saving(step) && input.ConsumeBool()) {
        plan.refused.kind = input.ConsumeIntegralInRange<size_t>(0, std::size(CHANGE_KINDS) - 1);
        const int characters = step == Step::batch_save ? std::max<int>(roster_count, 1) : 1;
        plan.refused.nth =
            input.ConsumeIntegralInRange(1, CHANGE_KINDS[plan.refused.kind].most * characters);
        plan.refused.onward = input.ConsumeBool();
    }
    return plan;
}

// True when the disk refused a change.
bool perform(const StepPlan& plan, int16_t count_before, FuzzedDataProvider& input) {
    shown = Shown{};
    screen = Screen{};
    host.script(plan.keys);
    rt_auto_display_on();
    int changes = 0;
    bool refusing = false;
    if (plan.refused.nth > 0) {
        rt_host_set_file_change_gate([&](const std::string& path) {
            if (is_of_kind(path, CHANGE_KINDS[plan.refused.kind]) && ++changes == plan.refused.nth)
                refusing = true;
            else if (!plan.refused.onward)
                return true;
            return !refusing;
        });
    }
    current_slot = plan.slot;
    switch (plan.step) {
        case Step::save: save_character(); break;
        case Step::batch_save: save_batch(); break;
        case Step::rename: edit_name_or_remove_character(MODE_NAME); break;
        case Step::remove: edit_name_or_remove_character(MODE_REMOVE); break;
        case Step::load:
            load_character(LOAD_BY_TYPED_NAME, 0);
            if (roster_count > count_before) {
                check_loaded(roster_count, plan.load_name);
                compute_derived_attributes(current_slot);
                compute_category_modifiers(current_slot);
            }
            break;
        case Step::batch_load: load_batch(); break;
        default: change_a_value(input, plan.slot);
    }
    rt_display();
    rt_host_set_file_change_gate(nullptr);
    return refusing;
}

struct LeftMainMenu {};

// Back at the main menu, the keys the step left queued run as commands, and so do the keys the
// player typed ahead; the main menu is left once it waits for a key the player would type only
// on seeing it.
void return_to_main_menu() {
    if (!rt_host_input_pending() && !host.script_ahead()) return;
    host.before_answer([] {
        if (!at_main_menu()) return true;
        if (!rt_host_input_pending()) throw LeftMainMenu{};
        return false;
    });
    try {
        run_main_menu();
    } catch (const LeftMainMenu&) {
    } catch (const ProgramExit&) {
        // No key the steps type at the main menu is a Q.
        check(shown.quit_at_main_menu, "the program ended without a Q typed at the main menu");
    }
    host.before_answer(nullptr);
}

// The model follows a step that did not save.
void follow_step(const StepPlan& plan, const BeforeStep& before) {
    switch (plan.step) {
        case Step::rename:
            for (const auto& pair : shared_names())
                check(before.shared.count(pair) == 1,
                      "a name was given that another roster character bears");
            if (name_of(plan.slot) != before.names[plan.slot]) model.owns[plan.slot] = "";
            break;
        case Step::load:
            if (roster_count > before.count)
                model.owns[roster_count] = plan.load_name;
            else
                check_loaded(0, plan.load_name);
            break;
        case Step::batch_load:
            // A batch file with anything in it replaces the roster with what loads of it.
            if (before.disk.batch == 0 || std::filesystem::file_size(BATCH) == 0) break;
            model.owns.assign(SLOTS + 2, "");
            for (int16_t s = 1; s <= roster_count; ++s) {
                check_loaded(s, name_of(s), Derived::computed);
                model.owns[s] = name_of(s);
            }
            break;
        default: break;
    }
}

// Removals (by the step or by keys left for the main menu) take the characters a fresh Y agreed
// to remove, in the order they were asked, and no others.
void follow_removals(int removed) {
    check(removed >= 0 && static_cast<size_t>(removed) <= shown.removal_agreed.size(),
          "a character was removed without a fresh Y at the removal question");
    auto agreed = shown.removal_agreed.end();
    std::advance(agreed, -removed);
    for (; agreed != shown.removal_agreed.end(); ++agreed) {
        model.owns.erase(model.owns.begin() + agreed->second);
        model.owns.resize(SLOTS + 2);
    }
}

void run_step(FuzzedDataProvider& input) {
    const std::optional<StepPlan> plan = plan_step(input);
    if (!plan) return;
    if (tracing) trace_step(*plan);
    const BeforeStep before;
    const bool refused = perform(*plan, before.count, input);
    if (tracing) {
        std::fprintf(stderr, "  agreed %zu, removals agreed %zu, said saved %zu, error dialogs %d\n",
                     shown.agreed.size(), shown.removal_agreed.size(), shown.said_saved.size(),
                     host.error_dialogs());
    }
    check_roster_within_tables();
    check(roster_count < SLOTS, "the roster grew past the steps' reach");
    if (is_saving(plan->step))
        after_save(before, plan->step == Step::batch_save);
    else
        follow_step(*plan, before);
    if (plan->step == Step::batch_save)
        check(refused || !shown.batch_named || !std::filesystem::exists(BATCH + "~"),
              "a batch save left its list beside the batch file");
    const int removed_by_step = plan->step == Step::remove ? before.count - roster_count : 0;
    const int16_t count = roster_count;
    return_to_main_menu();
    check_roster_within_tables();
    follow_removals(removed_by_step + count - roster_count);
}

// Every set the model knows of loads as the model allows.
void check_every_set() {
    roster_count = 0;
    for (const auto& [name, set] : look_at_disk().sets) {
        check(take_next_roster_slot(), "no slot for the final loads");
        count_current_slot();
        rt_str_assign(character_name(1).text, name);
        host.script({});
        load_character(LOAD_INTO_SLOT, 1);
        check_loaded(current_slot == 1 ? 1 : 0, name);
        roster_count = 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_program_in_private_folder(host);
    host.on_frame(read_frame);
    host.on_key(read_key);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    reset_roster();
    model = Model{};
    for (const std::string& name : POOL) {
        if (!input.ConsumeBool()) continue;
        make_character(input, SLOTS, stem(name));
        write_set(SLOTS);
        if (tracing) std::fprintf(stderr, "saved before: \"%s\"\n", stem(name).c_str());
        model.may_hold[stem(name)] = {saved_fields(SLOTS)};
    }
    roster_count = input.ConsumeIntegralInRange<int16_t>(0, ROSTER_MOST);
    for (int16_t slot = 1; slot <= roster_count; ++slot)
        make_character(input, slot, name_from(input));
    for (int steps = input.ConsumeIntegralInRange(0, STEPS_MOST); steps > 0; --steps)
        run_step(input);
    check_every_set();
    check_and_reset_working_folder("save_round_trip_fuzz");
    return 0;
}

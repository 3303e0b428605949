#include "fuzz_support.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "console/rt.h"
#include "core/roster.h"
#include "core/startup.h"
#include "core/state.h"

namespace fs = std::filesystem;

namespace {

// Far more keys than any of the targets' steps asks for: past this the program is hung.
constexpr int KEYS_PAST_SCRIPT_LIMIT = 5000;
constexpr int POLLS_BEFORE_UNSEEN_KEY = 120;

fs::path private_folder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("vellicor_fuzz_" + std::to_string(getpid()));
}

fs::path working_folder() { return private_folder() / "program"; }

// By path relative to the working folder; "../" leads into the private folder.
FolderContents kept_files;

bool is_kept(const std::string& path) { return kept_files.contains(path); }

// The private folder goes with the process however it ends. An exit runs the atexit clean-up,
// but a sanitizer report, a failed check, a deadly signal or a timeout ends the process without
// it; so a watcher forked beforehand waits for the end of the pipe the process holds open, which
// comes with any end, and then removes the folder.
void remove_private_folder_when_done() {
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(private_folder(), ignored);
    });
    int pipe_ends[2];
    check(pipe2(pipe_ends, O_CLOEXEC) == 0, "cannot make the watcher's pipe");
    const fs::path folder = private_folder();
    const pid_t watcher = fork();
    check(watcher >= 0, "cannot start the watcher of the private folder");
    if (watcher > 0) {
        close(pipe_ends[0]);
        return;  // the write end stays open until the process ends
    }
    close(pipe_ends[1]);
    // Outlives the fuzzer when both are stopped together, and holds none of its output open.
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_IGN);
    const int nothing = open("/dev/null", O_RDWR);
    for (int standard : {0, 1, 2}) dup2(nothing, standard);
    if (chdir("/") != 0) _exit(1);
    char byte;
    ssize_t got = 1;
    while (got > 0 || (got < 0 && errno == EINTR)) got = read(pipe_ends[0], &byte, 1);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    _exit(0);  // neither the fuzzer's exit handlers nor the leak check belong to the watcher
}

}  // namespace

void ScriptedHost::script(std::deque<ScriptKey> keys) {
    keys_ = std::move(keys);
    release_click();  // let go before the next step
    keys_past_script_ = 0;
    polls_held_back_ = 0;
    past_script_ns_ = past_script_ns_due_ = 0;
    last_version_ = UINT64_MAX;  // a new step reads even a picture it has seen before
    last_present_ = -1;  // what was shown last is not the new step's screen
    rt_clear_keys_after(0);  // every key left queued: no mark comes before the first key
    type_ahead();
}

namespace {

// Any code but the modifiers': the key is what types the character, Shift or not.
uint8_t key_code_of(const std::string& key) {
    const auto first = static_cast<unsigned char>(key.empty() ? 0 : key[0]);
    return static_cast<uint8_t>(100 + std::toupper(first) % 150);
}

}  // namespace

void ScriptedHost::release_click() {
    if (release_due_) rt_host_push_mouse(*release_due_);
    release_due_.reset();
}

void ScriptedHost::type(const ScriptKey& key) {
    release_click();
    if (key.clicked) {
        const MouseState at{.x = static_cast<float>(key.x), .y = static_cast<float>(key.y)};
        MouseState pressed = at;
        pressed.left = true;
        rt_host_push_mouse(pressed);
        release_due_ = at;
    } else if (key.modifier != Modifier::none) {
        const auto code = static_cast<uint8_t>(key.modifier);
        held_.arrived({.kind = KeyEvent::Kind::press, .key = code});
        held_.arrived({.kind = KeyEvent::Kind::release, .key = code});
    } else {
        const uint8_t code = key_code_of(key.key);
        const bool repeat = key.stroke == KeyStroke::repeat;
        check(!repeat || down_.test(code), "the script repeats a key it does not hold");
        if (!repeat && down_.test(code)) held_.arrived({.kind = KeyEvent::Kind::release, .key = code});
        held_.arrived({.kind = KeyEvent::Kind::press, .key = code});
        const KeyStroke stroke =
            held_.take_press([code](const KeyEvent& event) { return event.key == code; });
        down_.set(code, repeat || key.stays_down);
        if (!down_.test(code)) held_.arrived({.kind = KeyEvent::Kind::release, .key = code});
        rt_host_push_key(key.key, stroke);
    }
    new_picture_ = false;
    polls_held_back_ = 0;
    if (on_key_) on_key_(key);
}

// A program that never hands over a new picture gets the key all the same after a while, still
// unseen.
bool ScriptedHost::held_back() const {
    if (!script_ahead() || !keys_.front().behind_new_picture) return false;
    const bool waits = rt_host_input_pending() || !new_picture_;
    return waits && polls_held_back_ < POLLS_BEFORE_UNSEEN_KEY;
}

// The keys typed ahead at the front of the script, all at once.
bool ScriptedHost::type_ahead() {
    if (!script_ahead() || held_back()) return false;
    while (script_ahead() && !held_back()) {
        type(keys_.front());
        keys_.pop_front();
    }
    return true;
}

void ScriptedHost::show_handed_frames() {
    if (handed_ == shown_) return;
    shown_ = handed_;
    rt_host_frame_shown(shown_);
    if (on_shown_) on_shown_();
}

void ScriptedHost::wait_until(double deadline, WakeOn wake) {
    if (wake == WakeOn::input && type_ahead()) return;
    if (!held_back()) show_handed_frames();
    if (deadline > now_) now_ = deadline;
}

void ScriptedHost::idle_poll() {
    // A player answers what is shown: a key comes only at a poll that has just presented the
    // screen as it stands (a screen presented by hand alone gets it after a while all the same).
    const bool shown = last_present_ == now_;
    now_ += 1.0 / 60;
    if (type_ahead()) return;
    if (held_back()) {
        ++polls_held_back_;
        return;
    }
    show_handed_frames();
    if (!shown && ++polls_unpresented_ < POLLS_BEFORE_UNSEEN_KEY) return;
    polls_unpresented_ = 0;
    // A screen that never reads the mouse gets the next key after a while all the same.
    if (release_due_ && rt_host_input_pending() &&
        ++polls_with_press_queued_ < POLLS_BEFORE_UNSEEN_KEY)
        return;
    polls_with_press_queued_ = 0;
    if (before_answer_ && !before_answer_()) return;
    if (!keys_.empty()) {
        type(keys_.front());
        keys_.pop_front();
        return;
    }
    check(++keys_past_script_ < KEYS_PAST_SCRIPT_LIMIT, "the program keeps asking: it is hung");
    // Each Enter comes after one N more than the one before: a name entry that refuses the names
    // typed so far gets a longer one.
    if (past_script_ns_ < past_script_ns_due_) {
        type("N");
        ++past_script_ns_;
        return;
    }
    type("\r");
    past_script_ns_ = 0;
    ++past_script_ns_due_;
}

void ScriptedHost::present(const Frame& frame) {
    last_present_ = now_;
    handed_ = frame.number;
    if (frame.version == last_version_) return;
    last_version_ = frame.version;
    new_picture_ = true;
    if (on_frame_) on_frame_(frame);
}

DialogAnswer ScriptedHost::ask_error(const std::string&, const std::string&) {
    return on_error_ ? on_error_() : DialogAnswer::yes;
}

void ScriptedHost::show_critical(const std::string& message) {
    std::fprintf(stderr, "critical error: %s\n", message.c_str());
    std::abort();
}

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void start_program_in_private_folder(ScriptedHost& host) {
    const fs::path folder = working_folder();
    fs::remove_all(private_folder());
    fs::create_directories(folder / "data");
    fs::copy(fs::path(VELLICOR_PROGRAM_FOLDER) / "images", folder / "images");
    fs::current_path(folder);
    remove_private_folder_when_done();
    restart_program(host);
}

void restart_program(ScriptedHost& host) {
    rt_host_reset_runtime();
    rt_host_install(&host);
    start_up();
}

FolderContents working_folder_contents() {
    FolderContents contents;
    for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string path = it->path().lexically_relative(".").generic_string();
        if (path == "images") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory()) {
            contents[path + "/"] = "";
            continue;
        }
        contents[path] = read_file(it->path()).value_or("");
    }
    return contents;
}

void keep_files_outside_data(const FolderContents& files) {
    for (const auto& [path, bytes] : files) write_file(path, bytes);
    kept_files.insert(files.begin(), files.end());
}

void check_and_reset_working_folder(const char* target) {
    bool program_folder_there = false;
    for (const auto& entry : fs::directory_iterator(private_folder())) {
        if (entry.path().filename() == "program") {
            program_folder_there = true;
        } else if (!is_kept("../" + entry.path().filename().string())) {
            std::fprintf(stderr, "%s: %s\n", target, entry.path().c_str());
            check(false, "something was created outside the program's folder");
        }
    }
    check(program_folder_there, "the program's folder is gone");
    check(fs::is_directory("images") && fs::is_directory("data"),
          "the program folder lost a folder");
    for (const auto& [path, bytes] : kept_files)
        check(read_file(path) == bytes, "a file outside the data folder changed");
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename() != "images" && entry.path().filename() != "data" &&
            !is_kept(entry.path().filename().string()))
            fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator("data")) fs::remove_all(entry.path());
}

bool can_name_a_data_file(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || c == '/' || c == '\\' || c == '"';
    });
}

void check_roster_within_tables() {
    const int32_t last_slot = skills.ubound(2);
    check(roster_count >= 0 && roster_count <= last_slot, "roster_count outside the tables");
    check(current_slot >= 0 && current_slot <= last_slot, "current_slot outside the tables");
    for (int32_t last : {has_characteristics.ubound(1), character_name.ubound(1),
                         characteristics.ubound(2), weapons.ubound(2), damage_bonus.ubound(1)})
        check(last == last_slot, "the tables differ in length");
}

void reset_roster() {
    roster_count = 9;
    grow_roster();
    roster_count = 0;
    current_slot = 1;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "cannot write an input file");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::array<std::string, 3> worked_example_records() {
    std::array<std::string, 3> records;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::optional<std::string> bytes = read_file(
            fs::path(VELLICOR_GOLDEN_FOLDER) / ("arnvald.pc" + std::to_string(i + 2)));
        check(bytes.has_value(), "a golden file is missing");
        records[i] = *bytes;
    }
    return records;
}

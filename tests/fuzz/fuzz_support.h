// What the fuzz targets share: a host without window or real time that types a script of keys
// as the program asks for them, the private program folder each process works in, and the
// checks that stop a run with a message.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/held_keys.h"
#include "console/host.h"

// A key of a script. Most are typed as the answer to what was shown; one typed ahead comes
// without waiting for the screen (at the next poll or wait for a key, or at once when the
// script starts with it), together with the keys typed ahead right after it, as a fast typist
// or a held key's auto-repeat sends them.
//
// Keys go through the host's record of the keys that are down, as the window host's do: a key
// pressed is let go again at once unless it `stays_down`; a repeat is pressed again while it is
// down; a fresh press of a key that is down lets it go first. A modifier tap (Shift, Ctrl or
// Alt pressed and let go) types nothing. `stroke` is what the script means, so that a target
// can tell whether the program took a repeat for a press. A click is a key of the script too:
// one typed ahead is made on the screen shown before the one that reads it.
enum class Modifier : uint8_t { none = 0, shift = 50, ctrl = 37, alt = 64 };  // their key codes

struct ScriptKey {
    ScriptKey(std::string k, bool typed_ahead = false, KeyStroke s = KeyStroke::press,
              bool stays = false)
        : key(std::move(k)), ahead(typed_ahead), stroke(s), stays_down(stays) {}
    ScriptKey(const char* k) : ScriptKey(std::string(k)) {}
    static ScriptKey tap(Modifier modifier, bool typed_ahead) {
        ScriptKey tapped("", typed_ahead);
        tapped.modifier = modifier;
        return tapped;
    }
    // A left click at pixel (x, y): pressed, and let go just before the next key of the script
    // (or past it) is typed; that key waits until the program has taken the press, as a player
    // answers only what the click has led to.
    static ScriptKey click(int16_t x, int16_t y, bool typed_ahead) {
        ScriptKey clicked("", typed_ahead);
        clicked.clicked = true;
        clicked.x = x;
        clicked.y = y;
        return clicked;
    }
    // Typed ahead once the program has taken the key before it and handed over a new picture
    // since that key was typed: made while the screen that key led to is on its way to the
    // display.
    static ScriptKey typed_behind_new_picture(ScriptKey key) {
        key.ahead = true;
        key.behind_new_picture = true;
        return key;
    }
    std::string key;
    bool ahead = false;
    KeyStroke stroke = KeyStroke::press;
    bool stays_down = false;
    Modifier modifier = Modifier::none;
    bool clicked = false;
    int16_t x = 0, y = 0;
    bool behind_new_picture = false;
};

// No window and no real time: the clock moves only when the program waits. When the program
// polls for input, finds none and has just presented its screen, the next scripted key is typed,
// so that every key answers what was shown; once the script is used up, Enter comes after ever
// more Ns, which ends any entry, question or wait. A program that keeps asking long after that
// is hung. A frame handed over is on the display only from the next poll or wait that types no
// key ahead and holds none back for a new picture: keys and clicks typed ahead are made before
// the player could see it.
// Every error dialog is answered Yes, unless a target answers it.
class ScriptedHost final : public Host {
public:
    // Replaces what is left of the script (and empties the key ring).
    void script(std::deque<ScriptKey> keys);
    // Called with every frame the program presents whose pixels changed, as it is handed over.
    void on_frame(std::function<void(const Frame&)> callback) { on_frame_ = std::move(callback); }
    // Called as the frames handed over so far come on the display.
    void on_shown(std::function<void()> callback) { on_shown_ = std::move(callback); }
    // Called with every key typed, as it is typed.
    void on_key(std::function<void(const ScriptKey&)> callback) { on_key_ = std::move(callback); }
    // Asked before a key is typed in answer to what was shown (one of the script, or Enter or N
    // past it): false holds the key back for now. A target may also leave the program from there
    // (by throwing).
    void before_answer(std::function<bool()> callback) { before_answer_ = std::move(callback); }
    // Answers each error dialog, as it is shown, in place of Yes.
    void on_error_dialog(std::function<DialogAnswer()> callback) { on_error_ = std::move(callback); }
    bool script_ahead() const { return !keys_.empty() && keys_.front().ahead; }

    double now() override { return now_; }
    void wait_until(double deadline, WakeOn) override;
    void idle_poll() override;
    void present(const Frame& frame) override;
    DialogAnswer ask_error(const std::string&, const std::string&) override;
    void show_critical(const std::string& message) override;
    void window_request(const WindowRequest&) override {}
    void program_ended(int) override {}

private:
    double now_ = 0;
    void type(const ScriptKey& key);
    bool type_ahead();
    // A key typed behind a new picture waits for it: meanwhile nothing is shown or answered.
    bool held_back() const;
    void release_click();  // the left button's release a click still owes
    void show_handed_frames();

    std::deque<ScriptKey> keys_;
    int keys_past_script_ = 0;
    int past_script_ns_ = 0, past_script_ns_due_ = 0;
    double last_present_ = -1;
    int polls_unpresented_ = 0;
    std::optional<MouseState> release_due_;  // of the left button, after a click
    int polls_with_press_queued_ = 0;
    uint64_t last_version_ = 0;
    int64_t handed_ = 0;  // the newest frame handed over
    int64_t shown_ = 0;   // the newest frame on the display
    bool new_picture_ = false;  // handed over since the last key was typed
    int polls_held_back_ = 0;
    std::function<void(const Frame&)> on_frame_;
    std::function<void()> on_shown_;
    std::function<void(const ScriptKey&)> on_key_;
    std::function<bool()> before_answer_;
    std::function<DialogAnswer()> on_error_;
    HeldKeys held_;
    std::bitset<256> down_;  // as the script holds them
};

// Stops the run with the target's message when `holds` is false.
void check(bool holds, const char* what);

// Installs `host`, starts the program and makes a private program folder (the pictures and an
// empty data folder, inside a folder of its own, on /dev/shm when there is one) the working
// folder. The fuzzer's own paths must therefore be absolute. The private folder is removed when
// the process ends, by a crash or a failed check too.
void start_program_in_private_folder(ScriptedHost& host);

// Starts the program afresh in the same folder, as after it ended (by Q, or No at an error
// dialog): a new run of the program with the files the last one left.
void restart_program(ScriptedHost& host);

// Every file below the working folder but the pictures, by relative path, with its bytes;
// folders are listed with a trailing "/".
using FolderContents = std::map<std::string, std::string>;
FolderContents working_folder_contents();

// Writes files outside the data folder that stay for the whole run: by path relative to the
// working folder, "../" for the private folder around it. The program must neither change them
// nor add anything beside them.
void keep_files_outside_data(const FolderContents& files);

// Checks that the private folder holds nothing beside the working folder but the kept files (a
// path that climbed out of it) and that the kept files are as written, then empties the data
// folder and removes every other file the run left.
void check_and_reset_working_folder(const char* target);

// Whether a character's name can name its files in the data folder: no path separator ("\" is
// one too), no quote that would end its line in a batch file, no control byte. The harness's own
// rule, so that a check does not take the program's word for it.
bool can_name_a_data_file(std::string_view name);

// The roster count and the current slot lie within the tables, and every per-slot table has as
// many slots as the record tables.
void check_roster_within_tables();

// Tables of exactly the ten slots start-up makes and an empty roster with slot 1 current. The
// slots keep what earlier inputs left in them, as a program keeps what removed characters left:
// the program blanks a slot whenever it puts a character there.
void reset_roster();

// Writes `bytes` to `path` (relative to the working folder).
void write_file(const std::string& path, const std::string& bytes);

// The bytes of the file at `path`, none when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

// The .pc2, .pc3 and .pc4 of the worked example among the golden files.
std::array<std::string, 3> worked_example_records();

// Loading a character from arbitrary file contents, as the main menu's L key does it: the
// character is typed as "B", its four files hold whatever the fuzzer made, and the derived
// values and modifiers are computed from what was read, as the menu does next.
//
// Input: one byte choosing how many characters the roster holds before the load (0..12, so that
// the eleventh and later slots grow the tables), then the contents of the .pc1, .pc2, .pc3 and
// .pc4 in that order, separated by "|pc|". A file whose part is missing does not exist.
//
// Besides the sanitizers, it checks after every load: the roster and the current slot lie
// within the tables; either one character was added and is current, or the roster is as it was
// and the slot taken for the load is blank again; and nothing was created outside the data
// folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/startup.h"
#include "core/state.h"
#include "screens/character_files.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SEPARATOR = "|pc|";
constexpr int ROSTER_CHOICES = 13;
const std::string STEM = "B              ";
const char* const EXTENSIONS[] = {".pc1", ".pc2", ".pc3", ".pc4"};

// No window and no real time: the clock moves only when the program waits, and every error
// dialog is answered Yes, as a player would to go on.
class FuzzHost final : public Host {
public:
    double now() override { return now_; }
    void wait_until(double deadline, WakeOn) override {
        if (deadline > now_) now_ = deadline;
    }
    void idle_poll() override { now_ += 1.0 / 60; }
    void present(const Frame&) override {}
    DialogAnswer ask_error(const std::string&, const std::string&) override { return DialogAnswer::yes; }
    void show_critical(const std::string& message) override {
        std::fprintf(stderr, "critical error: %s\n", message.c_str());
        std::abort();
    }
    void window_request(const WindowRequest&) override {}
    void program_ended(int) override {}

private:
    double now_ = 0;
};

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "character_files_fuzz: %s\n", what);
    std::abort();
}

std::vector<std::string_view> split_files(std::string_view input) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = input.find(SEPARATOR);
        if (at == std::string_view::npos || parts.size() == 3) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + SEPARATOR.size());
    }
    parts.push_back(input);
    return parts;
}

fs::path program_folder() {
    return fs::temp_directory_path() / ("vellicor_fuzz_" + std::to_string(getpid()));
}

// The program works in a private copy of its folder: the pictures and an empty data folder.
// (The fuzzer's own paths must therefore be absolute.)
void enter_program_folder() {
    const fs::path folder = program_folder();
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::copy(fs::path(VELLICOR_PROGRAM_FOLDER) / "images", folder / "images");
    fs::current_path(folder);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(program_folder(), ignored);
    });
}

void write_files(const std::vector<std::string_view>& parts) {
    for (size_t i = 0; i < parts.size() && i < 4; ++i) {
        const std::string path = "data/" + STEM + EXTENSIONS[i];
        std::FILE* file = std::fopen(path.c_str(), "wb");
        check(file != nullptr, "cannot write an input file");
        std::fwrite(parts[i].data(), 1, parts[i].size(), file);
        std::fclose(file);
    }
}

// The load may create record files of the name that the .pc1 gives, inside data and nowhere else.
void check_and_clear_folder() {
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(".")) {
        ++entries;
        check(entry.path().filename() == "images" || entry.path().filename() == "data",
              "something was created beside the data folder");
    }
    check(entries == 2, "the program folder lost an entry");
    for (const auto& entry : fs::directory_iterator("data")) {
        check(entry.is_regular_file(), "something other than a file was created in data");
        fs::remove(entry.path());
    }
}

void drain_keys() {
    while (!rt_inkey().empty()) {
    }
}

void check_roster(int16_t before) {
    const int32_t last_slot = skills.ubound(2);
    check(roster_count >= 0 && roster_count <= last_slot, "roster_count outside the tables");
    check(current_slot >= 0 && current_slot <= last_slot, "current_slot outside the tables");
    for (int32_t last : {has_characteristics.ubound(1), character_name.ubound(1),
                         characteristics.ubound(2), weapons.ubound(2), damage_bonus.ubound(1)})
        check(last == last_slot, "the tables differ in length");
    const bool loaded = roster_count == before + 1;
    if (loaded) {
        check(current_slot == roster_count, "the loaded character is not current");
        check(is_valid_file_stem(rt_str_fixed_view(character_name(current_slot).text)),
              "a character was loaded under a name that is no file stem");
    } else {
        check(roster_count == before && current_slot == before, "a failed load changed the roster");
        check(rt_str_fixed_view(character_name(before + 1).text) == "Click/Name     ",
              "a failed load left something in the slot it took");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static FuzzHost host;
    enter_program_folder();
    rt_host_reset_runtime();
    rt_host_install(&host);
    start_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto before = static_cast<int16_t>(data[0] % ROSTER_CHOICES);
    write_files(split_files(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)));
    roster_count = before;
    current_slot = before == 0 ? 1 : before;
    // The name and Enter for the prompt, and one key more that ends the wait of a failed load.
    for (const char* key : {"B", "\r", " "}) rt_host_push_key(key);
    load_character("I", 0);
    compute_derived_attributes(current_slot);
    compute_category_modifiers(current_slot);
    drain_keys();
    check_roster(before);
    check_and_clear_folder();
    return 0;
}

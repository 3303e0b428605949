// Saving and loading one character in-process, as the S key and the batch loader run them: the
// worked example's four files written through the runtime's file operations (temporaries
// flushed to the disk, renamed into place, the folder flushed), and read back into a slot. The
// SAVE PC screen is drawn on every save. A save mostly waits for the disk, so it is timed by the
// clock on the wall.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "console/host.h"
#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/skill_values.h"
#include "core/startup.h"
#include "core/state.h"
#include "screens/character_files.h"
#include "support/paths.h"
#include "support/recording_host.h"

namespace fs = std::filesystem;

namespace {

// The program's pictures and an empty data folder in a private folder, which is the working
// folder while the benchmark runs.
class ProgramFolder {
public:
    ProgramFolder()
        : path_(fs::temp_directory_path() / ("vellicor_bench_" + std::to_string(getpid()))),
          previous_(fs::current_path()) {
        fs::remove_all(path_);
        fs::create_directories(path_ / "data");
        fs::copy(program_path("images"), path_ / "images");
        fs::current_path(path_);
    }
    ~ProgramFolder() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

private:
    fs::path path_;
    fs::path previous_;
};

// Slot 1 holds the worked example, named Arnvald, as the characteristics input leaves it.
void start_with_the_worked_example() {
    rt_host_reset_runtime();
    start_up();
    constexpr std::array<int16_t, 7> values{14, 12, 15, 16, 9, 17, 8};
    for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) {
        characteristics(r, 1).value = values[static_cast<size_t>(r - 1)];
        characteristics(r, 1).maximum = 21;
    }
    current_slot = 1;
    roster_count = 1;
    has_characteristics(1) = 1;
    rt_str_assign(character_name(1).text, "Arnvald");
    compute_derived_attributes(1);
    compute_category_modifiers(1);
    apply_category_modifiers();
}

void BM_SaveCharacter(benchmark::State& state) {
    const ProgramFolder folder;
    const RecordingHost host;
    start_with_the_worked_example();
    for (auto _ : state) save_character();
    if (!host.dialogs.empty() || !fs::exists("data/Arnvald        .pc4"))
        state.SkipWithError("the character was not saved");
}

void BM_LoadCharacter(benchmark::State& state) {
    const ProgramFolder folder;
    const RecordingHost host;
    start_with_the_worked_example();
    save_character();
    for (auto _ : state) {
        rt_str_assign(character_name(2).text, "Arnvald");
        load_character("B", 2);
    }
    if (!host.dialogs.empty() || current_slot != 2 || skills(2, 2).value != 50)
        state.SkipWithError("the character was not loaded");
}

}  // namespace

BENCHMARK(BM_SaveCharacter)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LoadCharacter)->Unit(benchmark::kMicrosecond);

// The main screen's two repeated costs: a full redraw of the sheet with its skill block (after
// every key command, and at the editors' 50 passes a second), and one pass of the main menu's
// unpaced wait (mouse poll, roster list redrawn, frame presented), which runs as long as the
// program sits at the main menu. The redraw is judged against one plain copy of a sheet-sized
// frame measured in the same run: compare the medians of several repetitions
// (--benchmark_repetitions=9).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/screen_toolkit.h"
#include "core/skill_values.h"
#include "core/startup.h"
#include "core/state.h"
#include "screens/character_sheet.h"
#include "screens/sheet_clicks.h"
#include "support/paths.h"

namespace {

// Takes frames as the window host does: a frame equal to the last one taken is not copied.
class FrameTakingHost final : public Host {
public:
    double now() override { return 0; }
    void wait_until(double, WakeOn) override {}
    void idle_poll() override {}
    void present(const Frame& frame) override {
        rt_host_frame_shown(frame.number);
        if (frame.width == latest_.width && frame.height == latest_.height &&
            frame.pixels == latest_.pixels) {
            return;
        }
        latest_ = frame;
    }
    DialogAnswer ask_error(const std::string&, const std::string&) override { return DialogAnswer::yes; }
    void show_critical(const std::string&) override {}
    void window_request(const WindowRequest&) override {}
    void program_ended(int) override {}

private:
    Frame latest_;
};

// Start-up in the program folder, then slot 1 as a full character of the worked example with
// a name, a homeland, an occupation and some awards, in a roster that fills the list.
void start_with_a_full_character(FrameTakingHost& host) {
    rt_host_reset_runtime();
    rt_host_install(&host);
    std::filesystem::current_path(program_path(""));
    start_up();
    current_slot = 1;
    const int16_t values[CHARACTERISTIC_COUNT] = {14, 12, 15, 16, 9, 17, 8};
    for (int16_t row = 1; row <= CHARACTERISTIC_COUNT; ++row) {
        characteristics(row, 1).value = values[row - 1];
        characteristics(row, 1).maximum = 21;
    }
    has_characteristics(1) = 1;
    compute_derived_attributes(1);
    compute_category_modifiers(1);
    apply_category_modifiers();
    for (int16_t skill = 1; skill <= SKILL_COUNT; skill += 7) add_skill_bonus(skill, 10);
    rt_str_assign(character_name(1).text, "Vasana");
    rt_str_assign(homeland_name(1).text, "Sartar");
    rt_str_assign(occupation_name(1).text, "Warrior");
    roster_count = 1;
    while (roster_count < ROSTER_LIST_ROWS) {
        if (roster_count >= INITIAL_SLOT_COUNT) grow_roster();
        roster_count = static_cast<int16_t>(roster_count + 1);
        rt_str_assign(character_name(roster_count).text, "Companion");
    }
}

void BM_FullSheetRedrawWithSkills(benchmark::State& state) {
    FrameTakingHost host;
    start_with_a_full_character(host);
    for (auto _ : state) show_character_sheet(1);
    rt_host_install(nullptr);
}

// The yardstick for the redraw: one memcpy of an 800 x 688 frame of 32-bit pixels.
void BM_SheetFrameMemcpy(benchmark::State& state) {
    const size_t pixels = size_t{800} * 688;
    std::vector<uint32_t> from(pixels, 0xFF102030u), to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The roster list unchanged from pass to pass, as while the player reads the sheet.
void BM_MainMenuWaitPass(benchmark::State& state) {
    FrameTakingHost host;
    start_with_a_full_character(host);
    show_character_sheet(1);
    for (auto _ : state) {
        poll_mouse(0, 0, roster_scroll);
        draw_roster_list();
    }
    rt_host_install(nullptr);
}

}  // namespace

BENCHMARK(BM_FullSheetRedrawWithSkills)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetFrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuWaitPass)->Unit(benchmark::kMicrosecond);

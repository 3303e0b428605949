// Start-up under the headless host, from the first statement to the first frame presented by
// the main menu: window requests, screens, the four pictures, 256 glyph pictures, the palette
// and ten blank characters read from the reference tables.
#include <benchmark/benchmark.h>

#include <optional>

#include "console/headless_host.h"
#include "core/startup.h"
#include "support/paths.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
    HeadlessOptions options;
    options.working_directory = program_path("");
    std::optional<HeadlessHost> session;
    for (auto _ : state) {
        session.emplace([] { run_program(); }, options);
        if (session->frame_count() < 1) state.SkipWithError("no frame was presented");
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// The program runs on its own thread: wall time is the measure.
BENCHMARK(BM_StartUpToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

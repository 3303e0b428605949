// Adding characters beyond the tenth, one grow_roster per character as the program does. The
// time per character stays flat as the roster grows: tables keep their capacity, so each call
// copies nothing but the occasional reallocation.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/reference_tables.h"
#include "core/roster.h"
#include "core/state.h"

namespace {

void start_with_ten_blank_characters() {
    reset_shared_state();
    install_reference_data();
    resize_slot_tables(INITIAL_SLOT_COUNT);
    roster_count = INITIAL_SLOT_COUNT;
}

void BM_AddCharactersOneAtATime(benchmark::State& state) {
    const auto characters = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        start_with_ten_blank_characters();
        state.ResumeTiming();
        for (int16_t added = 0; added < characters; ++added) {
            grow_roster();
            ++roster_count;
        }
        benchmark::DoNotOptimize(skills.size());
    }
    state.counters["per_character"] = benchmark::Counter(
        static_cast<double>(characters) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_AddCharactersOneAtATime)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

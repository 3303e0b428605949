// Recomputing one character after a characteristic changed: derived attributes, category
// modifiers and their re-application. Cheap enough to run on every redraw.
#include <benchmark/benchmark.h>

#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/skill_values.h"
#include "core/state.h"
#include "support/rules_fixture.h"

namespace {

void recompute_one_character(benchmark::State& state) {
    clear_roster_tables();
    make_blank_character(1);
    current_slot = 1;
    set_characteristics(1, {14, 12, 15, 16, 9, 17, 8});
    compute_derived_attributes(1);
    compute_category_modifiers(1);
    apply_category_modifiers();
    int16_t dexterity = 17;
    for (auto _ : state) {
        // Alternate DEX so every pass really moves modifiers, skills and weapons.
        dexterity = dexterity == 17 ? 9 : 17;
        characteristics(DEX, 1).value = dexterity;
        compute_derived_attributes(1);
        compute_category_modifiers(1);
        reapply_category_modifiers();
        benchmark::DoNotOptimize(skills(SKILL_DODGE, 1).value);
    }
}
BENCHMARK(recompute_one_character);

}  // namespace

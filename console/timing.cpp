// Timing: pacing, delays and the key-or-time sleep, all on the host's clock.
#include <algorithm>
#include <limits>

#include "console/internal.h"

namespace {

// Waits are cut into slices this long, so that a stop, a pause and automatic presentation are
// honoured during long waits whatever the host's wait_until wakes for.
constexpr double WAIT_SLICE = 1.0 / 60.0;

double last_limit_return = -std::numeric_limits<double>::infinity();

enum class EndOn { time, time_or_key };

void wait_until(double deadline, EndOn end_on) {
    Host& host = rt_internal_host();
    for (;;) {
        rt_statement_event();
        const double now = host.now();
        if (now >= deadline) return;
        if (end_on == EndOn::time_or_key && rt_internal_key_queued()) return;
        rt_internal_present_if_automatic();
        // A queued mouse state would wake an input wait at once, again and again: then the
        // slice is slept out instead.
        const bool wake_on_input = end_on == EndOn::time_or_key && !rt_host_input_pending();
        const double slice_end = std::min(deadline, now + WAIT_SLICE);
        host.wait_until(slice_end, wake_on_input ? WakeOn::input : WakeOn::time_only);
    }
}

// A negative or undefined length waits for nothing (but still honours pause and stop).
double deadline_after(double seconds) {
    return rt_internal_host().now() + (seconds > 0 ? seconds : 0.0);
}

}  // namespace

void rt_limit(int32_t passes_per_second) {
    Host& host = rt_internal_host();
    if (passes_per_second > 0) {
        wait_until(last_limit_return + 1.0 / passes_per_second, EndOn::time);
    } else {
        rt_statement_event();
    }
    last_limit_return = host.now();
    rt_internal_pass_ended();
}

void rt_delay(double seconds) { wait_until(deadline_after(seconds), EndOn::time); }

// A wait for a key gave the player the chance to act, whether or not a key ended it.
void rt_sleep(double seconds) {
    wait_until(deadline_after(seconds), EndOn::time_or_key);
    rt_internal_input_taken();
}

// A loop that reads the clock may change without input: it never counts as settled.
double rt_timer() {
    rt_internal_note_activity();
    return rt_internal_host().now();
}

void rt_internal_reset_timing() {
    last_limit_return = -std::numeric_limits<double>::infinity();
}

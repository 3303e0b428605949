/*
 * Measures on the virtual clock how long a choice screen takes to answer a click. The program
 * loops over `list` and stamps rt_timer at each return. Meanwhile the test waits a growing time,
 * then presses and releases the button, and runs the host until the program next waits.
 */
#include "support/list_pacing.h"

#include "console/rt.h"
#include "core/state.h"
#include "support/started_program.h"

namespace {

constexpr int PRESSES = 12;
constexpr double FIRST_WAIT = 0.1;
// Not a divisor of any pass length tried, so the presses fall at different points of a pass.
constexpr double WAIT_STEP = 0.0071;
constexpr double HOLD = 0.1;
constexpr double PAUSE_AFTER_CHOICE = 0.25;
// The virtual clock adds up fractions of a second.
constexpr double CLOCK_SLACK = 1e-6;

}  // namespace

std::vector<double> answer_times(const std::function<void()>& list, float x, float y) {
    std::vector<double> returned_at;
    StartedProgram program;
    program.run([&returned_at, list] {
        current_slot = 1;
        has_characteristics(1) = 1;
        for (;;) {
            list();
            returned_at.push_back(rt_timer());
        }
    });
    HeadlessHost& host = program.host();
    std::vector<double> times;
    for (int press = 0; press < PRESSES; ++press) {
        // The waits are 0.1, 0.1071, 0.1142 s and so on, up to 0.1781 s for press 11.
        host.run_for(FIRST_WAIT + WAIT_STEP * press);
        const double pressed_at = host.now();
        host.queue_mouse(MouseState{x, y, true});
        host.queue_mouse(MouseState{x, y, false}, HOLD);
        host.run();
        // When a press brings no new return, the loop stops and the shorter list is returned,
        // which paced_at rejects.
        if (returned_at.size() != times.size() + 1) break;
        times.push_back(returned_at.back() - pressed_at - PAUSE_AFTER_CHOICE);
    }
    return times;
}

bool paced_at(const std::vector<double>& times, int passes_per_second) {
    const double pass = 1.0 / passes_per_second;
    if (times.size() != PRESSES) return false;
    for (const double time : times)
        if (time < pass - CLOCK_SLACK || time >= 2 * pass - CLOCK_SLACK) return false;
    return true;
}

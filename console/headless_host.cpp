// The headless host (see headless_host.h). It does not draw, open windows, read devices or
// sleep: the program's waits move a virtual clock, and control passes between the test thread
// and the program thread in lockstep.
#include "console/headless_host.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "console/rt.h"

namespace {

// Tiny amounts the virtual clock gathers from adding fractions of a second.
constexpr double CLOCK_SLACK = 1e-9;

std::atomic<bool> session_active{false};

float clamp_to(float value, int32_t size) {
    if (size <= 0) return value;
    return std::clamp(value, 0.0f, static_cast<float>(size - 1));
}

}  // namespace

HeadlessHost::HeadlessHost(std::function<void()> program, HeadlessOptions options)
    : program_(std::move(program)), options_(std::move(options)) {
    // The check sits before the try block, so a refused second session never clears the flag that
    // the living session still owns.
    if (session_active.exchange(true))
        throw std::logic_error("only one headless session may exist at a time");
    try {
        if (!options_.working_directory.empty()) {
            previous_directory_ = std::filesystem::current_path();
            std::filesystem::current_path(options_.working_directory);
        }
        // The runtime is reset and this host installed before the program thread starts, so the
        // program begins on fresh state and reaches this host on its first call.
        rt_host_reset_runtime();
        rt_host_install(this);
        thread_ = std::thread(&HeadlessHost::program_thread, this);
        // Blocks until the program first waits for input or ends; the constructor returns with the
        // program parked.
        resume(Goal::first_wait);
    } catch (...) {
        // Any failure in setup undoes what was done: it ends and joins a started thread,
        // uninstalls the host, restores the folder and frees the session flag.
        shut_down();
        throw;
    }
}

HeadlessHost::~HeadlessHost() { shut_down(); }

void HeadlessHost::shut_down() {
    // Both the constructor's failure path and the destructor can reach this; the joinable check
    // and the cleared folder path keep a second pass from repeating work.
    if (thread_.joinable()) {
        end_program();
        thread_.join();
    }
    rt_host_install(nullptr);
    if (!previous_directory_.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed restore from throwing out of the destructor.
        std::filesystem::current_path(previous_directory_, ignored);
        previous_directory_.clear();
    }
    session_active = false;
}

// ---- Script ------------------------------------------------------------------------------

void HeadlessHost::schedule(Scripted event, double offset) {
    // Each event is due no earlier than the one scheduled before it, which keeps script_ sorted
    // for advance_to. For example, with now 1.0, the last due 1.5 and offset 0.1, the event falls
    // due at 1.6. A negative offset counts as 0.
    event.due = std::max(now_, last_due_) + (offset > 0 ? offset : 0.0);
    last_due_ = event.due;
    script_.push_back(std::move(event));
    // A target of now_ delivers the events already due without moving the clock.
    advance_to(now_, false);  // what is due now goes into the queues now
}

void HeadlessHost::queue_key(const std::string& key, double offset, KeyStroke stroke) {
    schedule(Scripted{0, true, key, {}, stroke}, offset);
}

void HeadlessHost::queue_text(const std::string& text, double offset) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte 0 followed by another byte forms one two-byte extended key, and a trailing lone
        // byte 0 stays one key. For example, "a\0Hb" queues "a", "\0H" and "b".
        const size_t length = text[i] == '\0' && i + 1 < text.size() ? 2 : 1;
        // Only the first key uses the caller's offset; schedule counts each later TYPING_GAP from
        // the previous key's due time.
        queue_key(text.substr(i, length), i == 0 ? offset : TYPING_GAP);
        i += length - 1;
    }
}

void HeadlessHost::queue_mouse(const MouseState& state, double offset) {
    schedule(Scripted{0, false, {}, state}, offset);
}

void HeadlessHost::queue_mouse_change(const MouseState& state) {
    mouse_ = state;
    // The wheel is cleared in the remembered state, so later convenience calls do not repeat a
    // wheel step. The state queued now still carries it.
    mouse_.wheel = 0;
    queue_mouse(state);
}

// ---- Convenience ---------------------------------------------------------------------------

void HeadlessHost::key(const std::string& key) {
    queue_key(key);
    run();
}

void HeadlessHost::type(const std::string& text) {
    queue_text(text);
    run();
}

void HeadlessHost::move(float x, float y) {
    MouseState state = mouse_;
    state.x = x;
    state.y = y;
    queue_mouse_change(state);
    run();
}

namespace {

// Any other button number changes nothing.
void set_button(MouseState& state, int button, bool down) {
    if (button == 1) state.left = down;
    if (button == 2) state.right = down;
    if (button == 3) state.middle = down;
}

}  // namespace

void HeadlessHost::set_button_and_run(int button, bool down) {
    MouseState state = mouse_;
    set_button(state, button, down);
    queue_mouse_change(state);
    run();
}

void HeadlessHost::press(int button) { set_button_and_run(button, true); }

void HeadlessHost::release(int button) { set_button_and_run(button, false); }

void HeadlessHost::click_button(int button, float x, float y) {
    MouseState state = mouse_;
    state.x = x;
    state.y = y;
    set_button(state, button, true);
    queue_mouse_change(state);
    // The release follows the press by CLICK_HOLD, and mouse_ ends with the button up.
    set_button(state, button, false);
    mouse_ = state;
    queue_mouse(state, CLICK_HOLD);
    run();
}

void HeadlessHost::click(float x, float y) { click_button(1, x, y); }

void HeadlessHost::right_click(float x, float y) { click_button(2, x, y); }

void HeadlessHost::wheel(int steps) {
    MouseState state = mouse_;
    // Each queued state carries one step, all due at the same moment. mouse_ keeps wheel 0, and
    // steps 0 queues nothing but still runs.
    state.wheel = steps < 0 ? -1 : 1;
    for (int i = 0; i < std::abs(steps); ++i) queue_mouse(state);
    run();
}

void HeadlessHost::request_stop() { rt_host_request_stop(); }

void HeadlessHost::toggle_pause() { rt_host_toggle_pause(); }

void HeadlessHost::answer_next_error(DialogAnswer answer) { answers_.push_back(answer); }

// ---- Running -------------------------------------------------------------------------------

void HeadlessHost::run() { resume(Goal::settle); }

void HeadlessHost::run_for(double seconds) {
    // With non-positive seconds the goal is the current time, reached at the program's first
    // checkpoint.
    resume(Goal::until_time, now_ + (seconds > 0 ? seconds : 0.0));
}

void HeadlessHost::end_program() {
    while (!finished_) {
        // until_end is reached only when the program ends, so resume returns normally only then. A
        // tripped guard throws instead.
        rt_host_request_stop();
        try {
            resume(Goal::until_end);
        } catch (...) {
            // A failure on the way out has nobody left to report to but the guard.
            if (finished_) return;
            // The catch also swallows a failure the program raised itself, because finished_ is
            // already set in that case.
            std::fprintf(stderr, "headless session: the program does not end after a stop\n");
            std::abort();
        }
    }
}

void HeadlessHost::resume(Goal goal, double until) {
    if (finished_) return;
    goal_ = goal;
    goal_time_ = until;
    // run_started_ anchors the virtual guard, and last_activity_ starts the quiet period that
    // settle measures.
    run_started_ = now_;
    last_activity_ = now_;
    {
        std::unique_lock lock(mutex_);
        turn_ = Turn::program;
        turn_changed_.notify_all();
        const auto limit = std::chrono::duration<double>(options_.real_seconds_limit);
        // The program thread cannot be taken back while it computes, so running past the real
        // limit aborts the process.
        if (!turn_changed_.wait_for(lock, limit, [&] { return turn_ == Turn::test; })) {
            std::fprintf(stderr,
                         "headless session: the program neither waited for input nor ended "
                         "within %g real seconds; aborting\n",
                         options_.real_seconds_limit);
            std::abort();
        }
    }
    // std::exchange clears the stored failure, so it is rethrown on the test thread only once.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (guard_tripped_) {
        // The flag is reset so the next run starts clean; the program stays parked in
        // yield_to_test.
        guard_tripped_ = false;
        throw std::runtime_error("headless session: the program neither settled nor ended within " +
                                 std::to_string(options_.virtual_seconds_limit) +
                                 " virtual seconds");
    }
}

void HeadlessHost::program_thread() {
    {
        std::unique_lock lock(mutex_);
        // The program starts only when the constructor's resume hands it the first turn.
        turn_changed_.wait(lock, [&] { return turn_ == Turn::program; });
    }
    try {
        rt_host_run_program(program_);
    } catch (...) {
        failure_ = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    // finished_ is set under the lock together with the turn, so resume's wait sees the end.
    finished_ = true;
    turn_ = Turn::test;
    turn_changed_.notify_all();
}

void HeadlessHost::yield_to_test() {
    std::unique_lock lock(mutex_);
    turn_ = Turn::test;
    turn_changed_.notify_all();
    turn_changed_.wait(lock, [&] { return turn_ == Turn::program; });
}

bool HeadlessHost::goal_reached(bool waiting_for_input) {
    // The guard counts from the start of this run. until_time bounds itself, so the guard does not
    // apply to it.
    if (goal_ != Goal::until_time &&
        now_ - run_started_ > options_.virtual_seconds_limit) {
        guard_tripped_ = true;
        return true;
    }
    switch (goal_) {
        case Goal::first_wait:
            return waiting_for_input;
        case Goal::settle:
            // For example, with the last delivery at 2.0, the run settles at a checkpoint at 2.25
            // or later, waiting for input with nothing scripted.
            return waiting_for_input && script_.empty() &&
                   now_ - last_activity_ >= SETTLE_SECONDS - CLOCK_SLACK;
        case Goal::until_time:
            // This goal holds even outside input waits, so run_for can stop in the middle of a
            // long time wait.
            return now_ >= goal_time_ - CLOCK_SLACK;
        case Goal::until_end:
            return false;
    }
    return false;
}

void HeadlessHost::checkpoint(bool waiting_for_input) {
    if (goal_reached(waiting_for_input)) yield_to_test();
}

// ---- The clock -----------------------------------------------------------------------------

double HeadlessHost::step_end(double step) const {
    double end = now_ + step;
    // The step is clipped to the goal time. For example, with now 0.99, a goal of 1.0 and a step
    // of 1/60, the step ends at 1.0.
    if (goal_ == Goal::until_time && goal_time_ > now_) end = std::min(end, goal_time_);
    return end;
}

void HeadlessHost::deliver(const Scripted& event) {
    // A delivery counts as activity, which restarts the settle quiet period.
    last_activity_ = now_;
    if (event.is_key) {
        rt_host_push_key(event.key, event.stroke);
        return;
    }
    int32_t width = 0, height = 0;
    // The visible size is read at delivery, so clamping uses the screen as it is at that moment.
    rt_host_visible_size(width, height);
    MouseState state = event.mouse;
    state.x = clamp_to(state.x, width);
    state.y = clamp_to(state.y, height);
    rt_host_push_mouse(state);
}

// A frame and input due at the same moment: the frame is shown first.
void HeadlessHost::show_frames_due(double time) {
    while (!unshown_.empty() && unshown_.front().due <= time + CLOCK_SLACK) {
        rt_host_frame_shown(unshown_.front().number);
        unshown_.pop_front();
    }
}

void HeadlessHost::advance_to(double target, bool stop_at_input) {
    while (!script_.empty() && script_.front().due <= target + CLOCK_SLACK) {
        const Scripted event = std::move(script_.front());
        script_.pop_front();
        // The clock jumps to the event's due time and never moves back.
        now_ = std::max(now_, event.due);
        show_frames_due(now_);
        deliver(event);
        // An input wait wakes at the first delivery, with now_ at that event's due time.
        if (stop_at_input) return;
    }
    now_ = std::max(now_, target);
    show_frames_due(now_);
}

void HeadlessHost::idle_poll() {
    advance_to(step_end(POLL_STEP), false);
    checkpoint(true);
}

void HeadlessHost::wait_until(double deadline, WakeOn wake) {
    const bool for_input = wake == WakeOn::input;
    for (;;) {
        // A stop or pending input ends the wait before the clock moves.
        if (rt_stop_requested() == RT_TRUE || (for_input && rt_host_input_pending())) return;
        // A deadline equal to or before now_ returns at once.
        if (!(deadline > now_)) return;  // reached, or no time at all
        // An input wait is a series of polls, each of which may hand control to the test; a
        // long wait for time alone still passes the guard every second.
        double target = step_end(for_input ? POLL_STEP : 1.0);
        target = std::min(deadline, target);
        advance_to(target, for_input);
        // A time-only wait checks with false, so only until_time or the guard can hand control
        // back in the middle of it.
        checkpoint(for_input);
    }
}

// ---- Records -------------------------------------------------------------------------------

void HeadlessHost::present(const Frame& frame) {
    // With latency, the frame waits in unshown_ until the clock passes its due time. For example,
    // with latency 0.02 and now 1.0, the runtime hears of it at 1.02.
    if (display_latency_ > 0) unshown_.push_back({now_ + display_latency_, frame.number});
    else rt_host_frame_shown(frame.number);
    last_frame_ = frame;
    ++frame_count_;
    if (on_frame_) on_frame_(frame);
}

DialogAnswer HeadlessHost::ask_error(const std::string& title, const std::string& text) {
    // Unscripted dialogs get Yes; scripted answers are used in order, and every dialog is recorded
    // with the answer it got.
    DialogAnswer answer = DialogAnswer::yes;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    dialogs_.push_back(Dialog{title, text, answer});
    return answer;
}

void HeadlessHost::show_critical(const std::string& message) {
    critical_messages_.push_back(message);
}

void HeadlessHost::window_request(const WindowRequest& request) {
    window_requests_.push_back(request);
}

// exit_status_ stays -1 until the runtime reports an end.
void HeadlessHost::program_ended(int status) { exit_status_ = status; }

// Execution: the installed host, running the program, the orderly end, stop and pause.
#include <atomic>
#include <chrono>
#include <thread>

#include "console/internal.h"

namespace {

// Stands in while no host is installed (unit tests of single operations): the real clock,
// real sleeping, nothing drawn (a frame counts as shown when handed over). Errors are answered by the error module itself.
class QuietHost final : public Host {
public:
    double now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void wait_until(double deadline, WakeOn) override {
        const double left = deadline - now();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    void idle_poll() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    void present(const Frame& frame) override { rt_host_frame_shown(frame.number); }
    DialogAnswer ask_error(const std::string&, const std::string&) override {
        return DialogAnswer::yes;
    }
    void show_critical(const std::string&) override {}
    void window_request(const WindowRequest&) override {}
    void program_ended(int) override {}
};

QuietHost quiet_host;
std::atomic<Host*> installed_host{nullptr};
// Set by hosts on their own threads, read by the program thread.
std::atomic<bool> stop_requested{false};
std::atomic<bool> paused{false};

}  // namespace

void rt_host_install(Host* host) { installed_host = host; }

Host* rt_host() { return installed_host; }

Host& rt_internal_host() {
    Host* host = installed_host;
    return host ? *host : quiet_host;
}

int rt_host_run_program(const std::function<void()>& program) {
    int status = 0;
    try {
        program();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    rt_close_all_files();
    rt_internal_host().program_ended(status);
    return status;
}

// Only the Pause key (which counts as input) or a stop ends the hold.
void rt_internal_hold_while_paused() {
    while (paused && !stop_requested) rt_internal_host().wait_for_input();
}

void rt_statement_event() {
    rt_internal_hold_while_paused();
    if (stop_requested) rt_exit_program();
    rt_handle_pending_error();
}

void rt_exit_program() {
    // Anything the program still reaches on its way out sees the close request.
    stop_requested = true;
    rt_close_all_files();
    throw ProgramExit{0};
}

int32_t rt_stop_requested() { return stop_requested ? RT_TRUE : RT_FALSE; }

void rt_host_request_stop() { stop_requested = true; }

void rt_host_toggle_pause() { paused = !paused; }

void rt_host_reset_runtime() {
    stop_requested = false;
    paused = false;
    rt_internal_reset_errors();
    rt_internal_reset_files();
    rt_internal_reset_data();
    rt_internal_reset_images();
    rt_internal_reset_input();
    rt_internal_reset_presentation();
    rt_internal_reset_timing();
}

// The headless host: the program on a thread of its own against a virtual clock, driven by a
// test. It shows no window, has no real time and reads no devices: input comes only from the
// script, frames and dialogs are recorded, and the clock moves only while the program waits.
//
// Lockstep: the test thread and the program thread hand control back and forth, so exactly one
// of them runs at any time; whenever a call of this class returns, the program is parked and
// the test may read and write the program's state freely.
//
// The clock moves 1/60 s per input poll that finds nothing (rt_inkey "", rt_mouse_input 0,
// rt_input waiting, rt_sleep waiting, a pause), and by exactly what rt_limit, rt_delay and
// rt_sleep wait. Scripted input is delivered into the runtime's queues when the clock reaches
// its time.
//
// A frame handed over is shown at once, or, with a display latency, that much virtual time later:
// scripted input delivered in between was made before the player could see the frame, as on a
// real display that draws a frame some milliseconds after the program hands it over.
//
// Only one session may exist at a time in a process.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/host.h"

struct HeadlessOptions {
    // The session's working folder while it lives ("" keeps the current one).
    std::string working_directory;
    // The guard: a run that neither settles nor ends within these limits fails instead of
    // hanging (virtual: an exception from the run; real: the process aborts with a message,
    // because the program thread cannot be taken back while it computes).
    double virtual_seconds_limit = 600;
    double real_seconds_limit = 30;
};

class HeadlessHost final : public Host {
public:
    static constexpr double POLL_STEP = 1.0 / 60;      // clock step per empty input poll
    static constexpr double TYPING_GAP = 1.0 / 60;     // between the keys of queue_text / type
    static constexpr double SETTLE_SECONDS = 0.25;     // quiet time that ends run()
    static constexpr double CLICK_HOLD = 0.05;         // press to release in click()

    struct Dialog {
        std::string title;
        std::string text;
        DialogAnswer answer;
    };

    // Resets the runtime, installs this host and starts the program, which runs until it
    // first waits for input (or ends).
    explicit HeadlessHost(std::function<void()> program, HeadlessOptions options = {});
    // Requests a stop and lets the program end. The runtime's state (images, the stop request)
    // stays as the program left it, for the test to inspect; the next session resets it.
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // ---- Script: these only change input state. `offset` is virtual time after the previous
    // scripted event (or after now, when nothing is pending); what is due now is queued now.
    // A key is one byte, or byte 0 and a scan code ("\0H"s for Up); a repeat is the keyboard's
    // auto-repeat of a key held down.
    void queue_key(const std::string& key, double offset = 0,
                   KeyStroke stroke = KeyStroke::press);
    // Each byte a key ("\r" Enter, "\b" Backspace, "\x1b" Escape, "\0H"s an extended key),
    // TYPING_GAP apart.
    void queue_text(const std::string& text, double offset = 0);
    // Positions are clamped to the visible screen when delivered.
    void queue_mouse(const MouseState& state, double offset = 0);

    // ---- Running the program.
    // Until it waits for input with nothing scripted left and no input delivered for
    // SETTLE_SECONDS, or until it ends.
    void run();
    // Until the clock has moved by `seconds` (or the program ended).
    void run_for(double seconds);

    // ---- Convenience: queue, then run(). Mouse calls keep the pointer and buttons between
    // calls; button 1 is the left, 2 the right, 3 the middle.
    void key(const std::string& key);
    void type(const std::string& text);
    void move(float x, float y);
    void press(int button = 1);
    void release(int button = 1);
    void click(float x, float y);
    void right_click(float x, float y);
    // Negative steps go away from the user (-1 each), positive towards (1 each).
    void wheel(int steps);

    // From now on a frame handed over is shown `seconds` of virtual time later (0: at once).
    void set_display_latency(double seconds) { display_latency_ = seconds > 0 ? seconds : 0.0; }

    // ---- Window events.
    void request_stop();  // the close button; run() then lets the program see it
    void toggle_pause();  // the Pause key

    // ---- Records.
    // Answers for the coming error dialogs, in order; unscripted dialogs are answered Yes.
    void answer_next_error(DialogAnswer answer);
    const std::vector<Dialog>& dialogs() const { return dialogs_; }
    const std::vector<std::string>& critical_messages() const { return critical_messages_; }
    const std::vector<WindowRequest>& window_requests() const { return window_requests_; }
    const Frame& last_frame() const { return last_frame_; }
    int frame_count() const { return frame_count_; }
    // Called on the program thread with every presented frame.
    void on_frame(std::function<void(const Frame&)> callback) { on_frame_ = std::move(callback); }
    bool ended() const { return finished_; }
    int exit_status() const { return exit_status_; }
    double now() override { return now_; }

private:
    enum class Turn { test, program };
    enum class Goal { first_wait, settle, until_time, until_end };
    struct Scripted {
        double due;
        bool is_key;
        std::string key;
        MouseState mouse;
        KeyStroke stroke = KeyStroke::press;
    };

    // Host, called on the program thread.
    void wait_until(double deadline, WakeOn wake) override;
    void idle_poll() override;
    void present(const Frame& frame) override;
    DialogAnswer ask_error(const std::string& title, const std::string& text) override;
    void show_critical(const std::string& message) override;
    void window_request(const WindowRequest& request) override;
    void program_ended(int status) override;

    void program_thread();
    void resume(Goal goal, double until = 0);
    void yield_to_test();
    void checkpoint(bool waiting_for_input);
    bool goal_reached(bool waiting_for_input);
    // Moves the clock to `target`, delivering what falls due; with `stop_at_input`, stops at
    // the first delivery.
    void advance_to(double target, bool stop_at_input);
    void deliver(const Scripted& event);
    // Tells the runtime of the frames whose showing falls due by `time`.
    void show_frames_due(double time);
    double step_end(double step) const;
    void schedule(Scripted event, double offset);
    void queue_mouse_change(const MouseState& state);
    void set_button_and_run(int button, bool down);
    void click_button(int button, float x, float y);
    void end_program();
    void shut_down();

    std::function<void()> program_;
    HeadlessOptions options_;
    std::filesystem::path previous_directory_;

    std::mutex mutex_;
    std::condition_variable turn_changed_;
    Turn turn_ = Turn::test;
    std::thread thread_;

    double now_ = 0;
    Goal goal_ = Goal::first_wait;
    double goal_time_ = 0;
    double run_started_ = 0;
    double last_activity_ = 0;
    bool guard_tripped_ = false;
    bool finished_ = false;
    int exit_status_ = -1;
    std::exception_ptr failure_;

    std::deque<Scripted> script_;
    double last_due_ = 0;
    MouseState mouse_;

    std::deque<DialogAnswer> answers_;
    std::vector<Dialog> dialogs_;
    std::vector<std::string> critical_messages_;
    std::vector<WindowRequest> window_requests_;
    Frame last_frame_;
    int frame_count_ = 0;
    struct Unshown {
        double due;
        int64_t number;
    };
    double display_latency_ = 0;
    std::deque<Unshown> unshown_;  // frames handed over and not shown yet, oldest first
    std::function<void(const Frame&)> on_frame_;
};

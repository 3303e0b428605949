// Keyboard and mouse: the key ring and the mouse-state queue, filled by a host on its own
// thread and read by the program thread.
#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include "console/internal.h"

namespace {

constexpr size_t KEY_RING_CAPACITY = 15;
constexpr size_t MOUSE_QUEUE_CAPACITY = 256;
// Polls without any activity for this long mean the program has settled: longer than a pass
// of the slowest paced loop (30 a second), so that every pass has shown what it draws.
constexpr double SETTLE_SECONDS = 0.1;

// Each key and mouse state carries when it arrived: a key its place in the stream of keys, and
// each of them the newest frame the display had shown by then.
struct QueuedKey {
    std::string key;
    int64_t serial = 0;
    int64_t frame_shown = 0;
    KeyStroke stroke = KeyStroke::press;
};

struct QueuedMouse {
    MouseState state;
    int64_t frame_shown = 0;
};

struct InputQueues {
    std::mutex mutex;
    std::deque<QueuedKey> keys;
    std::deque<QueuedMouse> mouse_states;
    // Both never go back, not even for a new run: a mark kept from an earlier run cannot pass
    // for one of this run.
    int64_t keys_queued = 0;
    int64_t frames_presented = 0;
    // The newest frame the host has told is on the display; a frame handed over is not seen
    // until then.
    int64_t frame_shown = 0;
    // The state the last rt_mouse_input took; only the program thread reads it.
    QueuedMouse current;
    // Buttons that went down in the states taken since the last empty poll.
    unsigned pressed_this_poll = 0;
    // The program took a key or a button press since the last error dialog: the keys queued
    // behind it were typed ahead of what that command led to. Program thread only.
    bool command_taken_since_dialog = false;
};

InputQueues queues;

unsigned buttons_of(const MouseState& state) {
    return (state.left ? 1u : 0u) | (state.right ? 2u : 0u) | (state.middle ? 4u : 0u);
}

// A press and its release that both arrive between two polls would leave nothing but the
// release to see: a poll that has taken a press ends before the state that releases it, so
// that pass sees the button down and the next one sees it up. Called with the lock held.
bool next_state_waits_for_next_poll() {
    const unsigned still_down = queues.pressed_this_poll & buttons_of(queues.current.state);
    return (still_down & ~buttons_of(queues.mouse_states.front().state)) != 0;
}

enum class Taken { none, state, press };

Taken take_mouse_state() {
    std::lock_guard lock(queues.mutex);
    if (queues.mouse_states.empty() || next_state_waits_for_next_poll()) {
        queues.pressed_this_poll = 0;
        return Taken::none;
    }
    const unsigned before = buttons_of(queues.current.state);
    queues.current = queues.mouse_states.front();
    queues.mouse_states.pop_front();
    const unsigned pressed = buttons_of(queues.current.state) & ~before;
    queues.pressed_this_poll |= pressed;
    return pressed != 0 ? Taken::press : Taken::state;
}

// Only the program thread counts activity.
struct Activity {
    uint64_t count = 0;
    uint64_t seen = 0;
    double quiet_since = 0;
};

Activity activity;

// A pass that took no input, read no clock and showed no change leaves the program as it was:
// once every poll for a while has been such a pass, the next ones would be too.
bool settled(double now) {
    if (activity.count != activity.seen || now < activity.quiet_since) {
        activity.seen = activity.count;
        activity.quiet_since = now;
        return false;
    }
    return now - activity.quiet_since >= SETTLE_SECONDS && !rt_internal_presentation_pending();
}

// An empty poll is where the program waits: show the screen, let the host have the
// processor, and honour pause and stop.
void wait_after_empty_poll() {
    rt_internal_wait_after_empty_poll();
    rt_statement_event();
}

}  // namespace

void rt_host_push_key(const std::string& key, KeyStroke stroke) {
    const bool well_formed =
        key.size() == 1 || (key.size() == 2 && key[0] == '\0');
    if (!well_formed) return;
    std::lock_guard lock(queues.mutex);
    // A full ring loses the new key, not an old one.
    if (queues.keys.size() < KEY_RING_CAPACITY)
        queues.keys.push_back({key, ++queues.keys_queued, queues.frame_shown, stroke});
}

void rt_host_push_mouse(const MouseState& state) {
    std::lock_guard lock(queues.mutex);
    // A full queue drops its oldest state: the newest position and buttons matter most.
    if (queues.mouse_states.size() == MOUSE_QUEUE_CAPACITY) queues.mouse_states.pop_front();
    queues.mouse_states.push_back({state, queues.frame_shown});
}

bool rt_host_input_pending() {
    std::lock_guard lock(queues.mutex);
    return !queues.keys.empty() || !queues.mouse_states.empty();
}

void rt_internal_note_activity() { ++activity.count; }

int64_t rt_internal_frame_presented() {
    std::lock_guard lock(queues.mutex);
    return ++queues.frames_presented;
}

void rt_host_frame_shown(int64_t number) {
    std::lock_guard lock(queues.mutex);
    queues.frame_shown = std::max(queues.frame_shown, std::min(number, queues.frames_presented));
}

int64_t rt_frames_presented() {
    std::lock_guard lock(queues.mutex);
    return queues.frames_presented;
}

void rt_internal_wait_after_empty_poll() {
    rt_internal_present_if_automatic();
    Host& host = rt_internal_host();
    if (settled(host.now())) host.wait_for_input();
    else host.idle_poll();
}

namespace {

std::optional<QueuedKey> take_queued_key() {
    std::optional<QueuedKey> taken;
    {
        std::lock_guard lock(queues.mutex);
        if (queues.keys.empty()) return std::nullopt;
        taken = std::move(queues.keys.front());
        queues.keys.pop_front();
        queues.command_taken_since_dialog = true;
    }
    rt_internal_input_taken();
    rt_internal_note_activity();
    return taken;
}

}  // namespace

std::string rt_internal_take_key() {
    std::optional<QueuedKey> taken = take_queued_key();
    return taken ? std::move(taken->key) : std::string{};
}

int64_t rt_keys_mark() {
    std::lock_guard lock(queues.mutex);
    return queues.keys_queued;
}

void rt_clear_keys_after(int64_t mark) {
    std::lock_guard lock(queues.mutex);
    std::erase_if(queues.keys, [mark](const QueuedKey& queued) { return queued.serial > mark; });
}

bool rt_internal_key_queued() {
    std::lock_guard lock(queues.mutex);
    return !queues.keys.empty();
}

void rt_internal_drop_keys_typed_ahead() {
    std::lock_guard lock(queues.mutex);
    if (queues.command_taken_since_dialog) queues.keys.clear();
    queues.command_taken_since_dialog = false;
}

std::string rt_inkey() {
    std::string key = rt_internal_take_key();
    if (key.empty()) wait_after_empty_poll();
    return key;
}

std::string rt_inkey_pressed_since(int64_t frames) {
    for (;;) {
        std::optional<QueuedKey> taken = take_queued_key();
        if (!taken) {
            wait_after_empty_poll();
            return {};
        }
        const bool seen = taken->frame_shown >= frames;
        if (seen && taken->stroke == KeyStroke::press) return std::move(taken->key);
    }
}

int32_t rt_mouse_input() {
    const Taken taken = take_mouse_state();
    if (taken == Taken::none) {
        wait_after_empty_poll();
        return RT_FALSE;
    }
    if (taken == Taken::press) {
        rt_internal_input_taken();
        std::lock_guard lock(queues.mutex);
        queues.command_taken_since_dialog = true;
    }
    rt_internal_note_activity();
    return RT_TRUE;
}

float rt_mouse_x() { return queues.current.state.x; }

float rt_mouse_y() { return queues.current.state.y; }

int64_t rt_mouse_frame() { return queues.current.frame_shown; }

int32_t rt_mouse_button(int32_t button) {
    const MouseState& state = queues.current.state;
    const bool down = (button == 1 && state.left) || (button == 2 && state.right) ||
                      (button == 3 && state.middle);
    return down ? RT_TRUE : RT_FALSE;
}

int32_t rt_mouse_wheel() {
    const int32_t wheel = queues.current.state.wheel;
    return (wheel > 0) - (wheel < 0);
}

void rt_internal_reset_input() {
    std::lock_guard lock(queues.mutex);
    queues.keys.clear();
    queues.mouse_states.clear();
    queues.current = QueuedMouse{};
    queues.pressed_this_poll = 0;
    queues.command_taken_since_dialog = false;
    activity = Activity{};
}

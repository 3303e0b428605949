#include "console/held_keys.h"

namespace {

// Far more events than a display sends between two passes of the toolkit: beyond it the oldest
// takes effect unreported (keys the toolkit never reports, held down and repeating).
constexpr size_t WAITING_LIMIT = 1024;

}  // namespace

void HeldKeys::arrived(const KeyEvent& event) {
    if (waiting_.size() >= WAITING_LIMIT) {
        take_effect(waiting_.front());
        waiting_.pop_front();
    }
    waiting_.push_back(event);
}

KeyStroke HeldKeys::take_press(const std::function<bool(const KeyEvent&)>& is_it) {
    while (!waiting_.empty()) {
        const KeyEvent event = waiting_.front();
        waiting_.pop_front();
        const bool was_down = down_.test(event.key);
        take_effect(event);
        if (event.kind == KeyEvent::Kind::press && is_it(event)) {
            return was_down ? KeyStroke::repeat : KeyStroke::press;
        }
    }
    return KeyStroke::press;  // never seen coming: nothing says it is held
}

void HeldKeys::take_effect(const KeyEvent& event) {
    switch (event.kind) {
    case KeyEvent::Kind::press: down_.set(event.key); break;
    case KeyEvent::Kind::release: down_.reset(event.key); break;
    case KeyEvent::Kind::keys_down: down_ = event.down; break;
    }
}

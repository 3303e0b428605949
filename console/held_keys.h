// Which keys are down, as the window host learns it from its display: a press of a key that is
// down already is that key's auto-repeat, whatever other keys went down or up meanwhile.
//
// A key is its key code, the same whatever Shift, Ctrl or Alt make of its character (Ctrl+Y
// types 25, Shift+1 "!"). The toolkit reports a key later than the display sends it and without
// its code, and some keys it never reports; so the events wait here in the order they came, and
// a reported press takes effect with everything that came before it. Kept apart from the host
// so that a test can play it events.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>

#include "console/host.h"

struct KeyEvent {
    // keys_down: the display says which keys are down, as the window gets the focus back (keys
    // let go while another window had it went up there, unseen here) or the pointer enters it.
    enum class Kind { press, release, keys_down } kind = Kind::press;
    uint8_t key = 0;     // the key code (press and release)
    uint32_t state = 0;  // the modifiers as the event gave them: what the key types with them
    std::bitset<256> down{};  // keys_down: by key code
};

class HeldKeys {
public:
    // As the display sends them, in order.
    void arrived(const KeyEvent& event);
    // The press the toolkit reports now: the oldest waiting press that `is_it` accepts (the
    // presses it never reports, waiting before it, are not). A repeat when its key was down.
    KeyStroke take_press(const std::function<bool(const KeyEvent&)>& is_it);

private:
    void take_effect(const KeyEvent& event);

    std::deque<KeyEvent> waiting_;
    std::bitset<256> down_;
};

// The window host's error and critical dialogs: which one is open and how it was answered. It
// is drawn inside the window (console/window_pictures.h) and answered by a key or a click made
// once the display showed it: No ends the program, so a key typed, or a button pressed, before
// the player could see the dialog never answers it. Not thread-safe: the host keeps it under its
// own lock. Kept apart from the host so that a test can answer it.
#pragma once

#include <cstdint>
#include <optional>

#include "console/host.h"
#include "console/window_pictures.h"

class WindowDialog {
public:
    // Opens `box`, without an answer yet.
    void open(DialogBox box);
    void close();
    bool is_open() const { return box_.has_value(); }
    const std::optional<DialogBox>& box() const { return box_; }
    // Moves on as a dialog opens and as it closes: a drawing names the dialog it showed by it.
    uint64_t serial() const { return serial_; }
    // The button chosen, -1 while none.
    int answer() const { return answer_; }
    // A close request: the last button (No, or the only OK), unless one was chosen already.
    void cancel();
    // The button a close request picks.
    static int cancel_button(const DialogBox& box);

    // A key, with `shown_serial` the dialog serial of the drawing the display showed when the
    // key was read. True when a dialog is open: it takes the key, whether or not the key
    // answers it. A held key's repeats answer nothing: it was pressed before the dialog, or
    // answered it already.
    bool take_key(unsigned char key, KeyStroke stroke, uint64_t shown_serial);
    // A press of the left button at a pixel of a window of the given size.
    void click(int32_t width, int32_t height, int32_t x, int32_t y, uint64_t shown_serial);

private:
    bool shown(uint64_t shown_serial) const { return box_ && shown_serial == serial_; }
    void choose(int button);

    std::optional<DialogBox> box_;
    int answer_ = -1;
    uint64_t serial_ = 0;
};

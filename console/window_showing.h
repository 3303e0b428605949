// When the window host's drawing is on the display. A drawing is shown once it has been swapped
// onto the window, the display server has processed it (the host finishes GL and syncs with the
// server), and every event the server sent before then has been read and dispatched: those
// events were made before the player could see the drawing, whatever the program had handed
// over by then. Kept apart from the host so that a test can walk a drawing through its steps.
// Window thread only.
#pragma once

#include <cstdint>

// What one drawing of the window shows.
struct Drawing {
    uint64_t frame_serial = 0;  // the host's serial of the frame's picture (0: none yet)
    int64_t frame_number = 0;   // the newest frame handed over with that picture (Frame::number)
    uint64_t dialog_serial = 0;  // the host's dialog serial when it was drawn
};

class WindowShowing {
public:
    // A drawing was swapped onto the window.
    void drawn(const Drawing& drawing);
    // Whether a drawing waits for the server: the host then makes the server process all it
    // was sent, which also brings in every event sent before, and calls `synced`.
    bool waits_for_sync() const { return waiting_; }
    void synced();
    // The events read so far are dispatched: the drawing last synced is shown. True when that
    // changed what is shown.
    bool events_dispatched();
    const Drawing& shown() const { return shown_; }

private:
    Drawing drawn_, synced_, shown_;
    bool waiting_ = false;
};

/*
 * Walks a drawing through drawn, synced and shown, each stage copying the one before it.
 * `events_dispatched` reports true only when the shown drawing actually changes.
 */
#include "console/window_showing.h"

namespace {

bool same(const Drawing& a, const Drawing& b) {
    return a.frame_serial == b.frame_serial && a.frame_number == b.frame_number &&
           a.dialog_serial == b.dialog_serial;
}

}  // namespace

void WindowShowing::drawn(const Drawing& drawing) {
    drawn_ = drawing;
    waiting_ = true;
}

void WindowShowing::synced() {
    synced_ = drawn_;
    waiting_ = false;
}

bool WindowShowing::events_dispatched() {
    if (same(shown_, synced_)) return false;
    shown_ = synced_;
    return true;
}

/*
 * Holds one open dialog, its first answer and a serial that moves on each open and close. Keys and
 * clicks answer only when the caller's shown serial equals the current one, so input read against
 * an older drawing is taken but ignored.
 */
#include "console/window_dialog.h"

#include <algorithm>
#include <utility>

void WindowDialog::open(DialogBox box) {
    box_ = std::move(box);
    answer_ = -1;
    ++serial_;
}

void WindowDialog::close() {
    box_.reset();
    ++serial_;
}

int WindowDialog::cancel_button(const DialogBox& box) {
    return std::max(static_cast<int>(box.buttons.size()) - 1, 0);
}

void WindowDialog::cancel() {
    if (box_) choose(cancel_button(*box_));
}

void WindowDialog::choose(int button) {
    // The first answer stands; a lookup's -1 never answers.
    if (button >= 0 && answer_ < 0) answer_ = button;
}

bool WindowDialog::take_key(unsigned char key, KeyStroke stroke, uint64_t shown_serial) {
    if (!box_) return false;
    if (shown(shown_serial) && stroke == KeyStroke::press)
        choose(dialog_button_for_key(*box_, key));
    return true;
}

// The dialog stands in the middle of the window as it is, whatever frame is under it.
void WindowDialog::click(int32_t width, int32_t height, int32_t x, int32_t y,
                         uint64_t shown_serial) {
    if (shown(shown_serial)) choose(dialog_button_at(width, height, *box_, x, y));
}

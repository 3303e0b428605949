// What the window host draws by itself, in the program's own pixels and font: the screen shown
// until the program shows one of its own, and the modal dialogs drawn over the current frame.
// Kept apart from the host so that a test can draw exactly what the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"

constexpr int32_t INITIAL_SCREEN_WIDTH = 800;
constexpr int32_t INITIAL_SCREEN_HEIGHT = 688;

// The window's picture before the program presents a frame: opaque black.
Frame initial_screen();

struct DialogRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool contains(int32_t px, int32_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

struct DialogBox {
    std::string title;
    std::string text;                  // lines separated by "\n"
    std::vector<std::string> buttons;  // left to right; the first is the default (Enter)
};

struct DialogLayout {
    DialogRect box;
    DialogRect title_bar;
    int32_t title_x = 0, title_y = 0;  // top-left corner of the title text
    std::string title;                 // as much of the title as fits the bar
    int32_t text_x = 0, text_y = 0;  // top-left corner of the first text line
    std::vector<std::string> lines;  // the text wrapped to the box, as many lines as fit
    std::vector<DialogRect> buttons;
};

// Where everything of a dialog stands in a window of the given size: centred, as wide as its
// longest line allows, long lines wrapped, never wider or taller than the window.
DialogLayout layout_dialog(int32_t width, int32_t height, const DialogBox& dialog);
// What a window of the given size shows with the dialog open: the dialog in its middle, over
// `under` when that frame has the window's size, else over the initial screen's black (no frame
// yet, or one of a screen the window no longer shows). A size of 0 is the initial screen's.
Frame draw_dialog(const Frame& under, const DialogBox& dialog, int32_t width, int32_t height);
// The button under a window pixel, -1 for none.
int dialog_button_at(int32_t width, int32_t height, const DialogBox& dialog, int32_t x, int32_t y);
// The button a key chooses: the first letter of a button's label (either case), Enter the
// default button; -1 for any other key.
int dialog_button_for_key(const DialogBox& dialog, unsigned char key);

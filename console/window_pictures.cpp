// The window host's own pictures: the initial screen and the modal dialogs.
#include "console/window_pictures.h"

#include <algorithm>
#include <string_view>

namespace {

// All text sits in fixed 8 by 16 cells, so a text's width in pixels is its byte count times
// CELL_WIDTH and lines advance by CELL_HEIGHT.
constexpr int32_t CELL_WIDTH = 8;
constexpr int32_t CELL_HEIGHT = 16;
constexpr int32_t WINDOW_MARGIN = 8;  // between the window's edge and the dialog
constexpr int32_t PADDING = 12;       // inside the dialog, around text and buttons
constexpr int32_t TITLE_HEIGHT = 20;
constexpr int32_t BUTTON_WIDTH = 72;
constexpr int32_t BUTTON_HEIGHT = 24;
constexpr int32_t BUTTON_GAP = 16;

constexpr Colour FACE = 0xFFC0C0C0u;
constexpr Colour BLACK = 0xFF000000u;
constexpr Colour WHITE = 0xFFFFFFFFu;
constexpr Colour SHADOW = 0xFF808080u;
constexpr Colour TITLE_BAR = 0xFF000080u;

int32_t text_width(std::string_view text) {
    // Counts bytes, one cell each, just as draw_text draws one glyph per byte.
    return static_cast<int32_t>(text.size()) * CELL_WIDTH;
}

// Breaks at the last blank that keeps the line within `columns`, or hard at `columns`.
void wrap_line(std::string_view line, size_t columns, std::vector<std::string>& out) {
    while (line.size() > columns) {
        // The search includes position `columns` itself, since that blank is dropped: with columns
        // 8 and a blank at 8, the piece is 8 characters and the rest resumes after the blank.
        size_t cut = line.rfind(' ', columns);
        size_t next = cut;
        // With no blank, or only one at 0, the piece would be empty or absent, so the line is cut
        // hard at `columns` and each pass still shortens it.
        if (cut == std::string_view::npos || cut == 0) {
            cut = columns;
            next = columns;
        } else {
            next = cut + 1;
        }
        out.emplace_back(line.substr(0, cut));
        line.remove_prefix(next);
    }
    // The remainder is always emitted, even if empty, so an empty input line still yields one
    // line.
    out.emplace_back(line);
}

std::vector<std::string> wrap_text(std::string_view text, size_t columns) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        // Each piece between newlines is wrapped on its own; npos as the length takes the rest of
        // the text.
        wrap_line(text.substr(start, end == std::string_view::npos ? end : end - start), columns,
                  lines);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

int32_t buttons_width(size_t count) {
    if (count == 0) return 0;
    // The buttons plus the gaps between them: 2 buttons give 2 × 88 − 16 = 160 pixels.
    return static_cast<int32_t>(count) * (BUTTON_WIDTH + BUTTON_GAP) - BUTTON_GAP;
}

int32_t natural_width(const DialogBox& dialog) {
    int32_t widest = std::max(text_width(dialog.title), buttons_width(dialog.buttons.size()));
    size_t start = 0;
    // `<=` measures the segment after the last newline too, even an empty one; `end` clamps npos
    // to the size, and `start` then passes the size, ending the loop.
    while (start <= dialog.text.size()) {
        size_t end = std::min(dialog.text.find('\n', start), dialog.text.size());
        widest = std::max(widest, text_width(std::string_view(dialog.text).substr(start, end - start)));
        start = end + 1;
    }
    return widest + 2 * PADDING;
}

int32_t available(int32_t window_extent) {
    // A margin is kept on each side when it fits; a window 16 pixels or less across gets its whole
    // extent, and never less than 1.
    return window_extent > 2 * WINDOW_MARGIN ? window_extent - 2 * WINDOW_MARGIN
                                             : std::max(window_extent, 1);
}

void fill(Frame& frame, const DialogRect& rect, Colour colour) {
    int32_t x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int32_t x1 = std::min(rect.x + rect.width, frame.width);
    int32_t y1 = std::min(rect.y + rect.height, frame.height);
    for (int32_t y = y0; y < y1; ++y) {
        std::fill_n(frame.pixels.begin() + static_cast<size_t>(y) * frame.width + x0,
                    std::max(x1 - x0, 0), colour);
    }
}

void outline(Frame& frame, const DialogRect& r, Colour top_left, Colour bottom_right) {
    fill(frame, {r.x, r.y, r.width, 1}, top_left);
    fill(frame, {r.x, r.y, 1, r.height}, top_left);
    // Top and left are drawn first, so the top-right and bottom-left corner pixels end in the
    // second colour.
    fill(frame, {r.x, r.y + r.height - 1, r.width, 1}, bottom_right);
    fill(frame, {r.x + r.width - 1, r.y, 1, r.height}, bottom_right);
}

void put_pixel(Frame& frame, int32_t x, int32_t y, Colour colour) {
    if (x >= 0 && y >= 0 && x < frame.width && y < frame.height) {
        frame.pixels[static_cast<size_t>(y) * frame.width + x] = colour;
    }
}

// Glyph pixels only, so the text stands on whatever the dialog filled in behind it.
void draw_text(Frame& frame, int32_t x, int32_t y, std::string_view text, Colour colour) {
    for (unsigned char code : text) {
        const uint8_t* glyph = rt_font_glyph(code);
        for (int32_t row = 0; row < CELL_HEIGHT; ++row) {
            for (int32_t column = 0; column < CELL_WIDTH; ++column) {
                // Bit 7 of each glyph byte is the leftmost pixel of its row.
                if (glyph[row] & (0x80u >> column)) put_pixel(frame, x + column, y + row, colour);
            }
        }
        x += CELL_WIDTH;
    }
}

std::string_view fitting(std::string_view text, int32_t width) {
    // Keeps as many whole cells as the width holds; a negative width gives an empty text.
    return text.substr(0, static_cast<size_t>(std::max(width, 0) / CELL_WIDTH));
}

void draw_button(Frame& frame, const DialogRect& b, std::string_view label, bool is_default) {
    fill(frame, b, FACE);
    outline(frame, b, BLACK, BLACK);
    DialogRect bevel{b.x + 1, b.y + 1, b.width - 2, b.height - 2};
    outline(frame, bevel, WHITE, SHADOW);
    if (is_default) outline(frame, {b.x + 2, b.y + 2, b.width - 4, b.height - 4}, FACE, BLACK);
    label = fitting(label, b.width - 4);
    draw_text(frame, b.x + (b.width - text_width(label)) / 2, b.y + (b.height - CELL_HEIGHT) / 2,
              label, BLACK);
}

// A frame of another size belongs to a screen the window showed before it took its present
// size: a dialog laid out on it would stand partly or wholly outside the window.
Frame window_under_dialog(const Frame& under, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        width = INITIAL_SCREEN_WIDTH;
        height = INITIAL_SCREEN_HEIGHT;
    }
    const bool usable = under.width == width && under.height == height &&
                        under.pixels.size() == static_cast<size_t>(width) * height;
    if (usable) return under;
    return Frame{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, BLACK)};
}

}  // namespace

Frame initial_screen() {
    Frame frame;
    frame.width = INITIAL_SCREEN_WIDTH;
    frame.height = INITIAL_SCREEN_HEIGHT;
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, BLACK);
    return frame;
}

DialogLayout layout_dialog(int32_t width, int32_t height, const DialogBox& dialog) {
    DialogLayout layout;
    int32_t box_width = std::min(natural_width(dialog), available(width));
    // A natural width of 424 in a window 800 wide stays 424, giving (424 − 24) / 8 = 50 columns;
    // there is at least 1 column even in a tiny window.
    size_t columns = static_cast<size_t>(std::max((box_width - 2 * PADDING) / CELL_WIDTH, 1));
    layout.lines = wrap_text(dialog.text, columns);

    // The title, padding above the text, between text and buttons and below the buttons, and the
    // button row: 20 + 36 + 24 = 80 pixels.
    int32_t fixed_height = TITLE_HEIGHT + 3 * PADDING + BUTTON_HEIGHT;
    // Lines beyond the room are dropped: a window 688 high leaves (672 − 80) / 16 = 37 lines.
    int32_t room = std::max((available(height) - fixed_height) / CELL_HEIGHT, 0);
    if (static_cast<int32_t>(layout.lines.size()) > room) layout.lines.resize(room);
    int32_t box_height = fixed_height + static_cast<int32_t>(layout.lines.size()) * CELL_HEIGHT;

    // Centred by integer halves; a box larger than a tiny window gets a negative corner, which
    // fill clips.
    layout.box = {(width - box_width) / 2, (height - box_height) / 2, box_width, box_height};
    layout.title_bar = {layout.box.x + 2, layout.box.y + 2, box_width - 4, TITLE_HEIGHT - 2};
    layout.title_x = layout.title_bar.x + 4;
    layout.title_y = layout.title_bar.y + 1;
    layout.title = std::string(fitting(dialog.title, layout.title_bar.width - 8));
    layout.text_x = layout.box.x + PADDING;
    layout.text_y = layout.box.y + TITLE_HEIGHT + PADDING;

    // The button row is centred in the box, left to right in the order of `dialog.buttons`.
    int32_t x = layout.box.x + (box_width - buttons_width(dialog.buttons.size())) / 2;
    int32_t y = layout.box.y + box_height - PADDING - BUTTON_HEIGHT;
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
        layout.buttons.push_back({x, y, BUTTON_WIDTH, BUTTON_HEIGHT});
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
    return layout;
}

Frame draw_dialog(const Frame& under, const DialogBox& dialog, int32_t width, int32_t height) {
    Frame frame = window_under_dialog(under, width, height);
    DialogLayout layout = layout_dialog(frame.width, frame.height, dialog);

    fill(frame, layout.box, FACE);
    outline(frame, layout.box, WHITE, BLACK);
    fill(frame, layout.title_bar, TITLE_BAR);
    draw_text(frame, layout.title_x, layout.title_y, layout.title, WHITE);
    int32_t y = layout.text_y;
    for (const std::string& line : layout.lines) {
        draw_text(frame, layout.text_x, y, line, BLACK);
        y += CELL_HEIGHT;
    }
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        // Index 0 is drawn as the default, the button Enter chooses.
        draw_button(frame, layout.buttons[i], dialog.buttons[i], i == 0);
    }
    return frame;
}

int dialog_button_at(int32_t width, int32_t height, const DialogBox& dialog, int32_t x, int32_t y) {
    // This recomputes the layout draw_dialog uses for the same window size, so a click hits
    // exactly the rectangles drawn.
    DialogLayout layout = layout_dialog(width, height, dialog);
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        if (layout.buttons[i].contains(x, y)) return static_cast<int>(i);
    }
    return -1;
}

int dialog_button_for_key(const DialogBox& dialog, unsigned char key) {
    // Enter picks the default before any label is looked at; when two labels share an initial, the
    // leftmost wins.
    if (key == '\r' && !dialog.buttons.empty()) return 0;
    auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
        const std::string& label = dialog.buttons[i];
        if (!label.empty() && upper(static_cast<unsigned char>(label[0])) == upper(key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// How an image hands out its pixels, and the cells it shares with the picture it was covered
// with last.
//
// A screen that is redrawn whole (a clear, the same background picture, the same text) would
// write every pixel on every pass. Instead, an image covered whole by an opaque picture keeps,
// for each 8 x 16 cell, whether it still shows the picture, the picture with one glyph on it, or
// something else. Covering it with the same picture again (unchanged since) writes back only
// the cells that show something else, and marks the glyph cells pending: printing the same
// glyph there again then draws nothing. Anything else that touches a pending cell, or reads
// the image, first writes the picture's pixels back into it, so nobody ever sees the
// difference. While cells are pending, the picture is not changed or freed before they are
// written back.
#include <algorithm>
#include <cstring>
#include <utility>

#include "console/drawing.h"

namespace {

constexpr int64_t CELL_WIDTH = 8;
constexpr int64_t CELL_HEIGHT = 16;

uint64_t serial_clock = 0;
bool cell_reuse = true;
// Images with pending cells: few (usually the one sheet being redrawn), so a list will do. It
// outlives every image, whichever static goes first at exit.
std::vector<Image*>& images_with_pending_cells() {
    static auto* const images = new std::vector<Image*>;
    return *images;
}

void forget_pending(const Image* image) { std::erase(images_with_pending_cells(), image); }

}  // namespace

Image::Image() : serial_(++serial_clock) {}

Image::~Image() {
    write_back_cells_depending_on(*this);
    if (cells_.pending != 0) forget_pending(this);
}

std::unique_ptr<Image> Image::copy_of(Image& original) {
    auto copy = std::make_unique<Image>();
    copy->width = original.width;
    copy->height = original.height;
    copy->pixels_ = original.pixels_to_read();
    copy->opacity_ = original.opacity_;
    copy->foreground = original.foreground;
    copy->background = original.background;
    copy->print_mode = original.print_mode;
    copy->cursor_row = original.cursor_row;
    copy->cursor_column = original.cursor_column;
    return copy;
}

// ---- handing out the pixels -----------------------------------------------------------------

std::vector<uint32_t>& Image::pixels() {
    if (deferred_.rows != 0) write_deferred_clear();
    return pixels_without_clear();
}

const std::vector<uint32_t>& Image::pixels_to_read() {
    write_back_pending_cells();
    if (deferred_.rows != 0) write_deferred_clear();
    return pixels_;
}

std::vector<uint32_t>& Image::pixels_without_clear() {
    stop_tracking_cells();
    before_change();
    opacity_ = Opacity::unknown;
    return pixels_;
}

uint32_t* Image::pixels_in(int64_t x, int64_t y, int64_t area_width, int64_t area_height) {
    if (deferred_.rows != 0) write_deferred_clear();
    before_change();
    opacity_ = Opacity::unknown;
    if (tracks_cells()) mark_dirty(x, y, area_width, area_height);
    return pixels_.data();
}

uint32_t* Image::pixels_for_glyph(int64_t x, int64_t y, int64_t area_width, int64_t area_height,
                                  uint8_t code, Colour foreground, bool fill_cell) {
    const bool whole_cell = area_width == CELL_WIDTH && area_height == CELL_HEIGHT;
    if (!tracks_cells() || deferred_.rows != 0 || fill_cell || !whole_cell ||
        x % CELL_WIDTH != 0 || y % CELL_HEIGHT != 0 || foreground >> 24 != 255) {
        return pixels_in(x, y, area_width, area_height);
    }
    const size_t cell = static_cast<size_t>(y / CELL_HEIGHT * cells_.columns + x / CELL_WIDTH);
    CellState& state = cells_.states[cell];
    const bool shown_already =
        state.kind == CellState::pending && state.code == code && state.colour == foreground;
    if (state.kind == CellState::pending) {
        if (!shown_already) write_back(cell);
        set_pending(cells_.pending - 1);
    }
    before_change();
    if (shown_already) {
        state.kind = CellState::glyph;
        note_opaque_ink();
        return nullptr;
    }
    if (state.kind == CellState::clean) {
        state = {CellState::glyph, code, foreground};
        note_opaque_ink();
    } else {
        state.kind = CellState::dirty;
        opacity_ = Opacity::unknown;
    }
    return pixels_.data();
}

void Image::cover_with(Image& picture) {
    const std::vector<uint32_t>& from = picture.pixels_to_read();
    const bool again = tracks_cells() && cells_.picture_serial == picture.serial_ &&
                       cells_.picture_version == picture.version_ && cell_reuse;
    deferred_ = {};
    before_change();
    opacity_ = Opacity::opaque;
    if (again) {
        put_back_picture();
        return;
    }
    set_pending(0);
    cells_.states.clear();
    std::memcpy(pixels_.data(), from.data(), pixels_.size() * sizeof(uint32_t));
    if (cell_reuse) start_tracking_cells(picture);
}

// ---- clears ---------------------------------------------------------------------------------

void Image::defer_clear(int64_t rows, Colour colour) {
    // A smaller clear recorded over a larger one would lose the larger one's lower rows.
    if (rows < deferred_.rows) write_deferred_clear();
    before_change();
    deferred_ = {rows, colour};
    note_clear_opacity(rows, colour);
}

// The pixels are not written yet, but a put must already blend by them: a see-through clear
// makes the image see-through, whatever it was found to be before.
void Image::note_clear_opacity(int64_t rows, Colour colour) {
    if (rows <= 0) return;
    if (colour >> 24 != 255) {
        opacity_ = Opacity::not_opaque;
    } else if (rows >= height) {
        opacity_ = Opacity::opaque;
    } else if (opacity_ != Opacity::opaque) {
        opacity_ = Opacity::unknown;
    }
}

DeferredClear Image::take_deferred_clear() { return std::exchange(deferred_, DeferredClear{}); }

void Image::write_deferred_clear() {
    const DeferredClear clear = take_deferred_clear();
    stop_tracking_cells();
    fill_row(pixels_.data(), clear.rows * width, clear.colour);
}

// ---- keeping track of the cells -------------------------------------------------------------

void Image::before_change() {
    write_back_cells_depending_on(*this);
    ++version_;
}

// Ink of alpha 255 on an opaque image leaves it opaque.
void Image::note_opaque_ink() {
    if (opacity_ != Opacity::opaque) opacity_ = Opacity::unknown;
}

void Image::start_tracking_cells(Image& picture) {
    cells_.columns = (width + CELL_WIDTH - 1) / CELL_WIDTH;
    const int64_t rows = (height + CELL_HEIGHT - 1) / CELL_HEIGHT;
    cells_.states.assign(static_cast<size_t>(cells_.columns * rows), CellState{});
    cells_.picture_serial = picture.serial_;
    cells_.picture_version = picture.version_;
    cells_.picture = &picture;
}

// The same picture again: what differs from it is written back, glyphs wait for their text.
void Image::put_back_picture() {
    size_t pending = 0;
    for (size_t cell = 0; cell < cells_.states.size(); ++cell) {
        CellState& state = cells_.states[cell];
        if (state.kind == CellState::dirty) write_back(cell);
        if (state.kind == CellState::glyph) state.kind = CellState::pending;
        if (state.kind == CellState::pending) ++pending;
    }
    set_pending(pending);
}

void Image::set_pending(size_t count) {
    if ((cells_.pending == 0) != (count == 0)) {
        if (count == 0) forget_pending(this);
        else images_with_pending_cells().push_back(this);
    }
    cells_.pending = count;
}

void Image::write_back(size_t cell) {
    const int64_t x = static_cast<int64_t>(cell) % cells_.columns * CELL_WIDTH;
    const int64_t y = static_cast<int64_t>(cell) / cells_.columns * CELL_HEIGHT;
    const int64_t count = std::min<int64_t>(CELL_WIDTH, width - x);
    const int64_t end = std::min<int64_t>(y + CELL_HEIGHT, height);
    const uint32_t* from = cells_.picture->pixels_.data();
    for (int64_t row = y; row < end; ++row) {
        const int64_t at = row * width + x;
        if (count == CELL_WIDTH) {
            std::copy_n(from + at, CELL_WIDTH, &pixels_[at]);
        } else {
            std::copy_n(from + at, count, &pixels_[at]);
        }
    }
    cells_.states[cell].kind = CellState::clean;
}

void Image::write_back_pending_cells() {
    if (cells_.pending == 0) return;
    for (size_t cell = 0; cell < cells_.states.size(); ++cell) {
        if (cells_.states[cell].kind == CellState::pending) write_back(cell);
    }
    set_pending(0);
}

void Image::stop_tracking_cells() {
    write_back_pending_cells();
    cells_.states.clear();
}

void Image::mark_dirty(int64_t x, int64_t y, int64_t area_width, int64_t area_height) {
    if (area_width <= 0 || area_height <= 0) return;
    const int64_t first_column = x / CELL_WIDTH, last_column = (x + area_width - 1) / CELL_WIDTH;
    const int64_t first_row = y / CELL_HEIGHT, last_row = (y + area_height - 1) / CELL_HEIGHT;
    size_t pending = cells_.pending;
    for (int64_t row = first_row; row <= last_row; ++row) {
        for (int64_t column = first_column; column <= last_column; ++column) {
            const size_t cell = static_cast<size_t>(row * cells_.columns + column);
            if (cells_.states[cell].kind == CellState::pending) {
                write_back(cell);
                --pending;
            }
            cells_.states[cell].kind = CellState::dirty;
        }
    }
    set_pending(pending);
}

void Image::write_back_cells_depending_on(const Image& picture) {
    // Writing back takes only that image off the list: walking it from the end, nothing is
    // skipped.
    std::vector<Image*>& waiting = images_with_pending_cells();
    for (size_t i = waiting.size(); i-- > 0;) {
        if (waiting[i]->cells_.picture == &picture) waiting[i]->write_back_pending_cells();
    }
}

void rt_host_set_cell_reuse(bool on) { cell_reuse = on; }

void rt_internal_reset_cells() {
    images_with_pending_cells().clear();
    cell_reuse = true;
}

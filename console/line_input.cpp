// Line entry: a typed line edited at the drawing target's cursor, echoed with the target's
// colours and print mode, refused key by key where it would stop being valid for its target.
#include <algorithm>
#include <cstdlib>

#include "console/internal.h"

namespace {

constexpr size_t LINE_LIMIT = 255;
constexpr char KEY_ENTER = '\r';
constexpr char KEY_BACKSPACE = '\b';
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;
constexpr size_t CELL_PIXELS = CELL_WIDTH * CELL_HEIGHT;

enum class LineRule { integer, text, file_stem };

// Digits after at most one leading "-", never leaving -32768..32767 ("" and "-" are
// prefixes of every number and read as 0).
bool is_integer_prefix(std::string_view line) {
    const bool negative = !line.empty() && line.front() == '-';
    int32_t magnitude = 0;
    for (size_t i = negative ? 1 : 0; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') return false;
        magnitude = magnitude * 10 + (line[i] - '0');
        if (magnitude > 32768) return false;
    }
    return negative || magnitude <= 32767;
}

bool accepts(LineRule rule, const std::string& line, unsigned char byte) {
    if (byte < 32 || byte == 127) return false;  // Tab, Escape and other control keys
    if (rule == LineRule::integer) return is_integer_prefix(line + static_cast<char>(byte));
    // A bare comma would split the line into two fields when it is read back.
    if (byte == ',') return false;
    // A file stem must name a file inside the data folder and survive being written in quotes.
    if (rule == LineRule::file_stem) return byte != '/' && byte != '\\' && byte != '"';
    return true;
}

LineRule rule_of(InputRule rule) {
    return rule == InputRule::file_stem ? LineRule::file_stem : LineRule::text;
}

// The line's cells on the drawing target: one cell per byte and one for the cursor mark,
// running on from the cursor row by row and never past the text view, so nothing scrolls
// under the line while it is edited. Every cell's pixels are kept as they were before the
// entry touched it, so that erasing restores them exactly, also over a picture.
class LineEcho {
public:
    LineEcho() : image_(rt_internal_image_quiet(rt_dest())) {
        if (image_) place();
    }

    // Bytes the line may hold: all of them when there is nowhere to echo (typed blind).
    size_t capacity() const { return cells_ == 0 ? LINE_LIMIT : cells_ - 1; }

    void draw_byte(size_t cell, char byte) {
        if (!select(cell)) return;
        rt_print_string(std::string(1, byte), EndLine::no);
    }

    // A steady underscore in the foreground colour, drawn over the cell without filling it.
    void draw_mark(size_t cell) {
        if (!select(cell)) return;
        const int32_t print_mode = image_->print_mode;
        image_->print_mode = 2;
        rt_print_string("_", EndLine::no);
        image_->print_mode = print_mode;
    }

    void restore(size_t cell) {
        if (cell >= saved_cells_) return;
        copy_cell(cell, Direction::saved_to_image);
    }

    // The cursor goes behind the text and Enter ends the line there.
    void finish(size_t length) {
        if (!image_) return;
        if (cells_ > 0) {
            const Position last = length == 0 ? Position{row_, column_ - 1}
                                              : position(length - 1);
            image_->cursor_row = last.row;
            image_->cursor_column = last.column + 1;
        }
        rt_print_string("", EndLine::yes);
    }

private:
    struct Position {
        int32_t row, column;
    };
    enum class Direction { image_to_saved, saved_to_image };

    void place() {
        const int32_t rows = image_->text_rows();
        columns_ = image_->text_columns();
        row_ = std::max(image_->cursor_row, 1);
        column_ = std::max(image_->cursor_column, 1);
        if (column_ > columns_) {
            column_ = 1;
            ++row_;
        }
        if (columns_ < 1 || row_ > rows) return;
        const int32_t last_row = std::max(rows - 1, row_);
        const size_t cells = static_cast<size_t>(last_row - row_) * columns_ +
                             static_cast<size_t>(columns_ - column_ + 1);
        cells_ = std::min(cells, LINE_LIMIT + 1);
    }

    Position position(size_t cell) const {
        const size_t linear = static_cast<size_t>(column_ - 1) + cell;
        return Position{row_ + static_cast<int32_t>(linear / columns_),
                        static_cast<int32_t>(linear % columns_) + 1};
    }

    // Keeps the cell's pixels the first time the entry touches it and puts the cursor there.
    bool select(size_t cell) {
        if (cell >= cells_) return false;
        for (; saved_cells_ <= cell; ++saved_cells_) {
            saved_.resize((saved_cells_ + 1) * CELL_PIXELS);
            copy_cell(saved_cells_, Direction::image_to_saved);
        }
        const Position at = position(cell);
        image_->cursor_row = at.row;
        image_->cursor_column = at.column;
        return true;
    }

    void copy_cell(size_t cell, Direction direction) {
        const Position at = position(cell);
        const size_t x0 = static_cast<size_t>(at.column - 1) * CELL_WIDTH;
        const size_t y0 = static_cast<size_t>(at.row - 1) * CELL_HEIGHT;
        const size_t width = static_cast<size_t>(image_->width);
        uint32_t* kept = &saved_[cell * CELL_PIXELS];
        if (direction == Direction::image_to_saved) {
            const uint32_t* pixels = image_->pixels_to_read().data();
            for (size_t y = 0; y < CELL_HEIGHT; ++y) {
                std::copy_n(&pixels[(y0 + y) * width + x0], CELL_WIDTH, &kept[y * CELL_WIDTH]);
            }
            return;
        }
        uint32_t* pixels = image_->pixels_in(static_cast<int64_t>(x0), static_cast<int64_t>(y0),
                                             CELL_WIDTH, CELL_HEIGHT);
        for (size_t y = 0; y < CELL_HEIGHT; ++y) {
            std::copy_n(&kept[y * CELL_WIDTH], CELL_WIDTH, &pixels[(y0 + y) * width + x0]);
        }
        rt_internal_note_change(*image_);
    }

    Image* image_;
    int32_t row_ = 1, column_ = 1, columns_ = 0;
    size_t cells_ = 0;
    size_t saved_cells_ = 0;
    std::vector<uint32_t> saved_;
};

// Applies one key to the line; true when the key ends the entry.
bool apply_key(char key, LineRule rule, std::string& line, LineEcho& echo) {
    if (key == KEY_ENTER) return true;
    if (key == KEY_BACKSPACE) {
        if (line.empty()) return false;
        echo.restore(line.size());
        line.pop_back();
        echo.restore(line.size());
        echo.draw_mark(line.size());
        return false;
    }
    if (line.size() >= echo.capacity() || !accepts(rule, line, static_cast<unsigned char>(key)))
        return false;
    echo.restore(line.size());
    echo.draw_byte(line.size(), key);
    line.push_back(key);
    echo.draw_mark(line.size());
    return false;
}

void wait_for_key() {
    rt_internal_wait_after_empty_poll();
    rt_internal_hold_while_paused();
}

// Edits a line until Enter (true) or a stop request (false). The screen is presented
// automatically meanwhile, and the caller's presentation mode comes back afterwards.
bool edit_line(LineRule rule, std::string& line) {
    const bool was_automatic = rt_auto_display_is_on() == RT_TRUE;
    rt_auto_display_on();
    LineEcho echo;
    echo.draw_mark(0);
    bool entered = false;
    while (!entered && rt_stop_requested() == RT_FALSE) {
        const std::string key = rt_internal_take_key();
        if (key.empty()) {
            wait_for_key();
        } else if (key.size() == 1) {  // extended keys edit nothing
            entered = apply_key(key[0], rule, line, echo);
        }
    }
    echo.restore(line.size());
    if (entered) echo.finish(line.size());
    if (!was_automatic) rt_display();
    return entered;
}

int16_t integer_of(const std::string& line) {
    // Only valid prefixes get here; "" and "-" read as 0.
    return static_cast<int16_t>(std::strtol(line.c_str(), nullptr, 10));
}

}  // namespace

void rt_input(int16_t& target) {
    std::string line;
    if (edit_line(LineRule::integer, line)) target = integer_of(line);
}

void rt_input(std::string& target, InputRule rule) {
    std::string line;
    if (edit_line(rule_of(rule), line)) target = std::move(line);
}

void rt_input(char* field, size_t width, InputRule rule) {
    std::string line;
    if (edit_line(rule_of(rule), line)) rt_str_assign(field, width, line);
}

// Screens and text: which image is shown and drawn on, and printing in 8 x 16 cells.
//
// Every image keeps its own cursor, colours and print mode. The cursor may stand just after the
// last column ("the row is exactly full"): the next byte wraps to the next row first, and a line
// end from there moves down one row only. A line end from the last row of the text view (rows
// 1 .. rows - 1), or from below it, scrolls the view instead of leaving it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/drawing.h"

namespace {

constexpr int64_t CELL_WIDTH = 8;
constexpr int64_t CELL_HEIGHT = 16;

// An image too low for a bottom row outside the view still scrolls its one row.
int32_t last_view_row(const Image& image) { return std::max(image.text_rows() - 1, 1); }

PixelArea view_area(const Image& image) {
    return clip_to(image, {0, 0, image.width, last_view_row(image) * CELL_HEIGHT});
}

void scroll_view(Image& image) {
    const PixelArea view = view_area(image);
    const int64_t kept_rows = std::max<int64_t>(view.height - CELL_HEIGHT, 0);
    if (kept_rows > 0) {
        auto first = image.pixels().begin();
        std::copy(first + CELL_HEIGHT * image.width,
                  first + (CELL_HEIGHT + kept_rows) * image.width, first);
    }
    fill_area(image, {0, kept_rows, image.width, view.height - kept_rows}, image.background,
              FillKind::replace);
}

void new_line(Image& image) {
    const int32_t last = last_view_row(image);
    if (image.cursor_row >= last) {
        scroll_view(image);
        image.cursor_row = last;
    } else {
        ++image.cursor_row;
    }
    image.cursor_column = 1;
}

void print_bytes(Image& image, std::string_view text) {
    const bool fill_cells = image.print_mode == 1;
    for (const char byte : text) {
        if (image.cursor_column > image.text_columns()) new_line(image);
        draw_glyph(image, (image.cursor_column - 1) * CELL_WIDTH,
                   (image.cursor_row - 1) * CELL_HEIGHT, static_cast<uint8_t>(byte),
                   image.foreground, image.background, fill_cells);
        ++image.cursor_column;
    }
}

void print_line(std::string_view text, EndLine end_line) {
    Image* image = drawing_target(SourceLocation::current());
    if (image == nullptr) return;
    print_bytes(*image, text);
    if (end_line == EndLine::yes) new_line(*image);
}

void clear(Image& image, int32_t method) {
    // Both areas span the whole width from the top row.
    const PixelArea area =
        method == 2 ? view_area(image) : PixelArea{0, 0, image.width, image.height};
    image.defer_clear(area.height, image.background);
    image.cursor_row = 1;
    image.cursor_column = 1;
}

// 0 and 1 clear the whole image (there is no separate graphics viewport), 2 the text view.
bool is_clear_method(int32_t method) { return method >= 0 && method <= 2; }

// The numeric field of a format is its run of "#": the value stands right-aligned in it, and a
// value too wide prints whole behind "%". Text around the field is printed as it is.
void print_using(std::string_view format, const std::string& digits, EndLine end_line) {
    const size_t field_start = format.find('#');
    if (field_start == std::string_view::npos) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL);
        return;
    }
    const size_t field_end = std::min(format.find_first_not_of('#', field_start), format.size());
    const size_t width = field_end - field_start;
    const std::string field =
        digits.size() > width ? "%" + digits : std::string(width - digits.size(), ' ') + digits;
    print_line(
        std::string(format.substr(0, field_start)) + field + std::string(format.substr(field_end)),
        end_line);
}

// Bit 7 - k of a glyph row spread over pixel k: all ones where the glyph has a pixel, so that
// a whole row is painted with masks instead of a test per pixel.
struct RowMasks {
    uint32_t pixel[256][CELL_WIDTH];
};

constexpr RowMasks make_row_masks() {
    RowMasks masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (unsigned k = 0; k < CELL_WIDTH; ++k) {
            masks.pixel[bits][k] = (bits << k) & 0x80u ? 0xFFFFFFFFu : 0u;
        }
    }
    return masks;
}

constexpr RowMasks ROW_MASKS = make_row_masks();

// A whole row of a cell in an opaque foreground: glyph pixels take it, the others keep what
// lies beneath (the background colour when the cell is filled).
void paint_opaque_row(uint32_t* row, const uint32_t* mask, Colour foreground, Colour background,
                      bool fill_cell) {
#if defined(__SSE2__)
    const __m128i ink = _mm_set1_epi32(static_cast<int>(foreground));
    for (int64_t k = 0; k < CELL_WIDTH; k += 4) {
        auto* four = reinterpret_cast<__m128i*>(row + k);
        const __m128i glyph = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + k));
        const __m128i under =
            fill_cell ? _mm_set1_epi32(static_cast<int>(background)) : _mm_loadu_si128(four);
        const __m128i painted =
            _mm_or_si128(_mm_and_si128(ink, glyph), _mm_andnot_si128(glyph, under));
        _mm_storeu_si128(four, painted);
    }
#else
    for (int64_t k = 0; k < CELL_WIDTH; ++k) {
        const uint32_t under = fill_cell ? background : row[k];
        row[k] = (foreground & mask[k]) | (under & ~mask[k]);
    }
#endif
}

bool is_blank(const uint8_t* glyph) {
    uint64_t upper, lower;
    std::memcpy(&upper, glyph, sizeof upper);
    std::memcpy(&lower, glyph + sizeof upper, sizeof lower);
    return (upper | lower) == 0;
}

// Any part of a row: `bits` has the first visible column in bit 7.
void paint_row(uint32_t* row, int64_t count, unsigned bits, Colour foreground, Colour background,
               bool fill_cell) {
    for (int64_t k = 0; k < count; ++k) {
        if (fill_cell) row[k] = background;
        if ((bits << k) & 0x80u) blend_into(row[k], foreground);
    }
}

}  // namespace

void draw_glyph(Image& image, int64_t x, int64_t y, uint8_t code, Colour foreground,
                Colour background, bool fill_cell) {
    const uint8_t* glyph = rt_font_glyph(code);
    if (!fill_cell && is_blank(glyph)) return;
    const bool inside = x >= 0 && y >= 0 && x + CELL_WIDTH <= image.width &&
                        y + CELL_HEIGHT <= image.height;
    const PixelArea whole_cell{x, y, CELL_WIDTH, CELL_HEIGHT};
    const PixelArea cell = inside ? whole_cell : clip_to(image, whole_cell);
    const bool whole_rows = cell.width == CELL_WIDTH && foreground >> 24 == 255;
    uint32_t* pixels = image.pixels_for_glyph(cell.x, cell.y, cell.width, cell.height, code,
                                              foreground, fill_cell);
    if (pixels == nullptr) return;  // the cell shows this glyph already
    for (int64_t py = cell.y; py < cell.y + cell.height; ++py) {
        const uint8_t bits = glyph[py - y];
        // Without a fill, a row without glyph pixels leaves the image as it is.
        if (bits == 0 && !fill_cell) continue;
        uint32_t* row = pixels + py * image.width + cell.x;
        if (whole_rows) {
            paint_opaque_row(row, ROW_MASKS.pixel[bits], foreground, background, fill_cell);
        } else {
            paint_row(row, cell.width, static_cast<unsigned>(bits) << (cell.x - x), foreground,
                      background, fill_cell);
        }
    }
}

// ---- screens --------------------------------------------------------------------------------

void rt_screen(ImageHandle image, SourceLocation where) {
    const Image* found = rt_internal_image(image, where);
    if (found == nullptr) return;
    screen_roles.visible = image;
    screen_roles.target = image;
    set_visible_size(found->width, found->height);
}

ImageHandle rt_visible_screen() { return screen_roles.visible; }

void rt_set_dest(ImageHandle image, SourceLocation where) {
    if (rt_internal_image(image, where) == nullptr) return;
    screen_roles.target = image;
}

ImageHandle rt_dest() { return screen_roles.target; }

// ---- cursor, colours, clearing --------------------------------------------------------------

void rt_cls(SourceLocation where) {
    if (Image* image = drawing_target(where)) clear(*image, 0);
}

void rt_cls(int32_t method, SourceLocation where) {
    Image* image = drawing_target(where);
    if (image == nullptr) return;
    if (!is_clear_method(method)) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return;
    }
    clear(*image, method);
}

void rt_cls(int32_t method, Colour background, SourceLocation where) {
    Image* image = drawing_target(where);
    if (image == nullptr) return;
    if (!is_clear_method(method)) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return;
    }
    image->background = background;
    clear(*image, method);
}

void rt_locate(int32_t row, int32_t column, SourceLocation where) {
    Image* image = drawing_target(where);
    if (image == nullptr) return;
    if (row < 1 || row > image->text_rows() || column < 1 || column > image->text_columns()) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return;
    }
    image->cursor_row = row;
    image->cursor_column = column;
}

// Just after a full row the column is one past the last.
int32_t rt_cursor_row() {
    const Image* image = drawing_target(SourceLocation::current());
    return image != nullptr ? image->cursor_row : 0;
}

int32_t rt_cursor_column() {
    const Image* image = drawing_target(SourceLocation::current());
    return image != nullptr ? image->cursor_column : 0;
}

void rt_color(Colour foreground) {
    if (Image* image = drawing_target(SourceLocation::current())) image->foreground = foreground;
}

void rt_color(Colour foreground, Colour background) {
    if (Image* image = drawing_target(SourceLocation::current())) {
        image->foreground = foreground;
        image->background = background;
    }
}

void rt_set_print_mode(int32_t mode, SourceLocation where) {
    Image* image = drawing_target(where);
    if (image == nullptr) return;
    if (mode != 1 && mode != 2) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return;
    }
    image->print_mode = mode;
}

// ---- printing -------------------------------------------------------------------------------

void rt_print_make_fit(std::string_view text) {
    Image* image = drawing_target(SourceLocation::current());
    if (image == nullptr) return;
    const int64_t last_column =
        int64_t{image->cursor_column} - 1 + static_cast<int64_t>(text.size());
    if (last_column > image->text_columns() && image->cursor_column != 1) new_line(*image);
}

void rt_print_string(std::string_view text, EndLine end_line) { print_line(text, end_line); }

void rt_print_using_int64(std::string_view format, int64_t value, EndLine end_line) {
    print_using(format, std::to_string(value), end_line);
}

// Whole numbers as the integer form prints them, after rounding halves to even.
void rt_print_using_single(std::string_view format, float value, EndLine end_line) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (std::fabs(rounded) < 9.0e18) {
        print_using(format, std::to_string(static_cast<int64_t>(rounded)), end_line);
        return;
    }
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    print_using(format, digits, end_line);
}

void rt_print_string_at(int32_t x, int32_t y, std::string_view text) {
    Image* image = drawing_target(SourceLocation::current());
    if (image == nullptr) return;
    const bool fill_cells = image->print_mode == 1;
    int64_t left = x;
    for (const char byte : text) {
        if (left >= image->width) break;
        draw_glyph(*image, left, y, static_cast<uint8_t>(byte), image->foreground,
                   image->background, fill_cells);
        left += CELL_WIDTH;
    }
}

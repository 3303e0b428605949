/*
 * Recovers text from a rendered frame. Each 8 x 16 cell is turned into a bit pattern of its pixels
 * in the chosen colours, and that pattern is looked up among the font's glyphs. read_screen_text
 * walks the cells row by row through read_cell. text_at and rows_with_text index the resulting
 * lines by 1-based positions, and frame_shows_text searches them. The glyph table is built once,
 * on first use, from the runtime font.
 */
#include "support/screen_cells.h"

#include <array>
#include <map>

namespace {

constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;

using CellBits = std::array<uint8_t, CELL_HEIGHT>;

// Every glyph of the font by its bits; codes whose glyphs coincide keep the printable one.
const std::map<CellBits, char>& glyphs_by_bits() {
    // Later insertions overwrite earlier ones with the same bits, so the add order decides ties:
    // high codes first, then control codes, printable ASCII last. Within a range codes run
    // downward, so the lowest code wins.
    static const std::map<CellBits, char> table = [] {
        std::map<CellBits, char> bits_to_code;
        const auto add = [&](int code) {
            CellBits bits{};
            const uint8_t* glyph = rt_font_glyph(code);
            // Sixteen row bytes per glyph; read_cell packs pixels the same way, column 0 in bit
            // 0x80.
            for (int row = 0; row < CELL_HEIGHT; ++row) bits[static_cast<size_t>(row)] = glyph[row];
            bits_to_code[bits] = static_cast<char>(code);
        };
        for (int code = 255; code >= 127; --code) add(code);
        for (int code = 31; code >= 0; --code) add(code);
        for (int code = 126; code >= 32; --code) add(code);
        // A cell with no pixels lit always reads as a blank, overriding any glyph with no bits
        // set.
        bits_to_code[CellBits{}] = ' ';
        return bits_to_code;
    }();
    return table;
}

bool has_colour(uint32_t pixel, std::initializer_list<Colour> colours) {
    for (Colour colour : colours)
        if (pixel == colour) return true;
    return false;
}

char read_cell(const Frame& picture, int row, int column, std::initializer_list<Colour> colours) {
    CellBits bits{};
    for (int y = 0; y < CELL_HEIGHT; ++y) {
        for (int x = 0; x < CELL_WIDTH; ++x) {
            // For example, cell row 2, column 3, y 5, x 1 in a 640-wide picture gives (2*16+5)*640
            // + 3*8+1 = 23705.
            const size_t index = static_cast<size_t>(row * CELL_HEIGHT + y) *
                                     static_cast<size_t>(picture.width) +
                                 static_cast<size_t>(column * CELL_WIDTH + x);
            if (has_colour(picture.pixels[index], colours))
                bits[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80u >> x);
        }
    }
    const auto& table = glyphs_by_bits();
    const auto found = table.find(bits);
    // Patterns matching no glyph read as '?'.
    return found == table.end() ? '?' : found->second;
}

}  // namespace

Frame image_frame(ImageHandle image) {
    Frame frame;
    frame.pixels = rt_image_pixels(image);
    // Width and height are not read when there are no pixels.
    if (frame.pixels.empty()) return frame;
    frame.width = rt_image_width(image);
    frame.height = rt_image_height(image);
    return frame;
}

std::vector<std::string> read_screen_text(const Frame& picture,
                                          std::initializer_list<Colour> colours) {
    std::vector<std::string> lines;
    // Partial cells at the right and bottom edges are dropped by the integer division: a 650 x 490
    // picture gives 30 rows of 81 cells.
    for (int row = 0; row < picture.height / CELL_HEIGHT; ++row) {
        std::string line;
        for (int column = 0; column < picture.width / CELL_WIDTH; ++column)
            line += read_cell(picture, row, column, colours);
        lines.push_back(line);
    }
    return lines;
}

std::string text_at(const std::vector<std::string>& lines, int row, int column, int length) {
    // Out-of-range rows or a start column past the line give an empty string; substr shortens the
    // result at the line's end.
    if (row < 1 || static_cast<size_t>(row) > lines.size() || column < 1) return {};
    const std::string& line = lines[static_cast<size_t>(row - 1)];
    if (static_cast<size_t>(column - 1) >= line.size()) return {};
    return line.substr(static_cast<size_t>(column - 1), static_cast<size_t>(length));
}

std::vector<int> rows_with_text(const std::vector<std::string>& lines, int first_column,
                                int last_column) {
    std::vector<int> rows;
    for (size_t row = 0; row < lines.size(); ++row) {
        const std::string cells = text_at(lines, static_cast<int>(row) + 1, first_column,
                                          last_column - first_column + 1);
        if (cells.find_first_not_of(' ') != std::string::npos) rows.push_back(static_cast<int>(row) + 1);
    }
    return rows;
}

bool frame_shows_text(const Frame& picture, const std::string& text,
                      std::initializer_list<Colour> colours) {
    // Text is matched within a single row; it cannot span lines.
    for (const std::string& line : read_screen_text(picture, colours))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Reading a BDF bitmap font and laying its glyphs out as the program's 8 x 16 code-page-437 cells.
//
// Shared by the build-time converter and the font tests, so the tests can check the converted
// table against the font file itself. Header only: the converter is built before any library.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/code_page.h"

namespace bdf {

constexpr int cell_width = 8;
constexpr int cell_height = 16;
using Cell = std::array<uint8_t, cell_height>;  // top row first, bit 7 the leftmost pixel

struct Glyph {
    int width = 0, height = 0, x_offset = 0, y_offset = 0;  // BBX
    std::vector<std::vector<uint8_t>> rows;                 // BITMAP bytes, top row first
};

struct Font {
    int box_width = 0, box_height = 0, box_x = 0, box_y = 0;  // FONTBOUNDINGBOX
    std::map<uint32_t, Glyph> glyphs;                         // by ENCODING
};

inline bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

inline std::string hex_code(uint32_t unicode) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unicode));
    return text;
}

// One BITMAP line: ceil(width / 8) bytes in hex.
inline bool parse_bitmap_row(const std::string& line, int width, std::vector<uint8_t>& row) {
    const size_t bytes = static_cast<size_t>((width + 7) / 8);
    if (line.size() < bytes * 2) return false;
    row.clear();
    for (size_t i = 0; i < bytes; ++i) {
        unsigned value = 0;
        if (std::sscanf(line.substr(i * 2, 2).c_str(), "%2x", &value) != 1) return false;
        row.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

// Reads the `height` lines that follow BITMAP.
inline bool read_bitmap(std::istream& in, Glyph& glyph, const std::string& where,
                        std::string& error) {
    std::string line;
    glyph.rows.clear();
    for (int r = 0; r < glyph.height; ++r) {
        std::vector<uint8_t> row;
        if (!std::getline(in, line) || !parse_bitmap_row(line, glyph.width, row))
            return fail(error, "bad BITMAP row" + where);
        glyph.rows.push_back(row);
    }
    return true;
}

inline bool read_box(std::istringstream& words, Glyph& glyph) {
    return static_cast<bool>(words >> glyph.width >> glyph.height >> glyph.x_offset >>
                             glyph.y_offset) &&
           glyph.width >= 0 && glyph.height >= 0 && glyph.width <= 1024 && glyph.height <= 1024;
}

// Reads one STARTCHAR..ENDCHAR block (the STARTCHAR line already taken). A glyph without an
// ENCODING, or with a negative one (unencoded), is read and dropped.
inline bool parse_glyph(std::istream& in, Font& font, std::string& error) {
    Glyph glyph;
    long encoding = -1;
    bool has_box = false, has_bitmap = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        const std::string where = " (encoding " + std::to_string(encoding) + ")";
        if (key == "ENCODING") {
            words >> encoding;
        } else if (key == "BBX") {
            if (has_bitmap) return fail(error, "BBX after BITMAP" + where);
            has_box = read_box(words, glyph);
        } else if (key == "BITMAP") {
            if (!has_box) return fail(error, "BITMAP before a valid BBX" + where);
            if (!read_bitmap(in, glyph, where, error)) return false;
            has_bitmap = true;
        } else if (key == "ENDCHAR") {
            if (!has_bitmap) return fail(error, "glyph without BBX and BITMAP" + where);
            if (encoding >= 0) font.glyphs[static_cast<uint32_t>(encoding)] = glyph;
            return true;
        }
    }
    return fail(error, "file ends inside a glyph");
}

// Parses a whole BDF file; on failure returns false with a message in `error`.
inline bool parse(std::istream& in, Font& font, std::string& error) {
    bool has_box = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "FONTBOUNDINGBOX") {
            has_box = static_cast<bool>(words >> font.box_width >> font.box_height >> font.box_x >>
                                        font.box_y);
        } else if (key == "STARTCHAR") {
            if (!has_box) return fail(error, "STARTCHAR before FONTBOUNDINGBOX");
            if (!parse_glyph(in, font, error)) return false;
        }
    }
    if (!has_box) return fail(error, "no FONTBOUNDINGBOX");
    if (font.glyphs.empty()) return fail(error, "no glyphs");
    return true;
}

// Places a glyph in the cell by its BBX offsets against the font's bounding box: the font's
// baseline lies box_height + box_y rows below the top of the cell.
inline bool place(const Font& font, const Glyph& glyph, Cell& cell, std::string& error) {
    cell.fill(0);
    const int top = font.box_height + font.box_y - glyph.y_offset - glyph.height;
    const int left = glyph.x_offset - font.box_x;
    for (int r = 0; r < glyph.height; ++r) {
        for (int c = 0; c < glyph.width; ++c) {
            if (!(glyph.rows[r][c / 8] & (0x80 >> (c % 8)))) continue;
            const int y = top + r, x = left + c;
            if (y < 0 || y >= cell_height || x < 0 || x >= cell_width)
                return fail(error, "a pixel falls outside the 8 x 16 cell");
            cell[y] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
    return true;
}

// The 256 cells of the program's font: code n shows code-page-437 character n; code 0 is blank.
inline bool build_cp437(const Font& font, std::array<Cell, 256>& cells, std::string& error) {
    cells[0].fill(0);
    for (int n = 1; n < 256; ++n) {
        const uint32_t unicode = cp437_unicode()[n];
        const auto found = font.glyphs.find(unicode);
        const std::string what = "code " + std::to_string(n) + " (" + hex_code(unicode) + ")";
        if (found == font.glyphs.end()) return fail(error, "the font has no glyph for " + what);
        if (!place(font, found->second, cells[n], error)) return fail(error, what + ": " + error);
    }
    return true;
}

}  // namespace bdf

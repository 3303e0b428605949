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

// Code-page-437 character n as Unicode: the control codes show their pictures (smileys, suits,
// arrows), 127 the house, 255 the no-break space.
inline const std::array<uint32_t, 256>& cp437_unicode() {
    static const std::array<uint32_t, 256> table = [] {
        static const uint32_t low[32] = {
            0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
            0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
            0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
        static const uint32_t high[128] = {
            0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
            0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
            0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
            0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
            0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
            0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
            0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
            0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
            0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
            0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
            0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
            0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) t[n] = n < 32 ? low[n] : n < 128 ? n : high[n - 128];
        t[127] = 0x2302;
        return t;
    }();
    return table;
}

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

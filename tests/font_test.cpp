// The 8 x 16 font: every code shows its code-page-437 character, placed right in its cell, and
// the converter that builds the table reads the font file faithfully or stops with a clear reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "console/host.h"
#include "support/paths.h"
#include "tools/bdf_font.h"

namespace {

// Copies the cell_height row bytes that rt_font_glyph gives for a code into a Cell, so that the
// tests can compare whole cells with == and print a failing code.
bdf::Cell glyph(int code) {
    bdf::Cell cell{};
    const uint8_t* rows = rt_font_glyph(code);
    std::copy(rows, rows + bdf::cell_height, cell.begin());
    return cell;
}

// A cell counts as blank only when every row byte is zero, so a single lit pixel anywhere makes it
// drawn.
bool blank(const bdf::Cell& cell) {
    for (uint8_t row : cell)
        if (row) return false;
    return true;
}

// Reverses the bit order of a row: bit 0 lands on 0x80 and bit 7 on 0x01, so 0xC0 becomes 0x03,
// while a row symmetric about the cell's middle, such as 0x18 or 0x3C, maps to itself.
uint8_t mirrored(uint8_t row) {
    uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (row & (1 << bit)) out |= static_cast<uint8_t>(0x80 >> bit);
    return out;
}

// Counts the lit pixels of a row, not its span: 0x81 gives 2.
int width_of(uint8_t row) { return __builtin_popcount(row); }

// Rows first to last, both included, take value and all others stay zero; rows_set(8, 15, 0xFF) is
// the lower half block.
bdf::Cell rows_set(int first, int last, uint8_t value) {
    bdf::Cell cell{};
    for (int r = first; r <= last; ++r) cell[r] = value;
    return cell;
}

// Feeds the text to bdf::parse through a string stream, the same way the font file's stream is
// fed.
bool parse_text(const std::string& text, bdf::Font& font, std::string& error) {
    std::istringstream in(text);
    return bdf::parse(in, font, error);
}

// The smallest header the parser takes, with the given bounding box; an empty glyphs string leaves
// a font with no glyph.
std::string font_text(const std::string& box, const std::string& glyphs) {
    return "STARTFONT 2.1\nFONTBOUNDINGBOX " + box + "\nCHARS 1\n" + glyphs + "ENDFONT\n";
}

// Each bitmap row must be a hex line ending in a newline, since the text is inserted as it stands
// between BITMAP and ENDCHAR.
std::string glyph_text(int encoding, const std::string& bbx, const std::string& bitmap) {
    return "STARTCHAR g\nENCODING " + std::to_string(encoding) + "\nBBX " + bbx + "\nBITMAP\n" +
           bitmap + "ENDCHAR\n";
}

}  // namespace

TEST(Font, OnlyNulSpaceAndNoBreakSpaceAreBlank) {
    for (int code = 0; code < 256; ++code) {
        // Codes 0, 32 and 255 must draw nothing; any other code drawn empty fails.
        const bool expected_blank = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(blank(glyph(code)), expected_blank) << "code " << code;
    }
}

TEST(Font, CapitalAIsSymmetricAndNarrowsToItsTop) {
    const bdf::Cell a = glyph(65);
    int top = -1, widest = 0;
    for (int r = 0; r < bdf::cell_height; ++r) {
        EXPECT_EQ(mirrored(a[r]), a[r]) << "row " << r;
        // top keeps the first lit row, whose pixel count is then checked against the widest row.
        if (a[r] && top < 0) top = r;
        widest = std::max(widest, width_of(a[r]));
    }
    // Stops here if A is empty, since a[top] would otherwise index row -1.
    ASSERT_GE(top, 0);
    EXPECT_LT(width_of(a[top]), widest);
}

// Block elements pin the glyphs to the cell: any shift or cut shows at once.
TEST(Font, BlockAndLineElementsCoverExactlyTheirPartOfTheCell) {
    const struct {
        int code;
        bdf::Cell cell;
    } cases[] = {
        {219, rows_set(0, 15, 0xFF)},  // full block
        {220, rows_set(8, 15, 0xFF)},  // lower half
        {223, rows_set(0, 7, 0xFF)},   // upper half
        {221, rows_set(0, 15, 0xF0)},  // left half
        {222, rows_set(0, 15, 0x0F)},  // right half
    };
    for (const auto& c : cases) EXPECT_EQ(glyph(c.code), c.cell) << "code " << c.code;
    const bdf::Cell horizontal = glyph(196), vertical = glyph(179);
    // The horizontal line needs at least one full 0xFF row; the vertical line must light every
    // row, so it reaches both edges of the cell.
    EXPECT_NE(std::find(horizontal.begin(), horizontal.end(), 0xFF), horizontal.end());
    for (int r = 0; r < bdf::cell_height; ++r) EXPECT_NE(vertical[r], 0) << "row " << r;
}

TEST(Font, ControlCodePicturesAreDrawnAndDistinct) {
    const int codes[] = {1, 3, 13, 127};
    for (int a : codes) {
        EXPECT_FALSE(blank(glyph(a))) << "code " << a;
        for (int b : codes) {
            // Comparing only where a < b checks each pair once.
            if (a < b) {
                EXPECT_NE(glyph(a), glyph(b)) << "codes " << a << " and " << b;
            }
        }
    }
}

// The table the program links equals the font file read through the code page, checked against
// Unicode values written out here rather than taken from the converter's own table.
TEST(Font, MatchesTheFontFileThroughTheCodePage) {
    const std::string path = program_path("../generated/terminus.bdf");
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    bdf::Font font;
    std::string error;
    ASSERT_TRUE(bdf::parse(in, font, error)) << error;
    const struct {
        int code;
        uint32_t unicode;
    } cases[] = {{1, 0x263A},   {3, 0x2665},   {13, 0x266A},  {24, 0x2191},
                 {65, 0x0041},  {127, 0x2302}, {130, 0x00E9}, {176, 0x2591},
                 {201, 0x2554}, {224, 0x03B1}, {225, 0x00DF}, {251, 0x221A}};
    // Each Unicode value is looked up in the parsed font, placed into a cell by bdf::place, and
    // must equal the glyph linked for its code.
    for (const auto& c : cases) {
        const auto found = font.glyphs.find(c.unicode);
        ASSERT_NE(found, font.glyphs.end()) << bdf::hex_code(c.unicode);
        bdf::Cell expected{};
        ASSERT_TRUE(bdf::place(font, found->second, expected, error)) << error;
        EXPECT_EQ(glyph(c.code), expected) << "code " << c.code;
    }
}

TEST(FontConverter, PlacesGlyphsByTheirOffsetsAgainstTheFontBox) {
    // Baseline of an 8 x 16 box with y -4: 12 rows below the top of the cell.
    const struct {
        std::string box, bbx, bitmap;
        int row;
        uint8_t first, second;  // the glyph's two rows from `row` on
    } cases[] = {
        {"8 16 0 -4", "3 2 2 1", "E0\nA0\n", 9, 0x38, 0x28},     // raised above the baseline
        {"8 16 0 -4", "1 2 7 -4", "80\n80\n", 14, 0x01, 0x01},   // descender to the last row
        {"8 16 -1 -4", "2 2 -1 10", "C0\n40\n", 0, 0xC0, 0x40},  // box starting left of 0
        {"8 16 0 -2", "8 2 0 0", "FF\n81\n", 12, 0xFF, 0x81},    // other baseline
    };
    for (const auto& c : cases) {
        bdf::Font font;
        std::string error;
        ASSERT_TRUE(parse_text(font_text(c.box, glyph_text(65, c.bbx, c.bitmap)), font, error))
            << error;
        bdf::Cell cell{};
        ASSERT_TRUE(bdf::place(font, font.glyphs.at(65), cell, error)) << c.bbx << ": " << error;
        bdf::Cell expected{};
        // Only these two rows are set, so any pixel placed elsewhere fails the comparison.
        expected[c.row] = c.first;
        expected[c.row + 1] = c.second;
        EXPECT_EQ(cell, expected) << "BBX " << c.bbx << " in box " << c.box;
    }
}

TEST(FontConverter, RefusesBadFontsWithAClearReason) {
    const struct {
        std::string text, reason;
    } cases[] = {
        {"STARTFONT 2.1\nENDFONT\n", "no FONTBOUNDINGBOX"},
        {font_text("8 16 0 -4", ""), "no glyphs"},
        {font_text("8 16 0 -4", glyph_text(65, "8 2 0 0", "FF\nZZ\n")), "bad BITMAP row"},
        {font_text("8 16 0 -4", "STARTCHAR g\nENCODING 65\nBBX 8 1 0 0\nBITMAP\nFF\n"),
         "file ends inside a glyph"},
        {font_text("8 16 0 -4", "STARTCHAR g\nENCODING 65\nBITMAP\nFF\nENDCHAR\n"),
         "BITMAP before a valid BBX"},
    };
    // The reason only has to appear inside the error, which may carry more around it.
    for (const auto& c : cases) {
        bdf::Font font;
        std::string error;
        EXPECT_FALSE(parse_text(c.text, font, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

TEST(FontConverter, StopsOnAGlyphOutsideTheCellOrMissingFromTheFont) {
    bdf::Font font;
    std::string error;
    // Width 2 at x offset 7 reaches column 8, one past the cell, so parsing succeeds and only
    // placing fails.
    ASSERT_TRUE(parse_text(font_text("8 16 0 -4", glyph_text(65, "2 1 7 0", "C0\n")), font, error));
    bdf::Cell cell{};
    EXPECT_FALSE(bdf::place(font, font.glyphs.at(65), cell, error));
    EXPECT_NE(error.find("outside the 8 x 16 cell"), std::string::npos) << error;

    std::array<bdf::Cell, 256> cells{};
    // The font holds only U+0041, so building the table must stop, and the error must name code 1
    // with its Unicode value U+263A.
    EXPECT_FALSE(bdf::build_cp437(font, cells, error));
    EXPECT_NE(error.find("no glyph for code 1 (U+263A)"), std::string::npos) << error;
}

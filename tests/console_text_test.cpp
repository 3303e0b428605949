// Screens and text: the visible screen and drawing target, cursor, wrapping, scrolling, print
// modes, formatted numbers and text at pixel positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "support/pixel_fixtures.h"
#include "support/recording_host.h"

namespace {

constexpr Colour WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, BLUE = 0xFF0000AA, YELLOW = 0xFFFCFC54;
constexpr Colour PAPER = 0xFF3C5A28;  // what lies on an image before printing

class TextTest : public testing::Test {
protected:
    RecordingHost host;
    void SetUp() override { rt_host_reset_runtime(); }
    void TearDown() override { rt_host_reset_runtime(); }

    // A new drawing target filled with PAPER (its background colour then being PAPER too).
    ImageHandle paper(int32_t width, int32_t height) {
        const ImageHandle image = rt_new_image(width, height);
        rt_set_dest(image);
        rt_cls(0, PAPER);
        return image;
    }
};

// What printing one glyph must do, written out pixel by pixel against a copy of the image.
struct ExpectedImage {
    int32_t width, height;
    std::vector<uint32_t> pixels;

    explicit ExpectedImage(ImageHandle image)
        : width(rt_image_width(image)),
          height(rt_image_height(image)),
          pixels(rt_image_pixels(image)) {}

    void glyph(int64_t x, int64_t y, uint8_t code, Colour foreground, Colour background,
               bool fill) {
        const uint8_t* rows = rt_font_glyph(code);
        for (int64_t j = 0; j < 16; ++j) {
            for (int64_t i = 0; i < 8; ++i) {
                if (x + i < 0 || y + j < 0 || x + i >= width || y + j >= height) continue;
                uint32_t& pixel = pixels[(y + j) * width + x + i];
                if (fill) pixel = background;
                if (rows[j] & (0x80 >> i)) pixel = reference_blend(foreground, pixel);
            }
        }
    }
    // The cells of a text printed from (row, column) without wrapping.
    void text(int32_t row, int32_t column, std::string_view bytes, Colour foreground,
              Colour background, bool fill) {
        for (size_t k = 0; k < bytes.size(); ++k) {
            glyph((column - 1 + static_cast<int64_t>(k)) * 8, (row - 1) * 16,
                  static_cast<uint8_t>(bytes[k]), foreground, background, fill);
        }
    }
    void rows(int32_t first_pixel_row, int32_t count, Colour colour) {
        std::fill_n(pixels.begin() + int64_t{first_pixel_row} * width, int64_t{count} * width,
                    colour);
    }
};

void expect_image(ImageHandle image, const ExpectedImage& expected, const std::string& what) {
    const std::vector<uint32_t>& actual = rt_image_pixels(image);
    ASSERT_EQ(actual.size(), expected.pixels.size()) << what;
    for (size_t k = 0; k < actual.size(); ++k) {
        ASSERT_EQ(actual[k], expected.pixels[k])
            << what << ": first difference at " << k % expected.width << "," << k / expected.width;
    }
}

struct Cursor {
    int32_t row, column;
    bool operator==(const Cursor&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << "(" << c.row << ", " << c.column << ")";
}
Cursor cursor() { return {rt_cursor_row(), rt_cursor_column()}; }

const std::string SOME_CODES("A\0\r \xFF", 5);  // control and high codes print as glyphs too

// ---- screens --------------------------------------------------------------------------------

TEST_F(TextTest, ScreenIsShownAndDrawnOnAndReportsItsSize) {
    // rt_screen makes an image the visible screen and the drawing target and the host sees its
    // size; rt_set_dest moves only the target; a bad handle changes neither.
    int32_t width = -1, height = -1;
    rt_host_visible_size(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(rt_visible_screen(), RT_INVALID_IMAGE);
    const ImageHandle dialog = rt_new_image(320, 275), glyph = rt_new_image(8, 16);
    rt_screen(dialog);
    rt_set_dest(glyph);
    rt_screen(-1);
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_INVALID_HANDLE});
    EXPECT_EQ(rt_visible_screen(), dialog);
    EXPECT_EQ(rt_dest(), glyph);
    rt_host_visible_size(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 275);
    rt_free_image(dialog);
    rt_host_visible_size(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(rt_visible_screen(), RT_INVALID_IMAGE);
}

TEST_F(TextTest, EachImageKeepsItsOwnTextState) {
    // Cursor, colours and print mode belong to the image: switching targets and back finds them
    // as they were, and a new image starts at (1, 1), white on black, filling its cells.
    const ImageHandle first = rt_new_image(80, 64), second = rt_new_image(80, 64);
    rt_set_dest(first);
    rt_locate(3, 4);
    rt_color(YELLOW, BLUE);
    rt_set_print_mode(2);
    // Switches to the image, finds its cursor where expected and prints one letter there.
    const auto print_letter_on = [](ImageHandle image, Cursor at, const char* letter,
                                    Colour foreground, Colour background, bool fill) {
        rt_set_dest(image);
        EXPECT_EQ(cursor(), at);
        ExpectedImage expected(image);
        expected.text(at.row, at.column, letter, foreground, background, fill);
        rt_print_string(letter, EndLine::no);
        expect_image(image, expected, letter);
    };
    print_letter_on(second, {1, 1}, "A", WHITE, BLACK, true);
    print_letter_on(first, {3, 4}, "B", YELLOW, BLUE, false);
}

// ---- printing cells -------------------------------------------------------------------------

TEST_F(TextTest, PrintModesOnPixels) {
    // Mode 1 fills each printed cell with the background colour and blends the glyph pixels in
    // the foreground colour over it; mode 2 blends only the glyph pixels over what was there,
    // so a blank leaves its cell as it was. Every byte prints as its glyph, nothing is acted on.
    struct Case {
        int32_t mode;
        Colour foreground, background;
    };
    const Case cases[] = {
        {1, WHITE, BLUE}, {1, 0x80FF0000, BLUE}, {2, YELLOW, BLUE}, {2, 0x80FF0000, BLUE},
    };
    for (const Case& c : cases) {
        const ImageHandle image = rt_new_image(48, 32);
        rt_set_dest(image);
        rt_put_image(0, 0, make_numbered_picture(48, 32));
        rt_color(c.foreground, c.background);
        rt_set_print_mode(c.mode);
        rt_locate(2, 2);
        ExpectedImage expected(image);
        expected.text(2, 2, SOME_CODES, c.foreground, c.background, c.mode == 1);
        rt_print_string(SOME_CODES, EndLine::no);
        expect_image(image, expected, "mode " + std::to_string(c.mode));
        EXPECT_EQ(cursor(), (Cursor{2, 7})) << "the row is exactly full";
    }
}

TEST_F(TextTest, TextAtAPixelPositionUsesTheTargetsStateAndLeavesTheCursor) {
    // rt_print_string_at draws every byte as its glyph with its top-left corner at a pixel,
    // clipped, in the target's colours and print mode; the cursor stays where it was. On a new
    // 8 x 16 image it gives the glyph picture: glyph pixels opaque white, the rest opaque black.
    for (const int code : {0, 13, 65, 255}) {
        const ImageHandle glyph = rt_new_image(8, 16);
        rt_set_dest(glyph);
        ExpectedImage expected(glyph);
        expected.glyph(0, 0, static_cast<uint8_t>(code), WHITE, BLACK, true);
        rt_print_string_at(0, 0, rt_chr(code));
        expect_image(glyph, expected, "code " + std::to_string(code));
        EXPECT_EQ(cursor(), (Cursor{1, 1}));
    }
    const ImageHandle image = paper(20, 20);
    rt_locate(1, 2);
    rt_color(YELLOW, BLUE);
    rt_set_print_mode(2);
    ExpectedImage expected(image);
    expected.glyph(3, 5, '\r', YELLOW, BLUE, false);
    expected.glyph(11, 5, '\n', YELLOW, BLUE, false);
    expected.glyph(-4, -8, 'W', YELLOW, BLUE, false);
    rt_print_string_at(3, 5, "\r\n");
    rt_print_string_at(-4, -8, "W");
    rt_print_string_at(INT32_MAX - 3, 0, "far");
    expect_image(image, expected, "mode 2 at pixel positions");
    EXPECT_EQ(cursor(), (Cursor{1, 2}));
}

// ---- cursor, wrapping, scrolling ------------------------------------------------------------

TEST_F(TextTest, CursorAdvancesWrapsAndEndsLines) {
    // On a 40 x 17 screen (text view rows 1..16): a text that exactly fills its row leaves the
    // cursor after the last column, and a line end from there moves down exactly one row; a
    // longer text continues at column 1 of the next row; a line end from the last view row, or
    // below it, keeps the cursor on the last view row.
    struct Step {
        size_t length;
        EndLine end_line;
    };
    struct Case {
        const char* name;
        Cursor start;
        std::vector<Step> steps;
        Cursor expected;
    };
    const Case cases[] = {
        {"31 from column 10 fill the row", {5, 10}, {{31, EndLine::no}}, {5, 41}},
        {"then a line end moves one row", {5, 10}, {{31, EndLine::no}, {0, EndLine::yes}}, {6, 1}},
        {"one more wraps", {5, 10}, {{32, EndLine::no}}, {6, 2}},
        {"full row and its line end", {3, 1}, {{40, EndLine::yes}}, {4, 1}},
        {"over two rows", {1, 1}, {{81, EndLine::no}}, {3, 2}},
        {"line end on the last view row", {16, 5}, {{0, EndLine::yes}}, {16, 1}},
        {"line end below the view", {17, 1}, {{0, EndLine::yes}}, {16, 1}},
        {"wrap from the last view row", {16, 40}, {{2, EndLine::no}}, {16, 2}},
        {"empty text", {7, 7}, {{0, EndLine::no}}, {7, 7}},
    };
    for (const Case& c : cases) {
        paper(320, 275);
        rt_locate(c.start.row, c.start.column);
        for (const Step& step : c.steps) {
            rt_print_string(std::string(step.length, 'x'), step.end_line);
        }
        EXPECT_EQ(cursor(), c.expected) << c.name;
    }
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(TextTest, WrappedTextContinuesAtColumnOneOfTheNextRow) {
    // "abc" from column 39 of 40 puts "a" and "b" at the end of row 1 and "c" at row 2, column 1.
    const ImageHandle image = paper(320, 48);
    rt_color(YELLOW, BLUE);
    rt_locate(1, 39);
    ExpectedImage expected(image);
    expected.text(1, 39, "ab", YELLOW, BLUE, true);
    expected.text(2, 1, "c", YELLOW, BLUE, true);
    rt_print_string("abc", EndLine::no);
    expect_image(image, expected, "wrapped");
}

TEST_F(TextTest, LineEndFromTheLastViewRowScrollsTheView) {
    // With 4 rows the view is rows 1..3: a line end from row 3 or 4 moves rows 2 and 3 up,
    // fills row 3 with the background colour and leaves row 4 alone.
    const Colour row_colours[4] = {0xFF110000, 0xFF002200, 0xFF000033, 0xFF444444};
    for (const int32_t start_row : {3, 4}) {
        const ImageHandle image = rt_new_image(16, 64);
        rt_set_dest(image);
        for (int32_t r = 0; r < 4; ++r) {
            rt_line(0, 16 * r, 15, 16 * r + 15, row_colours[r], LineKind::filled_box);
        }
        rt_color(WHITE, BLUE);
        rt_locate(start_row, 2);
        ExpectedImage expected(image);
        expected.rows(0, 16, row_colours[1]);
        expected.rows(16, 16, row_colours[2]);
        expected.rows(32, 16, BLUE);
        rt_print_string("", EndLine::yes);
        expect_image(image, expected, "scroll from row " + std::to_string(start_row));
        EXPECT_EQ(cursor(), (Cursor{3, 1}));
    }
}

TEST_F(TextTest, MakeFitStartsANewLineOnlyWhenNeeded) {
    // rt_print_make_fit ends the line first when the text would reach past the last column and
    // the cursor is not at column 1.
    struct Case {
        size_t printed_before, length;
        Cursor expected;
    };
    const Case cases[] = {
        {0, 50, {1, 1}},  {9, 31, {1, 10}}, {9, 32, {2, 1}},  {40, 1, {2, 1}},
        {40, 0, {1, 41}}, {39, 1, {1, 40}}, {39, 2, {2, 1}},
    };
    for (const Case& c : cases) {
        paper(320, 275);
        rt_print_string(std::string(c.printed_before, 'x'), EndLine::no);
        rt_print_make_fit(std::string(c.length, 'y'));
        EXPECT_EQ(cursor(), c.expected) << c.printed_before << " then " << c.length;
    }
}

// ---- numbers --------------------------------------------------------------------------------

TEST_F(TextTest, PrintUsingFillsTheFieldRightAligned) {
    // "##" and "###" print right-aligned in 2 or 3 cells; a value too wide prints whole behind
    // "%"; a single is first rounded to a whole number, halves to even.
    struct Case {
        const char* format;
        int64_t value;
        const char* printed;
    };
    const Case whole_numbers[] = {
        {"##", 5, " 5"},       {"##", -5, "-5"},    {"##", 0, " 0"},        {"##", 100, "%100"},
        {"##", -10, "%-10"},   {"###", 7, "  7"},   {"###", -50, "-50"},    {"###", 1000, "%1000"},
    };
    struct SingleCase {
        const char* format;
        float value;
        const char* printed;
    };
    const SingleCase singles[] = {
        {"##", 2.5f, " 2"}, {"##", 3.5f, " 4"}, {"##", -2.5f, "-2"}, {"##", 12.4f, "12"},
        {"##", 99.5f, "%100"}, {"###", 0.25f, "  0"},
    };
    const auto check = [&](const std::string& what, const char* printed, auto print_number) {
        const ImageHandle reference = paper(320, 48);
        rt_locate(2, 3);
        rt_print_string(printed, EndLine::yes);
        const Cursor reference_cursor = cursor();
        const ImageHandle image = paper(320, 48);
        rt_locate(2, 3);
        print_number();
        EXPECT_EQ(cursor(), reference_cursor) << what;
        EXPECT_EQ(rt_image_pixels(image), rt_image_pixels(reference)) << what;
    };
    for (const Case& c : whole_numbers) {
        check(std::string(c.format) + " " + std::to_string(c.value), c.printed,
              [&] { rt_print_using_int64(c.format, c.value, EndLine::yes); });
    }
    for (const SingleCase& c : singles) {
        check(std::string(c.format) + " " + std::to_string(c.value), c.printed,
              [&] { rt_print_using_single(c.format, c.value, EndLine::yes); });
    }
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(TextTest, PrintUsingInModeTwoLeavesTheLeadingBlanksCell) {
    // In print mode 2 the blank before a one-digit value draws nothing: the picture (here an
    // underscore printed before) stays visible in its cell.
    const ImageHandle image = paper(80, 32);
    rt_set_print_mode(2);
    rt_locate(1, 3);
    rt_print_string("_", EndLine::no);
    ExpectedImage expected(image);
    expected.text(1, 4, "7", WHITE, PAPER, false);
    rt_locate(1, 3);
    rt_print_using_int64("##", 7, EndLine::no);
    expect_image(image, expected, "one-digit value over an underscore");
}

// ---- clearing and errors --------------------------------------------------------------------

TEST_F(TextTest, ClearFormsAndCursor) {
    // rt_cls fills the whole image with the background colour; method 2 only the text view
    // (rows 1..rows-1); a colour given becomes the background first; every form puts the cursor
    // at (1, 1). Any other method is error 5 and changes nothing.
    struct Case {
        const char* name;
        void (*clear)();
        Colour view, bottom_row, background;
    };
    const Case cases[] = {
        {"whole", [] { rt_cls(); }, BLUE, BLUE, BLUE},
        {"method 0", [] { rt_cls(0); }, BLUE, BLUE, BLUE},
        {"view", [] { rt_cls(2); }, BLUE, PAPER, BLUE},
        {"view in yellow", [] { rt_cls(2, YELLOW); }, YELLOW, PAPER, YELLOW},
        {"whole in yellow", [] { rt_cls(1, YELLOW); }, YELLOW, YELLOW, YELLOW},
    };
    for (const Case& c : cases) {
        const ImageHandle image = paper(16, 48);
        rt_color(WHITE, BLUE);
        rt_locate(2, 2);
        c.clear();
        ExpectedImage expected(image);
        expected.rows(0, 32, c.view);
        expected.rows(32, 16, c.bottom_row);
        expect_image(image, expected, c.name);
        EXPECT_EQ(cursor(), (Cursor{1, 1})) << c.name;
        rt_print_string(" ", EndLine::no);  // a blank shows the background colour now in force
        EXPECT_EQ(rt_point(image, 0, 0), c.background) << c.name;
    }
    const ImageHandle image = paper(16, 48);
    rt_locate(2, 2);
    rt_cls(7, YELLOW);
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_ILLEGAL_CALL});
    EXPECT_EQ(rt_image_pixels(image), std::vector<uint32_t>(16 * 48, PAPER));
    EXPECT_EQ(cursor(), (Cursor{2, 2}));
}

TEST_F(TextTest, LocateOutsideTheScreenIsError5) {
    // Rows 1..rows and columns 1..columns are valid (the bottom row too); anything else is
    // error 5 and the cursor stays.
    struct Case {
        int32_t row, column;
        bool valid;
    };
    const Case cases[] = {{1, 1, true},   {17, 40, true}, {0, 1, false},
                          {18, 1, false}, {1, 0, false},  {1, 41, false}};
    for (const Case& c : cases) {
        paper(320, 275);
        rt_locate(4, 5);
        host.dialogs.clear();
        rt_locate(c.row, c.column);
        EXPECT_EQ(host.error_numbers(),
                  c.valid ? std::vector<int>{} : std::vector<int>{RT_ERROR_ILLEGAL_CALL})
            << c.row << "," << c.column;
        EXPECT_EQ(cursor(), (c.valid ? Cursor{c.row, c.column} : Cursor{4, 5}));
    }
}

TEST_F(TextTest, TextOperationsWithoutATargetOrWithABadModeRaiseErrors) {
    // Without a valid drawing target every text operation raises 258 and does nothing; print
    // modes other than 1 and 2 are error 5.
    for (void (*operation)() : {+[] { rt_print_string("x", EndLine::yes); },
                                +[] { rt_print_make_fit("x"); },
                                +[] { rt_print_string_at(0, 0, "x"); },
                                +[] { rt_print_using_int64("##", 5, EndLine::no); },
                                +[] { rt_locate(1, 1); }, +[] { rt_cls(); }, +[] { rt_cls(2); },
                                +[] { rt_color(WHITE); }, +[] { rt_color(WHITE, BLACK); },
                                +[] { rt_set_print_mode(1); }, +[] { (void)rt_cursor_row(); },
                                +[] { (void)rt_cursor_column(); }}) {
        host.dialogs.clear();
        operation();
        EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_INVALID_HANDLE});
    }
    const ImageHandle image = paper(16, 16);
    host.dialogs.clear();
    rt_set_print_mode(3);
    rt_set_print_mode(0);
    EXPECT_EQ(host.error_numbers(),
              (std::vector<int>{RT_ERROR_ILLEGAL_CALL, RT_ERROR_ILLEGAL_CALL}));
    ExpectedImage expected(image);
    expected.text(1, 1, "A", WHITE, PAPER, true);  // still filling the cell
    rt_print_string("A", EndLine::no);
    expect_image(image, expected, "mode unchanged");
}

}  // namespace

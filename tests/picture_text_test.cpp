// Enlarged text from the glyph pictures, pictures turned about their centre, and rounding
// halves upward, checked pixel by pixel on the images a real start-up makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "core/picture_text.h"
#include "core/state.h"
#include "support/pixel_fixtures.h"
#include "support/started_program.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t OPAQUE_BLACK = 0xFF000000u;
constexpr uint32_t SEE_THROUGH_BLACK = 0x00000000u;

bool glyph_bit(uint8_t code, int32_t column, int32_t row) {
    return (rt_font_glyph(code)[row] >> (7 - column)) & 1;
}

// The sheet screen made visible with the background picture on it: every pixel opaque and
// varied, so that a stray or missing letter pixel shows.
void show_sheet_with_background() {
    rt_screen(sheet_screen);
    rt_put_image(background_image);
}

// What the screen must show after a glyph is stretched by nearest pixel over the inclusive
// rectangle: its set bits white, everything else as it was.
void stretch_glyph_into(std::vector<uint32_t>& pixels, int32_t width, uint8_t code,
                        const PixelRect& rect) {
    const int32_t across = rect.x2 - rect.x1 + 1, down = rect.y2 - rect.y1 + 1;
    for (int32_t dy = 0; dy < down; ++dy) {
        for (int32_t dx = 0; dx < across; ++dx) {
            if (!glyph_bit(code, dx * 8 / across, dy * 16 / down)) continue;
            pixels[static_cast<size_t>(rect.y1 + dy) * width + rect.x1 + dx] = WHITE;
        }
    }
}

// The first pixel where two pictures of the same width differ, or "" when none does.
std::string first_difference(const std::vector<uint32_t>& shown,
                             const std::vector<uint32_t>& expected, int32_t width) {
    if (shown.size() != expected.size()) return "sizes differ";
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == expected[i]) continue;
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%zu, %zu): 0x%08X, expected 0x%08X",
                      i % static_cast<size_t>(width), i / static_cast<size_t>(width), shown[i],
                      expected[i]);
        return text;
    }
    return "";
}

}  // namespace

TEST(RoundHalfUp, RoundsHalvesUpwardOnBothSidesOfZero) {
    const struct {
        float value, expected;
    } cases[] = {
        {5.0f, 5.0f},   {4.5f, 5.0f},   {0.25f, 0.0f},  {99.5f, 100.0f}, {2.4999f, 2.0f},
        {-2.5f, -2.0f}, {-2.6f, -3.0f}, {0.5f, 1.0f},   {2.5f, 3.0f},    {-0.5f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(round_half_up(c.value), c.expected) << c.value;
}

// Each character is its glyph stretched over the rectangle from (p, q) to (p + 8 x scale,
// q + 16 x scale), corners included, p moving by the advance before each character: white
// where the glyph has a pixel, the screen unchanged around it, overlapping letters included.
TEST(DrawScaledText, LettersCoverTheirStretchedRectanglesOnTheVisibleScreen) {
    const struct {
        const char* text;
        int16_t scale, x, y, advance;
        std::vector<PixelRect> letters;
    } cases[] = {
        {"12", 2, 700, 23, 8, {{708, 23, 724, 55}, {716, 23, 732, 55}}},
        {"84", 2, 300, 600, 16, {{316, 600, 332, 632}, {332, 600, 348, 632}}},
        {"AB", 1, 100, 40, -10, {{90, 40, 98, 56}, {80, 40, 88, 56}}},
        {"7", 3, 0, 0, 0, {{0, 0, 24, 48}}},
    };
    StartedProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> expected, target_before, target_after;
        ImageHandle dest_after = RT_INVALID_IMAGE;
        program.run([&] {
            show_sheet_with_background();
            // The drawing target is another image: the letters must not land there.
            rt_set_dest(wide_dialog_screen);
            target_before = rt_image_pixels(wide_dialog_screen);
            expected = rt_image_pixels(sheet_screen);
            for (size_t k = 0; k < c.letters.size(); ++k)
                stretch_glyph_into(expected, 800, static_cast<uint8_t>(c.text[k]), c.letters[k]);
            draw_scaled_text(c.text, c.scale, c.x, c.y, c.advance);
            dest_after = rt_dest();
            target_after = rt_image_pixels(wide_dialog_screen);
        });
        EXPECT_EQ(first_difference(rt_image_pixels(sheet_screen), expected, 800), "");
        EXPECT_EQ(dest_after, wide_dialog_screen);
        EXPECT_EQ(target_after, target_before);
    }
    EXPECT_TRUE(program.host().dialogs().empty());
}

// The black of a glyph picture becomes see-through when the glyph is first drawn and stays so;
// glyphs never drawn keep their opaque black.
TEST(DrawScaledText, DrawnGlyphPicturesKeepTransparentBlack) {
    StartedProgram program;
    program.run([] {
        show_sheet_with_background();
        draw_scaled_text("12", 2, 700, 23, 8);
    });
    const struct {
        uint8_t code;
        uint32_t black_becomes;
    } cases[] = {{'1', SEE_THROUGH_BLACK}, {'2', SEE_THROUGH_BLACK}, {'3', OPAQUE_BLACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 8; ++x)
                ASSERT_EQ(rt_point(glyph_images[c.code], x, y),
                          glyph_bit(c.code, x, y) ? WHITE : c.black_becomes)
                    << x << "," << y;
    }
    // Drawn again over a fresh screen, the letters still leave the picture around them alone.
    std::vector<uint32_t> expected;
    program.run([&] {
        show_sheet_with_background();
        expected = rt_image_pixels(sheet_screen);
        stretch_glyph_into(expected, 800, '1', {708, 23, 724, 55});
        draw_scaled_text("1", 2, 700, 23, 8);
    });
    EXPECT_EQ(first_difference(rt_image_pixels(sheet_screen), expected, 800), "");
}

TEST(DrawScaledText, EmptyTextDrawsNothing) {
    StartedProgram program;
    std::vector<uint32_t> before;
    std::vector<std::vector<uint32_t>> glyphs_before;
    program.run([&] {
        show_sheet_with_background();
        before = rt_image_pixels(sheet_screen);
        for (ImageHandle glyph : glyph_images) glyphs_before.push_back(rt_image_pixels(glyph));
        draw_scaled_text("", 2, 700, 23, 8);
    });
    EXPECT_EQ(rt_image_pixels(sheet_screen), before);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(rt_image_pixels(glyph_images[code]), glyphs_before[static_cast<size_t>(code)])
            << code;
}

namespace {

constexpr int32_t CANVAS = 40;
constexpr int32_t CENTRE = 20;
constexpr uint32_t GREY = 0xFF404040u;
constexpr int32_t PICTURE_WIDTH = 4;
constexpr int32_t PICTURE_HEIGHT = 6;

// A grey canvas as the drawing target and an asymmetric picture with even sides whose every
// pixel differs, turned by `angle` about the canvas centre at scale 1.
std::vector<uint32_t> turned_picture(StartedProgram& program, float angle) {
    std::vector<uint32_t> shown;
    program.run([&] {
        const ImageHandle picture = make_numbered_picture(PICTURE_WIDTH, PICTURE_HEIGHT);
        const ImageHandle canvas = rt_new_image(CANVAS, CANVAS);
        rt_set_dest(canvas);
        rt_line(0, 0, CANVAS - 1, CANVAS - 1, GREY, LineKind::filled_box);
        draw_rotated_image(CENTRE, CENTRE, picture, 1.0f, 1.0f, angle);
        shown = rt_image_pixels(canvas);
    });
    return shown;
}

// Where source pixel (i, j) lands on the canvas.
using Placement = std::function<PixelPoint(int32_t i, int32_t j)>;

}  // namespace

// Each picture pixel lands on exactly one canvas pixel (so no seam and no doubled pixel on the
// shared diagonal), and nothing outside the turned picture changes.
TEST(DrawRotatedImage, TurnsThePictureClockwiseAboutItsCentre) {
    const struct {
        float angle;
        Placement place;
    } cases[] = {
        // Upright: the box 18..21 by 17..22 centred on (20, 20).
        {0.0f, [](int32_t i, int32_t j) { return PixelPoint{18 + i, 17 + j}; }},
        // A quarter turn: 6 across (17..22) and 4 down (18..21), the top-left corner at top right.
        {90.0f, [](int32_t i, int32_t j) { return PixelPoint{22 - j, 18 + i}; }},
        // Upside down: every offset negated.
        {180.0f, [](int32_t i, int32_t j) { return PixelPoint{21 - i, 22 - j}; }},
    };
    StartedProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        std::vector<uint32_t> expected(static_cast<size_t>(CANVAS) * CANVAS, GREY);
        for (int32_t j = 0; j < PICTURE_HEIGHT; ++j)
            for (int32_t i = 0; i < PICTURE_WIDTH; ++i) {
                const PixelPoint at = c.place(i, j);
                expected[static_cast<size_t>(at.y) * CANVAS + at.x] = numbered_pixel(i, j);
            }
        EXPECT_EQ(first_difference(turned_picture(program, c.angle), expected, CANVAS), "");
    }
    EXPECT_TRUE(program.host().dialogs().empty());
}

// The half turn is the point mirror of the upright picture, pixel for pixel over the whole
// canvas: the two triangles meet on the diagonal without a gap or an overlap.
TEST(DrawRotatedImage, HalfTurnIsThePointMirrorOfTheUprightPicture) {
    StartedProgram program;
    const std::vector<uint32_t> upright = turned_picture(program, 0.0f);
    const std::vector<uint32_t> half_turn = turned_picture(program, 180.0f);
    std::vector<uint32_t> mirrored(upright.size());
    for (int32_t y = 0; y < CANVAS; ++y)
        for (int32_t x = 0; x < CANVAS; ++x)
            mirrored[static_cast<size_t>(y) * CANVAS + x] =
                upright[static_cast<size_t>(2 * CENTRE - 1 - y) * CANVAS + 2 * CENTRE - 1 - x];
    EXPECT_EQ(first_difference(half_turn, mirrored, CANVAS), "");
}

// A scale that throws the corners billions of pixels away is the triangle mapping's error 5
// for each triangle, not a picture drawn where the coordinates happen to wrap to.
TEST(DrawRotatedImage, CornersFarBeyondTheCoordinateRangeRaiseError5) {
    StartedProgram program;
    std::vector<uint32_t> before, after;
    program.run([&] {
        const ImageHandle picture = make_numbered_picture(PICTURE_WIDTH, PICTURE_HEIGHT);
        const ImageHandle canvas = rt_new_image(CANVAS, CANVAS);
        rt_set_dest(canvas);
        before = rt_image_pixels(canvas);
        // Corners at 20 -+ (2^32 + 512) across, which wrapped into 32 bits would stand at
        // -492 and 532 and stretch the picture over the whole canvas.
        draw_rotated_image(CENTRE, CENTRE, picture, 2147483904.0f, 1.0f, 0.0f);
        after = rt_image_pixels(canvas);
    });
    EXPECT_EQ(after, before);
    ASSERT_EQ(program.host().dialogs().size(), 2u);
    for (const HeadlessHost::Dialog& dialog : program.host().dialogs()) {
        EXPECT_EQ(dialog.title, "Unhandled Error #5");
        EXPECT_NE(dialog.text.find("Illegal function call"), std::string::npos) << dialog.text;
    }
}

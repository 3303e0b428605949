// Images and drawing: handles, loading, blending, stretching, triangles, lines and boxes.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "support/pixel_fixtures.h"
#include "support/recording_host.h"

namespace {

class ImagesTest : public testing::Test {
protected:
    RecordingHost host;
    void SetUp() override { rt_host_reset_runtime(); }
    void TearDown() override { rt_host_reset_runtime(); }

    // A new image of the given size filled with one colour (replacing, not blending).
    ImageHandle filled(int32_t width, int32_t height, Colour colour) {
        const ImageHandle image = rt_new_image(width, height);
        rt_set_dest(image);
        rt_cls(0, colour);
        return image;
    }
};

// The image as rows of characters: each pixel by its letter in `legend`, "?" when not listed.
std::vector<std::string> grid_of(ImageHandle image, const std::map<uint32_t, char>& legend) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < rt_image_height(image); ++y) {
        std::string row;
        for (int32_t x = 0; x < rt_image_width(image); ++x) {
            const auto found = legend.find(rt_point(image, x, y));
            row += found == legend.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// ---- handles and images ---------------------------------------------------------------------

TEST_F(ImagesTest, NewImagesStartTransparentBlackAndBadSizesAreError5) {
    // A new image has every pixel 0; a size outside 1..32767 per side (or beyond 4096 x 4096
    // pixels) or a depth other than 32 is error 5 and gives no image.
    const ImageHandle image = rt_new_image(3, 2);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(rt_image_width(image), 3);
    EXPECT_EQ(rt_image_height(image), 2);
    EXPECT_EQ(rt_image_pixels(image), std::vector<uint32_t>(6, 0));
    EXPECT_EQ(rt_new_image(800, 688), 2);
    struct Case {
        int32_t width, height, bits;
    };
    for (const Case& c : {Case{0, 5, 32}, Case{5, 0, 32}, Case{-1, 5, 32}, Case{32768, 1, 32},
                          Case{5000, 5000, 32}, Case{4, 4, 8}}) {
        host.dialogs.clear();
        EXPECT_EQ(rt_new_image(c.width, c.height, c.bits), RT_INVALID_IMAGE) << c.width;
        EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_ILLEGAL_CALL}) << c.width;
    }
    EXPECT_EQ(rt_new_image(1, 1), 3);  // failed calls use up no handle
}

TEST_F(ImagesTest, BadHandlesRaiseError258AndGiveNeutralValues) {
    // Handle 0, -1, one never issued and a freed one are all invalid: each operation raises
    // error 258 once and changes nothing.
    const ImageHandle good = filled(4, 4, 0xFF102030);
    const ImageHandle freed = rt_new_image(2, 2);
    rt_free_image(freed);
    const PixelPoint triangle[3] = {{0, 0}, {0, 3}, {3, 3}};
    const std::vector<std::pair<const char*, std::function<void(ImageHandle)>>> operations = {
        {"copy", [](ImageHandle h) { EXPECT_EQ(rt_copy_image(h), RT_INVALID_IMAGE); }},
        {"free", [](ImageHandle h) { rt_free_image(h); }},
        {"width", [](ImageHandle h) { EXPECT_EQ(rt_image_width(h), 0); }},
        {"height", [](ImageHandle h) { EXPECT_EQ(rt_image_height(h), 0); }},
        {"put whole", [](ImageHandle h) { rt_put_image(h); }},
        {"put at", [](ImageHandle h) { rt_put_image(1, 1, h); }},
        {"put source", [good](ImageHandle h) { rt_put_image({0, 0, 3, 3}, h, good); }},
        {"put destination", [good](ImageHandle h) { rt_put_image({0, 0, 3, 3}, good, h); }},
        {"put part", [good](ImageHandle h) { rt_put_image({0, 0, 3, 3}, good, h, {0, 0, 1, 1}); }},
        {"triangle", [&](ImageHandle h) { rt_map_triangle(triangle, h, triangle); }},
        {"clear colour", [](ImageHandle h) { rt_set_clear_color(0xFF102030, h); }},
        {"screen", [](ImageHandle h) { rt_screen(h); }},
        {"target", [](ImageHandle h) { rt_set_dest(h); }},
    };
    for (const ImageHandle bad : {0, -1, 99, freed}) {
        for (const auto& [name, operation] : operations) {
            rt_set_dest(good);
            host.dialogs.clear();
            operation(bad);
            EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_INVALID_HANDLE})
                << name << " with handle " << bad;
            EXPECT_EQ(rt_image_pixels(good), std::vector<uint32_t>(16, 0xFF102030)) << name;
            EXPECT_EQ(rt_dest(), good) << name;
        }
        EXPECT_TRUE(rt_image_pixels(bad).empty());
        EXPECT_EQ(rt_point(bad, 0, 0), 0u);
    }
}

TEST_F(ImagesTest, DrawingOnAFreedTargetIsError258) {
    // Freeing the drawing target leaves no target: drawing then raises 258 and draws nothing.
    const ImageHandle image = rt_new_image(2, 2);
    rt_set_dest(image);
    rt_free_image(image);
    EXPECT_EQ(rt_dest(), RT_INVALID_IMAGE);
    rt_line(0, 0, 1, 1, 0xFFFFFFFF, LineKind::filled_box);
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_INVALID_HANDLE});
}

TEST_F(ImagesTest, LoadKeepsAlphaAcceptsBackslashesAndGivesMinusOneOnFailure) {
    // A PNG loads as 0xAARRGGBB with its alpha; "\" in a path is "/"; a missing or undecodable
    // file gives -1 without any error.
    const std::string folder = testing::TempDir();
    const std::vector<uint32_t> pixels = {0x80112233, 0xFFFFFFFF, 0x00000000, 0x01020304};
    write_png(folder + "vellicor_load_test.png", 2, 2, pixels);
    std::string backslashed = folder + "vellicor_load_test.png";
    for (char& c : backslashed) c = c == '/' ? '\\' : c;
    const ImageHandle loaded = rt_load_image(backslashed);
    ASSERT_GT(loaded, 0);
    EXPECT_EQ(rt_image_width(loaded), 2);
    EXPECT_EQ(rt_image_pixels(loaded), pixels);
    std::ofstream(folder + "vellicor_not_a_png.png") << "certainly not a picture";
    EXPECT_EQ(rt_load_image(folder + "vellicor_not_a_png.png"), RT_INVALID_IMAGE);
    EXPECT_EQ(rt_load_image(folder + "vellicor_no_such_file.png"), RT_INVALID_IMAGE);
    EXPECT_TRUE(host.dialogs.empty());
    std::remove((folder + "vellicor_load_test.png").c_str());
    std::remove((folder + "vellicor_not_a_png.png").c_str());
}

TEST_F(ImagesTest, CopyIsIndependent) {
    // A copy has the same size and pixels under a new handle; drawing on it leaves the original.
    const ImageHandle original = make_numbered_picture(3, 2);
    const ImageHandle copy = rt_copy_image(original);
    EXPECT_NE(copy, original);
    EXPECT_EQ(rt_image_pixels(copy), rt_image_pixels(original));
    rt_set_dest(copy);
    rt_cls();
    EXPECT_EQ(rt_point(original, 2, 1), numbered_pixel(2, 1));
}

TEST_F(ImagesTest, ColourComponentsAreClamped) {
    // Each component is clamped to 0..255; rt_rgb and rt_rgb32 are opaque.
    EXPECT_EQ(rt_rgb(-5, 300, 128), 0xFF00FF80u);
    EXPECT_EQ(rt_rgb(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(rt_rgb32(252, 252, 84), 0xFFFCFC54u);
    EXPECT_EQ(rt_rgba32(67, 100, 172, 30), 0x1E4364ACu);
    EXPECT_EQ(rt_rgba32(1, 2, 3, -1), 0x00010203u);
    EXPECT_EQ(rt_rgba32(1, 2, 3, 1000), 0xFF010203u);
}

// ---- blending -------------------------------------------------------------------------------

TEST_F(ImagesTest, EveryDrawingOperationBlendsTheSameExactWay) {
    // Source-over in integers: alpha 255 replaces, alpha 0 keeps, otherwise each channel is
    // (s*a + d*(255-a) + 127) / 255 and the alpha a + (d_a*(255-a) + 127) / 255 -- whether the
    // pixel comes from a picture, a triangle, a line or a filled box.
    struct Case {
        uint32_t source, destination, expected;
    };
    const Case cases[] = {
        {0xFF123456, 0xFFABCDEF, 0xFF123456}, {0x00123456, 0x80ABCDEF, 0x80ABCDEF},
        {0x80FF0000, 0xFF0000FF, 0xFF80007F}, {0x80FF0000, 0x00000000, 0x80800000},
        {0x1E4364AC, 0xFF000000, 0xFF080C14}, {0x01FFFFFF, 0xFF000000, 0xFF010101},
        {0xFEFFFFFF, 0x00000000, 0xFEFEFEFE}, {0x7F102030, 0x40C0D0E0, 0x9F687888},
    };
    const PixelPoint source_corners[3] = {{0, 0}, {0, 0}, {0, 0}};
    const PixelPoint target_corners[3] = {{0, 0}, {0, 1}, {1, 1}};
    const PixelPoint target_other_half[3] = {{0, 0}, {1, 0}, {1, 1}};
    const std::vector<std::pair<const char*, std::function<void(uint32_t)>>> operations = {
        {"picture", [](uint32_t s) { rt_put_image(0, 0, make_picture(1, 1, {s})); }},
        {"stretched picture",
         [](uint32_t s) {
             rt_put_image({0, 0, 0, 0}, make_picture(2, 2, {s, s, s, s}), rt_dest());
         }},
        {"triangles",
         [&](uint32_t s) {
             const ImageHandle picture = make_picture(1, 1, {s});
             rt_map_triangle(source_corners, picture, target_corners);
             rt_map_triangle(source_corners, picture, target_other_half);
         }},
        {"line", [](uint32_t s) { rt_line(0, 0, 0, 0, s, LineKind::line); }},
        {"box", [](uint32_t s) { rt_line(0, 0, 0, 0, s, LineKind::box); }},
        {"filled box", [](uint32_t s) { rt_line(0, 0, 0, 0, s, LineKind::filled_box); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reference_blend(c.source, c.destination), c.expected) << std::hex << c.source;
        for (const auto& [name, draw] : operations) {
            const ImageHandle target = filled(1, 1, c.destination);
            draw(c.source);
            EXPECT_EQ(rt_point(target, 0, 0), c.expected)
                << name << std::hex << " " << c.source << " over " << c.destination;
        }
    }
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ImagesTest, WholeRowsBlendLikeSinglePixels) {
    // Rows of many pixels, copied or stretched, give every pixel the same bytes as blending it
    // alone: whole rows transparent or opaque, and mixed alphas (0, 1, 128, 254, 255 ...) side
    // by side, over a mixed destination.
    constexpr int32_t W = 23, H = 5;
    std::vector<uint32_t> source(W * H), destination(W * H);
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const uint32_t alphas[] = {0, 1, 128, 254, 255, 30, 77, 200};
    for (int32_t k = 0; k < W * H; ++k) {
        // Row 0 all transparent, row 1 all opaque, the others mixed.
        const uint32_t alpha = k < W ? 0 : k < 2 * W ? 255 : alphas[next() >> 29];
        source[k] = alpha << 24 | (next() >> 8 & 0xFFFFFF);
        destination[k] = next();
    }
    const ImageHandle picture = make_picture(W, H, source);
    // At its own size: pixel k over pixel k.
    const ImageHandle copied = make_picture(W, H, destination);
    rt_set_dest(copied);
    rt_put_image(0, 0, picture);
    // Stretched to twice the width: destination column x takes source column x / 2.
    const ImageHandle stretched = make_picture(W, H, destination);
    rt_put_image({0, 0, W - 1, H - 1}, picture, stretched, {0, 0, W / 2, H - 1});
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t under = destination[y * W + x];
            ASSERT_EQ(rt_point(copied, x, y), reference_blend(source[y * W + x], under))
                << x << "," << y;
            const uint32_t stretched_source = source[y * W + x * (W / 2 + 1) / W];
            ASSERT_EQ(rt_point(stretched, x, y), reference_blend(stretched_source, under))
                << x << "," << y;
        }
    }
}

// ---- stretching -----------------------------------------------------------------------------

TEST_F(ImagesTest, PutImageFormsStretchByNearestPixelAndClip) {
    // Destination pixel i of a run W long takes source pixel floor(i * source_width / W);
    // corners are inclusive in either order; everything outside the destination or the source
    // is left out.
    const std::map<uint32_t, char> legend = {
        {0, '.'},          {0xFF000001, '0'}, {0xFF000002, '1'}, {0xFF000003, '2'},
        {0xFF000004, '3'}, {0xFF000005, '4'}, {0xFF000006, '5'}, {0xFF000007, '6'},
        {0xFF000008, '7'}};
    struct Case {
        const char* name;
        std::function<void(ImageHandle source, ImageHandle target)> draw;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"own size", [](ImageHandle s, ImageHandle) { rt_put_image(1, 1, s); },
         {"......", ".0123.", ".4567."}},
        {"own size clipped", [](ImageHandle s, ImageHandle) { rt_put_image(-2, -1, s); },
         {"67....", "......", "......"}},
        {"far outside", [](ImageHandle s, ImageHandle) { rt_put_image(INT32_MIN, INT32_MAX, s); },
         {"......", "......", "......"}},
        {"whole target", [](ImageHandle s, ImageHandle) { rt_put_image(s); },
         {"001223", "001223", "445667"}},
        {"rectangle", [](ImageHandle s, ImageHandle t) { rt_put_image({0, 0, 5, 2}, s, t); },
         {"001223", "001223", "445667"}},
        {"rectangle, corners swapped",
         [](ImageHandle s, ImageHandle t) { rt_put_image({5, 2, 0, 0}, s, t); },
         {"001223", "001223", "445667"}},
        {"shrunk", [](ImageHandle s, ImageHandle t) { rt_put_image({0, 0, 1, 0}, s, t); },
         {"02....", "......", "......"}},
        {"huge rectangle",
         [](ImageHandle s, ImageHandle t) { rt_put_image({INT32_MIN, 0, INT32_MAX, 2}, s, t); },
         {"222222", "222222", "666666"}},
        {"part, same size",
         [](ImageHandle s, ImageHandle t) { rt_put_image({2, 1, 3, 2}, s, t, {1, 0, 2, 1}); },
         {"......", "..12..", "..56.."}},
        {"part reaching past the source",
         [](ImageHandle s, ImageHandle t) { rt_put_image({0, 0, 3, 1}, s, t, {2, 0, 5, 1}); },
         {"23....", "67....", "......"}},
    };
    for (const Case& c : cases) {
        rt_host_reset_runtime();
        const ImageHandle source = make_picture(
            4, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006,
                   0xFF000007, 0xFF000008});
        const ImageHandle target = rt_new_image(6, 3);
        rt_set_dest(target);
        c.draw(source, target);
        EXPECT_EQ(grid_of(target, legend), c.expected) << c.name;
    }
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ImagesTest, PictureDrawnRightAfterAClearShowsTheClearUnderIt) {
    // Clears followed at once by a picture give the same pixels as when the image is looked at
    // after each step: for pictures opaque, partly transparent, partly outside, stretched or
    // the image itself, over clears of the whole image, of the text view only, and of both.
    constexpr int32_t W = 24, H = 40;  // two text rows: the text view is the top 16 pixel rows
    std::vector<uint32_t> mixed(10 * 30);
    const uint32_t alphas[] = {0x80, 0xFF, 0};
    for (size_t k = 0; k < mixed.size(); ++k) mixed[k] = alphas[k % 3] << 24 | 0x123456u * (k + 1);
    using Step = std::function<void(ImageHandle target)>;
    const Step whole = [](ImageHandle) { rt_cls(0, 0xFF203040u); };
    const Step view = [](ImageHandle) { rt_cls(2, 0x80506070u); };
    const auto put_numbered = [](int32_t x, int32_t y, int32_t w, int32_t h) -> Step {
        return [=](ImageHandle) { rt_put_image(x, y, make_numbered_picture(w, h)); };
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"opaque over all", {whole, put_numbered(0, 0, W, H)}},
        {"opaque over the view", {view, put_numbered(0, 0, W, H)}},
        {"opaque, part", {view, put_numbered(5, 3, 10, 6)}},
        {"opaque, part outside", {whole, put_numbered(-3, 10, W, 8)}},
        {"mixed alpha",
         {whole, [&mixed](ImageHandle) { rt_put_image(2, 4, make_picture(10, 30, mixed)); }}},
        {"stretched",
         {view,
          [](ImageHandle t) { rt_put_image({1, 2, 22, 30}, make_numbered_picture(8, 16), t); }}},
        {"onto itself", {whole, [](ImageHandle t) { rt_put_image({4, 0, 20, 12}, t, t); }}},
        {"view after whole", {whole, view, put_numbered(0, 8, W, 4)}},
        {"whole after view", {view, whole, put_numbered(0, 8, W, 4)}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels[2];
        for (const bool looked : {false, true}) {
            rt_host_reset_runtime();
            const ImageHandle target = make_numbered_picture(W, H);
            rt_set_dest(target);
            for (const Step& step : c.steps) {
                step(target);
                if (looked) rt_point(target, 0, 0);
            }
            pixels[looked] = rt_image_pixels(target);
        }
        EXPECT_EQ(pixels[0], pixels[1]) << c.name;
    }
}

TEST_F(ImagesTest, PictureClearedSeeThroughBlendsByItsNewPixels) {
    // A picture found opaque once and then cleared with a see-through colour (whole, text view
    // only, recorded or written, with an image still sharing cells with it) is put by the
    // pixels it now holds: the image under it shows through wherever they are see-through.
    constexpr int32_t W = 16, H = 32;  // two text rows: the text view is the top 16 pixel rows
    constexpr Colour RED = 0xFFFF0000u, GREEN = 0xFF00FF00u;
    using Step = std::function<void(ImageHandle a, ImageHandle b)>;
    const Step cover = [](ImageHandle a, ImageHandle) { rt_put_image(0, 0, a); };
    const Step glyph = [](ImageHandle, ImageHandle) {
        rt_set_print_mode(2);
        rt_locate(1, 1);
        rt_print_string("A", EndLine::no);
    };
    const auto clear_a = [](int32_t method, Colour colour) -> Step {
        return [=](ImageHandle a, ImageHandle b) {
            rt_set_dest(a);
            rt_cls(method, colour);
            rt_set_dest(b);
        };
    };
    const Step look_at_a = [](ImageHandle a, ImageHandle) { rt_point(a, 0, 0); };
    const Step green = [](ImageHandle, ImageHandle) { rt_cls(0, GREEN); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"see-through clear, recorded", {cover, clear_a(0, 0), green}},
        {"see-through clear, written", {cover, clear_a(0, 0), look_at_a, green}},
        {"translucent clear", {cover, clear_a(0, 0x80FF00FFu), green}},
        {"text view cleared see-through", {cover, clear_a(2, 0), green}},
        {"over cells waiting for their glyph", {cover, glyph, cover, clear_a(0, 0)}},
        {"written, over cells waiting for their glyph",
         {cover, glyph, cover, clear_a(0, 0x40000000u), look_at_a}},
    };
    for (const Case& c : cases) {
        // What b shows before the put, from a run of the same steps that looks at it.
        std::vector<uint32_t> under;
        for (const bool put : {false, true}) {
            rt_host_reset_runtime();
            const ImageHandle a = filled(W, H, RED);
            const ImageHandle b = rt_new_image(W, H);
            rt_set_dest(b);
            for (const Step& step : c.steps) step(a, b);
            if (!put) {
                under = rt_image_pixels(b);
                continue;
            }
            rt_put_image(0, 0, a);
            const std::vector<uint32_t> over = rt_image_pixels(a);
            const std::vector<uint32_t> shown = rt_image_pixels(b);
            std::vector<uint32_t> expected(under.size());
            for (size_t k = 0; k < under.size(); ++k) expected[k] = reference_blend(over[k], under[k]);
            EXPECT_EQ(shown, expected) << c.name;
        }
    }
}

TEST_F(ImagesTest, GlyphStretchedOverInclusiveCornersCovers17By33Pixels) {
    // An 8 x 16 picture over the corners (708, 23) and (724, 55) covers exactly 17 x 33 pixels,
    // pixel (i, j) showing source pixel (floor(i * 8 / 17), floor(j * 16 / 33)).
    const ImageHandle glyph = make_numbered_picture(8, 16);
    const ImageHandle screen = filled(800, 688, 0xFF000000);
    rt_put_image({708, 23, 724, 55}, glyph, screen);
    for (int32_t y = 0; y < 688; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            const bool inside = x >= 708 && x <= 724 && y >= 23 && y <= 55;
            const uint32_t expected =
                inside ? numbered_pixel((x - 708) * 8 / 17, (y - 23) * 16 / 33) : 0xFF000000;
            ASSERT_EQ(rt_point(screen, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(ImagesTest, PuttingAnImageOntoItselfReadsItAsItWas) {
    // Source and destination may be the same image: the source is read as before the call.
    const ImageHandle strip = make_picture(4, 1, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    rt_put_image({1, 0, 3, 0}, strip, strip);
    EXPECT_EQ(rt_image_pixels(strip),
              (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003}));
}

// ---- lines and boxes ------------------------------------------------------------------------

TEST_F(ImagesTest, LinesAndBoxesCoverTheirPixelsClipped) {
    // Lines are Bresenham with both ends; boxes and filled boxes take inclusive corners in
    // either order; everything clips to the target, however far away the corners are.
    struct Case {
        const char* name;
        int32_t x1, y1, x2, y2;
        LineKind kind;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"horizontal", 0, 1, 5, 1, LineKind::line,
         {"......", "######", "......", "......", "......"}},
        {"shallow", 0, 0, 5, 2, LineKind::line, {"##....", "..##..", "....##", "......", "......"}},
        {"shallow backwards", 5, 2, 0, 0, LineKind::line,
         {"##....", "..##..", "....##", "......", "......"}},
        {"steep", 1, 0, 2, 4, LineKind::line, {".#....", ".#....", "..#...", "..#...", "..#..."}},
        {"point", 3, 3, 3, 3, LineKind::line, {"......", "......", "......", "...#..", "......"}},
        {"clipped diagonal", -10, -10, 10, 10, LineKind::line,
         {"#.....", ".#....", "..#...", "...#..", "....#."}},
        {"far ends", INT32_MIN, 2, INT32_MAX, 2, LineKind::line,
         {"......", "......", "######", "......", "......"}},
        {"box", 1, 1, 4, 3, LineKind::box, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {"box, corners swapped", 4, 3, 1, 1, LineKind::box,
         {"......", ".####.", ".#..#.", ".####.", "......"}},
        {"box of one pixel", 2, 2, 2, 2, LineKind::box,
         {"......", "......", "..#...", "......", "......"}},
        {"box clipped", -1, -1, 3, 9, LineKind::box,
         {"...#..", "...#..", "...#..", "...#..", "...#.."}},
        {"filled box", 1, 1, 3, 2, LineKind::filled_box,
         {"......", ".###..", ".###..", "......", "......"}},
        {"filled box clipped", INT32_MIN, INT32_MIN, 1, 1, LineKind::filled_box,
         {"##....", "##....", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        const ImageHandle target = rt_new_image(6, 5);
        rt_set_dest(target);
        rt_line(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF, c.kind);
        EXPECT_EQ(grid_of(target, {{0, '.'}, {0xFFFFFFFF, '#'}}), c.expected) << c.name;
    }
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ImagesTest, TranslucentLinesAndBoxesBlendEachPixelOnce) {
    // A translucent colour is blended exactly once into every pixel a line or box covers: the
    // corners of an outline and the steps of a line are not drawn twice.
    const Colour colour = rt_rgba32(67, 100, 172, 30);
    const uint32_t once = reference_blend(colour, 0xFF000000);
    for (const LineKind kind : {LineKind::line, LineKind::box, LineKind::filled_box}) {
        const ImageHandle target = filled(9, 7, 0xFF000000);
        rt_line(1, 1, 7, 5, colour, kind);
        for (const uint32_t pixel : rt_image_pixels(target)) {
            EXPECT_TRUE(pixel == 0xFF000000 || pixel == once) << std::hex << pixel;
        }
    }
}

TEST_F(ImagesTest, ClearColourMakesMatchingRgbTransparent) {
    // Every pixel whose RGB equals the colour's RGB gets alpha 0 and keeps its RGB; the colour's
    // own alpha plays no part; other pixels stay as they were.
    const std::vector<uint32_t> pixels = {0xFF000000, 0x80000000, 0xFF000001, 0xFFFFFFFF,
                                          0x00000000};
    struct Case {
        Colour colour;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {rt_rgb(0, 0, 0), {0x00000000, 0x00000000, 0xFF000001, 0xFFFFFFFF, 0x00000000}},
        {0x12FFFFFF, {0xFF000000, 0x80000000, 0xFF000001, 0x00FFFFFF, 0x00000000}},
        {0xFF000001, {0xFF000000, 0x80000000, 0x00000001, 0xFFFFFFFF, 0x00000000}},
    };
    for (const Case& c : cases) {
        const ImageHandle picture = make_picture(5, 1, pixels);
        rt_set_clear_color(c.colour, picture);
        EXPECT_EQ(rt_image_pixels(picture), c.expected) << std::hex << c.colour;
    }
}

// ---- triangles ------------------------------------------------------------------------------

// The corners of an on-screen rectangle, by position.
enum RectangleCorner { TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT };

struct QuarterTurn {
    int degrees;
    // Where the picture's corners (0, 0), (0, h), (w, h), (w, 0) land on the screen.
    RectangleCorner lands_at[4];
    // The source pixel that screen pixel (i, j) of the rectangle shows.
    PixelPoint (*source_of)(int32_t i, int32_t j, int32_t w, int32_t h);
};

// Maps the picture as two triangles sharing the diagonal from its top-left to its bottom-right
// corner, the way rotated pictures are drawn.
void map_quad(ImageHandle picture, const std::vector<PixelPoint>& c) {
    const int32_t w = rt_image_width(picture), h = rt_image_height(picture);
    const PixelPoint picture_corners[4] = {{0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}};
    for (const auto& half : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 3, 2}}) {
        PixelPoint source[3], target[3];
        for (int k = 0; k < 3; ++k) {
            source[k] = picture_corners[half[k]];
            target[k] = c[half[k]];
        }
        rt_map_triangle(source, picture, target);
    }
}

TEST_F(ImagesTest, QuarterTurnsOfATriangleMappedPictureAreExactPermutations) {
    // Mapped as two triangles at scale 1, a picture comes out pixel for pixel: unchanged at 0
    // degrees, point-mirrored at 180 (every offset negated), turned clockwise at 90 and 270;
    // nothing outside its rectangle changes.
    const QuarterTurn turns[] = {
        {0, {TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT},
         [](int32_t i, int32_t j, int32_t, int32_t) { return PixelPoint{i, j}; }},
        {90, {TOP_RIGHT, TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT},
         [](int32_t i, int32_t j, int32_t, int32_t h) { return PixelPoint{j, h - 1 - i}; }},
        {180, {BOTTOM_RIGHT, TOP_RIGHT, TOP_LEFT, BOTTOM_LEFT},
         [](int32_t i, int32_t j, int32_t w, int32_t h) {
             return PixelPoint{w - 1 - i, h - 1 - j};
         }},
        {270, {BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT, TOP_LEFT},
         [](int32_t i, int32_t j, int32_t w, int32_t) { return PixelPoint{w - 1 - j, i}; }},
    };
    const PixelPoint sizes[] = {{6, 4}, {5, 3}, {3, 7}, {8, 16}, {1, 1}, {2, 1}};
    constexpr int32_t X0 = 5, Y0 = 3;
    for (const QuarterTurn& turn : turns) {
        for (const PixelPoint size : sizes) {
            rt_host_reset_runtime();
            const int32_t w = size.x, h = size.y;
            const bool sideways = turn.degrees % 180 != 0;
            const int32_t across = sideways ? h : w, down = sideways ? w : h;
            const ImageHandle picture = make_numbered_picture(w, h);
            const ImageHandle target = rt_new_image(30, 30);
            rt_set_dest(target);
            const PixelPoint rectangle[4] = {
                {X0, Y0}, {X0, Y0 + down}, {X0 + across, Y0 + down}, {X0 + across, Y0}};
            std::vector<PixelPoint> corners;
            for (const RectangleCorner corner : turn.lands_at) corners.push_back(rectangle[corner]);
            map_quad(picture, corners);
            for (int32_t y = 0; y < 30; ++y) {
                for (int32_t x = 0; x < 30; ++x) {
                    const bool inside = x >= X0 && x < X0 + across && y >= Y0 && y < Y0 + down;
                    const PixelPoint from = turn.source_of(x - X0, y - Y0, w, h);
                    const uint32_t expected = inside ? numbered_pixel(from.x, from.y) : 0;
                    ASSERT_EQ(rt_point(target, x, y), expected)
                        << turn.degrees << " degrees, " << w << "x" << h << " at " << x << "," << y;
                }
            }
        }
    }
    EXPECT_TRUE(host.dialogs.empty());
}

// Twice the signed area of the corner b - a against the point p - a (all doubled coordinates).
int64_t cross(PixelPoint a, PixelPoint b, int64_t px, int64_t py) {
    return (int64_t{b.x} - a.x) * 2 * (py - 2 * int64_t{a.y}) -
           (int64_t{b.y} - a.y) * 2 * (px - 2 * int64_t{a.x});
}

TEST_F(ImagesTest, TwoTrianglesSharingADiagonalCoverEveryPixelOnce) {
    // Two triangles that share an edge cover every pixel of their union exactly once: a pixel
    // whose centre lies inside the quad is blended once (no seam), never twice, even where the
    // shared diagonal runs through pixel centres; pixels whose centres lie outside stay untouched.
    const uint32_t once = reference_blend(0x80FFFFFF, 0), twice = reference_blend(0x80FFFFFF, once);
    ASSERT_NE(once, twice);
    const std::vector<std::vector<PixelPoint>> quads = {
        {{2, 2}, {2, 12}, {12, 12}, {12, 2}},    // diagonal through centres, slope 1
        {{12, 2}, {2, 2}, {2, 12}, {12, 12}},    // the same square a quarter turned
        {{2, 2}, {3, 7}, {14, 6}, {13, 1}},      // diagonal through centres, slope 1/3
        {{3, 1}, {1, 9}, {11, 13}, {13, 5}},     // a turned parallelogram
        {{20, 3}, {4, 11}, {9, 28}, {27, 22}},   // a general convex quad
    };
    for (const auto& quad : quads) {
        rt_host_reset_runtime();
        const ImageHandle picture = make_picture(4, 4, std::vector<uint32_t>(16, 0x80FFFFFF));
        const ImageHandle target = rt_new_image(32, 32);
        rt_set_dest(target);
        map_quad(picture, quad);
        const int64_t orientation =
            cross(quad[0], quad[1], 2 * quad[2].x, 2 * quad[2].y) > 0 ? 1 : -1;
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 32; ++x) {
                int inside = 0, outside = 0;
                for (size_t k = 0; k < 4; ++k) {
                    const int64_t side =
                        orientation * cross(quad[k], quad[(k + 1) % 4], 2 * x + 1, 2 * y + 1);
                    inside += side > 0;
                    outside += side < 0;
                }
                const uint32_t pixel = rt_point(target, x, y);
                if (inside == 4) {
                    ASSERT_EQ(pixel, once) << "seam or overlap at " << x << "," << y;
                } else if (outside > 0) {
                    ASSERT_EQ(pixel, 0u) << "outside pixel drawn at " << x << "," << y;
                } else {
                    ASSERT_TRUE(pixel == 0 || pixel == once) << "edge pixel at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ImagesTest, TriangleCoordinatesBeyondSixteenBitsAreError5) {
    // Destination corners must lie within -32768..32767 (source corners too); beyond, error 5 and
    // nothing is drawn. A triangle with no area draws nothing.
    struct Case {
        PixelPoint far_corner;
        bool source_side;
        bool error;
    };
    const Case cases[] = {
        {{32767, 0}, false, false}, {{-32768, 0}, false, false}, {{32768, 0}, false, true},
        {{0, -32769}, false, true}, {{40000, 0}, true, true},
    };
    for (const Case& c : cases) {
        const ImageHandle picture = make_picture(1, 1, {0xFFFFFFFF});
        const ImageHandle target = rt_new_image(4, 4);
        rt_set_dest(target);
        host.dialogs.clear();
        const PixelPoint ordinary[3] = {{0, 0}, {0, 4}, {4, 4}};
        const PixelPoint stretched[3] = {{0, 0}, {0, 4}, c.far_corner};
        rt_map_triangle(c.source_side ? stretched : ordinary, picture,
                        c.source_side ? ordinary : stretched);
        EXPECT_EQ(host.error_numbers(),
                  c.error ? std::vector<int>{RT_ERROR_ILLEGAL_CALL} : std::vector<int>{})
            << c.far_corner.x << "," << c.far_corner.y;
        if (c.error) {
            EXPECT_EQ(rt_image_pixels(target), std::vector<uint32_t>(16, 0));
        }
    }
    const ImageHandle picture = make_picture(1, 1, {0xFFFFFFFF});
    const PixelPoint flat[3] = {{0, 0}, {2, 2}, {4, 4}};
    rt_map_triangle(flat, picture, flat);
    EXPECT_EQ(rt_image_pixels(rt_dest()), std::vector<uint32_t>(16, 0));
}

}  // namespace

// ---- redrawing over the same picture ------------------------------------------------------

// One random session of drawing on a small screen (cells cut at its right and bottom edges)
// and two pictures of its size, looked at now and then. Returns every look.
std::vector<std::vector<uint32_t>> random_session(unsigned seed, bool reuse) {
    rt_host_reset_runtime();
    rt_host_set_cell_reuse(reuse);
    std::mt19937 random(seed);
    const auto pick = [&random](int32_t n) {
        return static_cast<int32_t>(random() % static_cast<uint32_t>(n));
    };
    constexpr int32_t W = 44, H = 40;
    const Colour inks[] = {0xFFFFFF00u, 0xFF00FFFFu, 0x80FF0000u, 0xFF000000u};
    const auto make_picture_of = [&](Colour colour) {
        const ImageHandle picture = rt_new_image(W, H);
        rt_set_dest(picture);
        rt_cls(0, colour);
        rt_line(pick(W), pick(H), pick(W), pick(H), 0xFF102030u + pick(200), LineKind::filled_box);
        rt_locate(1, 1 + pick(4));
        rt_color(0xFF808080u);
        rt_set_print_mode(2);
        rt_print_string("pq", EndLine::no);
        return picture;
    };
    ImageHandle pictures[2] = {make_picture_of(0xFF336699u), make_picture_of(0xFF996633u)};
    const ImageHandle screen = rt_new_image(W, H);
    const ImageHandle other = rt_new_image(W, H);
    std::vector<std::vector<uint32_t>> looks;
    const std::function<void()> steps[] = {
        [&] { rt_put_image(0, 0, pictures[pick(2)]); },
        [&] {  // a redraw as the screens make it: the picture, then text at its places
            rt_put_image(0, 0, pictures[0]);
            rt_set_print_mode(2);
            rt_color(inks[pick(2)]);
            rt_locate(1, 2);
            rt_print_string(pick(2) == 0 ? "ab" : "a#", EndLine::no);
            rt_locate(2, 1);
            rt_print_string("b", EndLine::no);
        },
        [&] { rt_cls(pick(3), 0xFF000000u | (random() & 0xFFFFFF)); },
        [&] {  // text on the cells, as the sheet prints it
            rt_set_print_mode(1 + pick(2));
            rt_color(inks[pick(4)], 0xFF224466u);
            rt_locate(1 + pick(2), 1 + pick(5));
            rt_print_string(std::string(1 + pick(3), static_cast<char>("ab #"[pick(4)])),
                            EndLine::no);
        },
        [&] { rt_print_string_at(pick(W) - 4, pick(H) - 8, "x"); },
        [&] { rt_line(pick(W), pick(H), pick(W), pick(H), inks[pick(4)], LineKind::box); },
        [&] { rt_line(pick(W), pick(H), pick(W), pick(H), inks[pick(4)], LineKind::line); },
        [&] { rt_put_image(pick(W) - 8, pick(H) - 8, pictures[1]); },
        [&] {  // a picture changes, or goes and another comes
            if (pick(2) == 0) {
                rt_set_dest(pictures[0]);
                rt_line(pick(W), pick(H), pick(W), pick(H), 0xFFFFFFFFu, LineKind::filled_box);
            } else {
                rt_free_image(pictures[0]);
                pictures[0] = make_picture_of(0xFF000000u | (random() & 0xFFFFFF));
            }
            rt_set_dest(screen);
        },
        [&] { looks.push_back(rt_image_pixels(screen)); },
        [&] {  // the screen as a source: copied, and put on another image
            const ImageHandle copy = rt_copy_image(screen);
            looks.push_back(rt_image_pixels(copy));
            rt_free_image(copy);
            rt_put_image({0, 0, W - 1, H - 1}, screen, other);
            looks.push_back(rt_image_pixels(other));
        },
    };
    rt_set_dest(screen);
    for (int step = 0; step < 60; ++step) steps[pick(static_cast<int32_t>(std::size(steps)))]();
    looks.push_back(rt_image_pixels(screen));
    return looks;
}

TEST_F(ImagesTest, RedrawingOverTheSamePictureShowsWhatAWholeRedrawShows) {
    // A screen covered again and again by the same picture rewrites only the cells that differ
    // from it; whatever is drawn, changed or freed in between, every look at the screen (or at
    // a copy of it) gives the pixels of a screen written whole every time.
    for (unsigned seed = 1; seed <= 400; ++seed) {
        const auto whole = random_session(seed, false);
        const auto reused = random_session(seed, true);
        ASSERT_EQ(whole, reused) << "seed " << seed;
    }
    rt_host_set_cell_reuse(true);
}

TEST_F(ImagesTest, TheSameTextOverTheSamePictureAgainIsDrawnOnlyOnce) {
    // The saving itself: a cell that shows the glyph printed again is left alone. Seen through
    // a picture that changed in between without a look: its cells are put back as they were.
    const ImageHandle picture = filled(16, 16, 0xFF336699u);
    const ImageHandle screen = rt_new_image(16, 16);
    rt_set_dest(screen);
    rt_set_print_mode(2);
    rt_color(0xFFFFFF00u);
    for (const char* text : {"A", "A", "B", "A"}) {
        rt_put_image(0, 0, picture);
        rt_locate(1, 1);
        rt_print_string(text, EndLine::no);
        const ImageHandle alone = rt_new_image(16, 16);
        rt_set_dest(alone);
        rt_put_image(0, 0, picture);
        rt_set_print_mode(2);
        rt_color(0xFFFFFF00u);
        rt_print_string(text, EndLine::no);
        EXPECT_EQ(rt_image_pixels(screen), rt_image_pixels(alone)) << text;
        rt_free_image(alone);
        rt_set_dest(screen);
    }
}

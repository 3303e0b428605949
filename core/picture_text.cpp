/*
 * Draws text and pictures onto the runtime's screens with whole-pixel corners, and rounds halves
 * upward. Scaled text places one glyph picture per character, each further right than the last. A
 * rotated picture is turned about its centre, and its four turned corners become the targets of
 * two triangle mappings that together cover it.
 */
#include "core/picture_text.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"

namespace {

constexpr long double DEGREES_PER_RADIAN = 57.2957795131L;

// A corner far off any picture must stay far off: narrowing by wrap-around could bring it back
// into the range the triangle mapping accepts instead of raising its error.
int32_t pixel_coordinate(long double value) {
    const int64_t rounded = rt_round_to_int64(value);
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

}  // namespace

void draw_scaled_text(std::string_view text, int16_t scale, int16_t x, int16_t y,
                      int16_t advance) {
    // The running position grows before each glyph is drawn, so with x 10 and advance 8 the first
    // glyph stands at 18 and the second at 26.
    float p = x;
    const float q = y;
    for (int32_t i = 1; i <= static_cast<int32_t>(text.size()); ++i) {
        const int32_t c = rt_asc_at(text, i);
        p = rt_store_single(static_cast<long double>(p) + advance);
        rt_set_clear_color(rt_rgb(0, 0, 0), glyph_images[c]);
        // The positions only ever add whole advances, so rounding changes nothing on the
        // screen; it saturates a position far outside it instead of overflowing.
        const PixelRect corners{rt_round_single_to_long(p), rt_round_single_to_long(q),
                                rt_round_single_to_long(p + 8 * scale),
                                rt_round_single_to_long(q + 16 * scale)};
        rt_put_image(corners, glyph_images[c], rt_visible_screen());
    }
}

void draw_rotated_image(int32_t x, int32_t y, ImageHandle image, float x_scale, float y_scale,
                        float angle) {
    const int32_t w = rt_image_width(image);
    const int32_t h = rt_image_height(image);
    const float half_w = rt_store_single(static_cast<long double>(w) / 2);
    const float half_h = rt_store_single(static_cast<long double>(h) / 2);
    const float offsets[4][2] = {{-half_w, -half_h}, {-half_w, half_h}, {half_w, half_h},
                                 {half_w, -half_h}};
    // Both take the negated angle, which turns the picture clockwise while y grows downward: at 90
    // degrees s is -1 and c is 0, so the top-left offset (-half_w, -half_h) lands at (x + half_h,
    // y - half_w), the upper right.
    const float s = rt_store_single(std::sin(-static_cast<long double>(angle) / DEGREES_PER_RADIAN));
    const float c = rt_store_single(std::cos(-static_cast<long double>(angle) / DEGREES_PER_RADIAN));
    PixelPoint corner[4];
    for (int k = 0; k < 4; ++k) {
        const long double dx = offsets[k][0];
        const long double dy = offsets[k][1];
        // The turn comes first and the scales after it, so x_scale and y_scale stretch along the
        // screen's axes, not the picture's.
        const long double screen_x = (dx * c + dy * s) * x_scale + x;
        const long double screen_y = (dy * c - dx * s) * y_scale + y;
        corner[k] = {pixel_coordinate(screen_x), pixel_coordinate(screen_y)};
    }
    // Corners 0, 1 and 2 are the turned top-left, bottom-left and bottom-right; this triangle
    // covers the picture's lower-left half and the second one, on corners 0, 3 and 2, covers its
    // upper-right half.
    const PixelPoint first_source[3] = {{0, 0}, {0, h - 1}, {w - 1, h - 1}};
    const PixelPoint first_target[3] = {corner[0], corner[1], corner[2]};
    rt_map_triangle(first_source, image, first_target);
    const PixelPoint second_source[3] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}};
    const PixelPoint second_target[3] = {corner[0], corner[3], corner[2]};
    rt_map_triangle(second_source, image, second_target);
}

float round_half_up(float value) {
    const long double f = std::floor(static_cast<long double>(value));
    return rt_store_single(static_cast<long double>(value) - f >= 0.5L ? f + 1 : f);
}

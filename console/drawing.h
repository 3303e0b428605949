// What the image and text modules of the runtime share: the blend, clipped rectangles, glyph
// cells and the two roles an image can play (visible screen, drawing target). Included only by
// console/images.cpp and console/text.cpp.
#pragma once

#include <atomic>
#include <cstdint>

#include "console/internal.h"

// Source-over on 0xAARRGGBB with integers only, so that every host and every test sees the same
// bytes: with source alpha a, each colour channel becomes (s * a + d * (255 - a) + 127) / 255 and
// the alpha a + (d_a * (255 - a) + 127) / 255. Alpha 255 therefore replaces the destination and
// alpha 0 leaves it as it was. The alpha rule is the colour rule with s = 255, so the four
// channels are computed together in 16-bit lanes of one 64-bit word (no lane can carry: the
// largest sum is 255 * 255 + 127).
namespace drawing_detail {
constexpr uint64_t LANE_BYTES = 0x00FF00FF00FF00FFull;
constexpr uint64_t spread(uint32_t pixel) {
    uint64_t x = pixel;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & LANE_BYTES;
}
constexpr uint32_t gather(uint64_t lanes) {
    lanes = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>(lanes | (lanes >> 16));
}
// floor(x / 255) for 0 <= x <= 255 * 255 + 127, in every lane at once.
constexpr uint64_t divide_by_255(uint64_t lanes) {
    return ((lanes + ((lanes >> 8) & LANE_BYTES) + 0x0001000100010001ull) >> 8) & LANE_BYTES;
}
}  // namespace drawing_detail

constexpr uint32_t blend_pixel(uint32_t source, uint32_t destination) {
    using namespace drawing_detail;
    const uint64_t alpha = source >> 24;
    const uint64_t sum = spread(source | 0xFF000000u) * alpha +
                         spread(destination) * (255 - alpha) + 0x007F007F007F007Full;
    return gather(divide_by_255(sum));
}

// The common cases skip the arithmetic; the results are the same bytes.
inline void blend_into(uint32_t& destination, uint32_t source) {
    const uint32_t alpha = source >> 24;
    if (alpha == 255) {
        destination = source;
    } else if (alpha != 0) {
        destination = blend_pixel(source, destination);
    }
}

// A rectangle of pixels given by its top-left corner and size. Wide integers: callers pass any
// 32-bit corners, and the size of a rectangle between them does not fit 32 bits.
struct PixelArea {
    int64_t x = 0, y = 0, width = 0, height = 0;
};
// The area between two inclusive corners, whichever corner comes first.
PixelArea area_between(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
// The part of `area` inside the image (empty when none).
PixelArea clip_to(const Image& image, const PixelArea& area);

// Sets `count` pixels from `row` on to `colour`.
void fill_row(uint32_t* row, int64_t count, Colour colour);

enum class FillKind { replace, blend };
void fill_area(Image& image, const PixelArea& area, Colour colour, FillKind kind);

// One 8 x 16 character cell at a pixel position, clipped. With `fill_cell` the cell takes the
// background colour first; glyph pixels are blended in the foreground colour.
void draw_glyph(Image& image, int64_t x, int64_t y, uint8_t code, Colour foreground,
                Colour background, bool fill_cell);

// Which images are shown and drawn on. The host reads the visible size from its own thread.
struct ScreenRoles {
    ImageHandle visible = RT_INVALID_IMAGE;
    ImageHandle target = RT_INVALID_IMAGE;
    std::atomic<uint64_t> visible_size{0};  // width in the high half, height in the low half
};
extern ScreenRoles screen_roles;

void set_visible_size(int32_t width, int32_t height);
// The drawing target, or nullptr after raising error 258.
Image* drawing_target(SourceLocation where);

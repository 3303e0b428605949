// Images: the handle registry, loading, and every drawing operation that is not text.
//
// Drawing clips first and then walks scanlines; per-pixel work is a table lookup and the blend of
// console/drawing.h, nothing else. Handles are never reused, so a freed handle stays invalid.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <lodepng.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/drawing.h"

namespace {

// Both divide-by-255 shortcuts of the blend (one pixel, four pixels) must be exact over the
// whole range they are used on.
constexpr bool division_is_exact() {
    for (uint64_t x = 0; x <= 255 * 255 + 127; ++x) {
        if (drawing_detail::divide_by_255(x) != x / 255) return false;
    }
    return true;
}
static_assert(division_is_exact());
constexpr bool multiplied_division_is_exact() {
    for (uint32_t x = 0; x <= 0xFFFF; ++x) {
        if ((x * 0x8081u) >> 23 != x / 255) return false;
    }
    return true;
}
static_assert(multiplied_division_is_exact());

// The largest image the runtime makes: sides within the coordinate range of the drawing
// operations, and no more pixels than a 4096 x 4096 picture.
constexpr int64_t MAX_SIDE = 32767;
constexpr int64_t MAX_PIXELS = int64_t{1} << 24;

std::vector<std::unique_ptr<Image>> registry;  // handle h lives at index h - 1
uint64_t change_clock = 0;  // stamps of Image::last_change, never repeated

bool size_is_valid(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= MAX_SIDE && height <= MAX_SIDE &&
           width * height <= MAX_PIXELS;
}

ImageHandle register_image(std::unique_ptr<Image> image) {
    if (registry.size() >= static_cast<size_t>(INT32_MAX)) rt_out_of_memory();
    rt_internal_note_change(*image);
    registry.push_back(std::move(image));
    return static_cast<ImageHandle>(registry.size());
}

// A new image of a valid size with the text state of a fresh image.
ImageHandle make_image(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    try {
        auto image = std::make_unique<Image>();
        image->width = width;
        image->height = height;
        if (pixels.empty()) pixels.assign(static_cast<size_t>(width) * height, 0);
        image->pixels() = std::move(pixels);
        return register_image(std::move(image));
    } catch (const std::bad_alloc&) {
        rt_out_of_memory();
    }
}

std::string file_bytes(std::string_view path) {
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    std::ifstream file(native, std::ios::binary);
    if (!file) return {};
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The size from the PNG header, so that a huge picture is refused before it is decoded.
bool png_size(const std::string& bytes, unsigned& width, unsigned& height) {
    LodePNGState state;
    lodepng_state_init(&state);
    const unsigned error =
        lodepng_inspect(&width, &height, &state,
                        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    lodepng_state_cleanup(&state);
    return error == 0;
}

std::vector<uint32_t> argb_from_rgba(const std::vector<unsigned char>& rgba) {
    std::vector<uint32_t> pixels(rgba.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const unsigned char* p = &rgba[i * 4];
        pixels[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    return pixels;
}

// ---- stretching -----------------------------------------------------------------------------

// One direction of a stretch: destination pixel i of `to_size` takes source pixel
// from_start + floor(i * from_size / to_size).
struct StretchAxis {
    int64_t from_start, from_size, to_start, to_size;
    int64_t source_at(int64_t i) const {
        if (from_size == to_size) return from_start + i;
        // Every picture the program draws keeps the product within 64 bits.
        constexpr int64_t narrow = int64_t{1} << 31;
        if (i >= 0 && i < narrow && from_size >= 0 && from_size < narrow) {
            return from_start + i * from_size / to_size;
        }
        return from_start + static_cast<int64_t>(static_cast<__int128>(i) * from_size / to_size);
    }
};

// The destination offsets [first, end) that land inside the destination and take a pixel
// inside the source, with the source index of each.
struct AxisRun {
    int64_t first = 0, end = 0;
    std::vector<int32_t> source;
    int64_t length() const { return end - first; }
};

AxisRun clip_axis(const StretchAxis& axis, int64_t source_extent, int64_t destination_extent) {
    AxisRun run;
    run.first = std::max<int64_t>(0, -axis.to_start);
    run.end = std::min(axis.to_size, destination_extent - axis.to_start);
    // The source index never decreases along the axis, so the usable offsets are one run.
    while (run.first < run.end && axis.source_at(run.first) < 0) ++run.first;
    while (run.end > run.first && axis.source_at(run.end - 1) >= source_extent) --run.end;
    run.source.reserve(static_cast<size_t>(std::max<int64_t>(run.end - run.first, 0)));
    for (int64_t i = run.first; i < run.end; ++i) {
        run.source.push_back(static_cast<int32_t>(axis.source_at(i)));
    }
    return run;
}

#if defined(__SSE2__)
// The blend of console/drawing.h on four pixels at once: the same formula in 16-bit lanes, the
// source's alpha lane taken as 255 so that the alpha comes out as a + d_a * (255 - a) / 255.
[[gnu::always_inline]] inline __m128i blend_half(__m128i source, __m128i opaque_source,
                                                 __m128i destination) {
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(127);
    __m128i alpha = _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(opaque_source, alpha),
                                _mm_mullo_epi16(destination, _mm_sub_epi16(full, alpha)));
    sum = _mm_add_epi16(sum, half);
    // floor(x / 255) as (x * 0x8081) >> 23, exact for every 16-bit x.
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

[[gnu::always_inline]] inline void blend_four(uint32_t* out, __m128i source) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha_bytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Whole runs of opaque or of transparent pixels (pictures, glyph backgrounds) skip the sums.
    const __m128i alpha = _mm_and_si128(source, alpha_bytes);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alpha_bytes)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), source);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    const __m128i opaque = _mm_or_si128(source, alpha_bytes);
    const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i low = blend_half(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(opaque, zero),
                                   _mm_unpacklo_epi8(destination, zero));
    const __m128i high =
        blend_half(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(opaque, zero),
                   _mm_unpackhi_epi8(destination, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
}
#endif

// Whether every pixel has alpha 255, so that blending them is copying them.
bool are_opaque(const uint32_t* in, int64_t count) {
    int64_t k = 0;
    uint32_t alpha = 0xFF000000u;
#if defined(__SSE2__)
    const __m128i alpha_bytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; k + 16 <= count; k += 16) {
        const auto* four = reinterpret_cast<const __m128i*>(in + k);
        const __m128i all =
            _mm_and_si128(_mm_and_si128(_mm_loadu_si128(four), _mm_loadu_si128(four + 1)),
                          _mm_and_si128(_mm_loadu_si128(four + 2), _mm_loadu_si128(four + 3)));
        const __m128i alpha = _mm_and_si128(all, alpha_bytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alpha_bytes)) != 0xFFFF) return false;
    }
#endif
    for (; k < count; ++k) alpha &= in[k];
    return alpha >> 24 == 255;
}

void blend_row(uint32_t* out, const uint32_t* in, int64_t count) {
    int64_t k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4) {
        blend_four(out + k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)));
    }
#endif
    for (; k < count; ++k) blend_into(out[k], in[k]);
}

void blend_row_indexed(uint32_t* out, const uint32_t* in, const int32_t* index, int64_t count) {
    int64_t k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4) {
        const __m128i source =
            _mm_set_epi32(static_cast<int>(in[index[k + 3]]), static_cast<int>(in[index[k + 2]]),
                          static_cast<int>(in[index[k + 1]]), static_cast<int>(in[index[k]]));
        blend_four(out + k, source);
    }
#endif
    for (; k < count; ++k) blend_into(out[k], in[index[k]]);
}

// An opaque picture over the whole of another image of its size, unscaled: the image becomes
// the picture.
bool is_whole_cover(Image& source, const PixelArea& from, const Image& destination,
                    const PixelArea& to) {
    const PixelArea all{0, 0, source.width, source.height};
    const auto same = [](const PixelArea& a, const PixelArea& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    return &source != &destination && same(from, all) && same(to, all) &&
           destination.width == source.width && destination.height == source.height &&
           source.is_opaque();
}

// Blends the `from` area of `source` over the `to` area of `destination`, nearest pixel.
// Source pixels outside the source image draw nothing. A clear still recorded on the
// destination is written here row by row, just before the row is drawn over, so that a picture
// drawn over a fresh clear passes over the image once.
void stretch_blend(Image& source, const PixelArea& from, Image& destination,
                   const PixelArea& to) {
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return;
    const AxisRun columns =
        clip_axis({from.x, from.width, to.x, to.width}, source.width, destination.width);
    const AxisRun rows =
        clip_axis({from.y, from.height, to.y, to.height}, source.height, destination.height);
    if (columns.length() <= 0 || rows.length() <= 0) return;
    if (is_whole_cover(source, from, destination, to)) {
        destination.cover_with(source);
        return;
    }
    // Drawing an image onto itself reads the pixels as they were before the call.
    std::vector<uint32_t> copy;
    const uint32_t* pixels = source.pixels_to_read().data();
    if (&source == &destination) {
        copy = source.pixels_to_read();
        pixels = copy.data();
    }
    const bool whole_source_opaque = source.is_opaque();
    const int64_t width = destination.width;
    const int64_t first_row = to.y + rows.first, end_row = first_row + rows.length();
    const int64_t left = to.x + columns.first, count = columns.length();
    const DeferredClear clear = destination.take_deferred_clear();
    uint32_t* target = clear.rows != 0
                           ? destination.pixels_without_clear().data()
                           : destination.pixels_in(left, first_row, count, rows.length());
    // Recorded rows that the picture does not reach.
    fill_row(target, std::min(clear.rows, first_row) * width, clear.colour);
    if (clear.rows > end_row) {
        fill_row(target + end_row * width, (clear.rows - end_row) * width, clear.colour);
    }
    const bool same_width = from.width == to.width;
    for (int64_t r = 0; r < rows.length(); ++r) {
        const int64_t y = first_row + r;
        uint32_t* row = target + y * width;
        const uint32_t* in = pixels + int64_t{rows.source[r]} * source.width;
        const bool cleared = y < clear.rows;
        if (same_width && (whole_source_opaque || are_opaque(in + columns.source[0], count))) {
            // Blending is copying, and what the copy covers needs no clear.
            if (cleared) {
                fill_row(row, left, clear.colour);
                fill_row(row + left + count, width - left - count, clear.colour);
            }
            std::memcpy(row + left, in + columns.source[0], static_cast<size_t>(count) * 4);
            continue;
        }
        if (cleared) fill_row(row, width, clear.colour);
        if (same_width) {
            blend_row(row + left, in + columns.source[0], count);
        } else {
            blend_row_indexed(row + left, in, columns.source.data(), count);
        }
    }
}

PixelArea whole(const Image& image) { return {0, 0, image.width, image.height}; }

PixelArea area_of(const PixelRect& rect) {
    return area_between(rect.x1, rect.y1, rect.x2, rect.y2);
}

// ---- triangles ------------------------------------------------------------------------------

// Triangle corners lie on the pixel grid (pixel (x, y) spans x..x + 1); a destination pixel
// belongs to the triangle when its centre does. Coordinates are doubled so that the centres are
// whole numbers and every test is exact.
struct Corner {
    int64_t x, y;
};

int64_t edge_value(const Corner& a, const Corner& b, int64_t x, int64_t y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Top-left rule: a centre exactly on an edge belongs to the triangle only when that edge is a
// top or a left edge, so two triangles that share an edge never both take a pixel on it.
bool is_top_left(const Corner& a, const Corner& b) {
    return b.y < a.y || (b.y == a.y && b.x > a.x);
}

int64_t floor_divide(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                  : quotient;
}

struct Triangle {
    Corner corner[3];  // destination, doubled, counter-clockwise in the edge sense (area > 0)
    Corner texel[3];   // source pixel coordinates of the same corners
    int64_t area = 0;
};

Triangle oriented_triangle(const PixelPoint (&source)[3], const PixelPoint (&target)[3]) {
    Triangle t;
    for (int k = 0; k < 3; ++k) {
        t.corner[k] = {int64_t{target[k].x} * 2, int64_t{target[k].y} * 2};
        t.texel[k] = {source[k].x, source[k].y};
    }
    t.area = edge_value(t.corner[0], t.corner[1], t.corner[2].x, t.corner[2].y);
    if (t.area < 0) {
        std::swap(t.corner[1], t.corner[2]);
        std::swap(t.texel[1], t.texel[2]);
        t.area = -t.area;
    }
    return t;
}

// The source pixel nearest to the point with barycentric weights w (summing to area): a source
// coordinate names a pixel's centre, so the nearest pixel is the coordinate rounded half up.
int64_t nearest_texel(const Triangle& t, const int64_t (&w)[3], int64_t Corner::*axis) {
    const int64_t numerator =
        w[0] * (t.texel[0].*axis) + w[1] * (t.texel[1].*axis) + w[2] * (t.texel[2].*axis);
    return floor_divide(2 * numerator + t.area, 2 * t.area);
}

void rasterise(const Triangle& t, Image& source, Image& target) {
    int64_t min_x = t.corner[0].x, max_x = min_x, min_y = t.corner[0].y, max_y = min_y;
    for (const Corner& c : t.corner) {
        min_x = std::min(min_x, c.x), max_x = std::max(max_x, c.x);
        min_y = std::min(min_y, c.y), max_y = std::max(max_y, c.y);
    }
    // Pixels whose centres can lie inside: x from min to max - 1 on the undoubled grid.
    const PixelArea box =
        clip_to(target, {min_x / 2, min_y / 2, (max_x - min_x) / 2, (max_y - min_y) / 2});
    const Corner* c = t.corner;
    const int64_t bias[3] = {is_top_left(c[1], c[2]) ? 0 : 1, is_top_left(c[2], c[0]) ? 0 : 1,
                             is_top_left(c[0], c[1]) ? 0 : 1};
    if (box.width <= 0) return;
    const uint32_t* texels = source.pixels_to_read().data();
    uint32_t* pixels = target.pixels_in(box.x, box.y, box.width, box.height);
    for (int64_t y = box.y; y < box.y + box.height; ++y) {
        uint32_t* row = pixels + y * target.width;
        for (int64_t x = box.x; x < box.x + box.width; ++x) {
            const int64_t w[3] = {edge_value(c[1], c[2], 2 * x + 1, 2 * y + 1),
                                  edge_value(c[2], c[0], 2 * x + 1, 2 * y + 1),
                                  edge_value(c[0], c[1], 2 * x + 1, 2 * y + 1)};
            if (w[0] < bias[0] || w[1] < bias[1] || w[2] < bias[2]) continue;
            const int64_t u = nearest_texel(t, w, &Corner::x);
            const int64_t v = nearest_texel(t, w, &Corner::y);
            if (u < 0 || v < 0 || u >= source.width || v >= source.height) continue;
            blend_into(row[x], texels[v * source.width + u]);
        }
    }
}

bool in_coordinate_range(const PixelPoint (&points)[3]) {
    return std::all_of(std::begin(points), std::end(points), [](const PixelPoint& p) {
        return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
    });
}

// ---- lines ----------------------------------------------------------------------------------

// Bresenham's line in closed form: step k along the longer axis moves the other axis by
// round(k * minor / major), halves away from the start. Only the steps inside the image are
// walked, so far-away end points cost nothing.
void draw_line(Image& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, Colour colour) {
    const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int64_t major_start = x_major ? x1 : y1, minor_start = x_major ? y1 : x1;
    const int64_t major_delta = x_major ? x2 - x1 : y2 - y1;
    const int64_t minor_delta = x_major ? y2 - y1 : x2 - x1;
    const int64_t major_extent = x_major ? image.width : image.height;
    const int64_t minor_extent = x_major ? image.height : image.width;
    const int64_t steps = std::abs(major_delta);
    const int64_t major_sign = major_delta < 0 ? -1 : 1, minor_sign = minor_delta < 0 ? -1 : 1;
    // k such that major_start + major_sign * k lies in 0..major_extent - 1.
    int64_t first = major_sign > 0 ? -major_start : major_start - (major_extent - 1);
    int64_t last = major_sign > 0 ? major_extent - 1 - major_start : major_start;
    first = std::max<int64_t>(first, 0);
    last = std::min(last, steps);
    if (first > last) return;
    uint32_t* pixels = image.pixels().data();
    for (int64_t k = first; k <= last; ++k) {
        const int64_t offset =
            steps == 0 ? 0
                       : static_cast<int64_t>(
                             (static_cast<__int128>(2) * k * std::abs(minor_delta) + steps) /
                             (2 * static_cast<__int128>(steps)));
        const int64_t minor = minor_start + minor_sign * offset;
        if (minor < 0 || minor >= minor_extent) continue;
        const int64_t major = major_start + major_sign * k;
        const int64_t x = x_major ? major : minor, y = x_major ? minor : major;
        blend_into(pixels[y * image.width + x], colour);
    }
}

// Each pixel of the outline once, so a translucent colour is not doubled at the corners.
void draw_box(Image& image, const PixelArea& box, Colour colour) {
    fill_area(image, {box.x, box.y, box.width, 1}, colour, FillKind::blend);
    if (box.height > 1) {
        fill_area(image, {box.x, box.y + box.height - 1, box.width, 1}, colour, FillKind::blend);
    }
    const PixelArea left{box.x, box.y + 1, 1, box.height - 2};
    fill_area(image, left, colour, FillKind::blend);
    if (box.width > 1) {
        fill_area(image, {box.x + box.width - 1, left.y, 1, left.height}, colour, FillKind::blend);
    }
}

int32_t clamp_component(int32_t value) { return std::clamp(value, 0, 255); }

}  // namespace

// ---- shared with the text module ------------------------------------------------------------

ScreenRoles screen_roles;

void set_visible_size(int32_t width, int32_t height) {
    screen_roles.visible_size.store(uint64_t{static_cast<uint32_t>(width)} << 32 |
                                    static_cast<uint32_t>(height));
}

Image* drawing_target(SourceLocation where) {
    return rt_internal_image(screen_roles.target, where);
}

PixelArea area_between(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
}

PixelArea clip_to(const Image& image, const PixelArea& area) {
    const int64_t x0 = std::max<int64_t>(area.x, 0), y0 = std::max<int64_t>(area.y, 0);
    const int64_t x1 = std::min<int64_t>(area.x + area.width, image.width);
    const int64_t y1 = std::min<int64_t>(area.y + area.height, image.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void fill_row(uint32_t* row, int64_t count, Colour colour) {
    int64_t k = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; k + 4 <= count; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), four);
#endif
    for (; k < count; ++k) row[k] = colour;
}

void fill_area(Image& image, const PixelArea& area, Colour colour, FillKind kind) {
    const PixelArea clipped = clip_to(image, area);
    if (clipped.width <= 0) return;
    uint32_t* pixels = image.pixels_in(clipped.x, clipped.y, clipped.width, clipped.height);
    for (int64_t y = clipped.y; y < clipped.y + clipped.height; ++y) {
        uint32_t* row = pixels + y * image.width + clipped.x;
        if (kind == FillKind::replace) {
            fill_row(row, clipped.width, colour);
        } else {
            for (int64_t k = 0; k < clipped.width; ++k) blend_into(row[k], colour);
        }
    }
}

// ---- opacity ----------------------------------------------------------------------------------

bool Image::is_opaque() {
    if (opacity_ == Opacity::unknown) {
        const std::vector<uint32_t>& all = pixels_to_read();
        opacity_ = are_opaque(all.data(), static_cast<int64_t>(all.size())) ? Opacity::opaque
                                                                             : Opacity::not_opaque;
    }
    return opacity_ == Opacity::opaque;
}

// ---- registry -------------------------------------------------------------------------------

Image* rt_internal_image_quiet(ImageHandle handle) {
    if (handle < 1 || static_cast<size_t>(handle) > registry.size()) return nullptr;
    return registry[static_cast<size_t>(handle) - 1].get();
}

Image* rt_internal_image(ImageHandle handle, SourceLocation where) {
    Image* image = rt_internal_image_quiet(handle);
    if (image == nullptr) rt_raise_error(RT_ERROR_INVALID_HANDLE, where);
    else rt_internal_note_change(*image);
    return image;
}

void rt_internal_note_change(Image& image) { image.last_change = ++change_clock; }

void rt_internal_reset_images() {
    registry.clear();
    rt_internal_reset_cells();
    screen_roles.visible = RT_INVALID_IMAGE;
    screen_roles.target = RT_INVALID_IMAGE;
    set_visible_size(0, 0);
}

void rt_host_visible_size(int32_t& width, int32_t& height) {
    const uint64_t size = screen_roles.visible_size.load();
    width = static_cast<int32_t>(size >> 32);
    height = static_cast<int32_t>(size & 0xFFFFFFFFu);
}

ImageHandle rt_new_image(int32_t width, int32_t height, int32_t bits, SourceLocation where) {
    if (bits != 32 || !size_is_valid(width, height)) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return RT_INVALID_IMAGE;
    }
    return make_image(width, height, {});
}

ImageHandle rt_load_image(std::string_view path, int32_t bits) {
    const std::string bytes = file_bytes(path);
    unsigned width = 0, height = 0;
    if (bits != 32 || bytes.empty() || !png_size(bytes, width, height) ||
        !size_is_valid(width, height)) {
        return RT_INVALID_IMAGE;
    }
    std::vector<unsigned char> rgba;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (lodepng::decode(rgba, width, height, data, bytes.size()) != 0) return RT_INVALID_IMAGE;
    return make_image(static_cast<int32_t>(width), static_cast<int32_t>(height),
                      argb_from_rgba(rgba));
}

ImageHandle rt_copy_image(ImageHandle source, SourceLocation where) {
    Image* image = rt_internal_image(source, where);
    if (image == nullptr) return RT_INVALID_IMAGE;
    try {
        return register_image(Image::copy_of(*image));
    } catch (const std::bad_alloc&) {
        rt_out_of_memory();
    }
}

void rt_free_image(ImageHandle image, SourceLocation where) {
    if (rt_internal_image(image, where) == nullptr) return;
    registry[static_cast<size_t>(image) - 1].reset();
    if (screen_roles.visible == image) {
        screen_roles.visible = RT_INVALID_IMAGE;
        set_visible_size(0, 0);
    }
    if (screen_roles.target == image) screen_roles.target = RT_INVALID_IMAGE;
}

int32_t rt_image_width(ImageHandle image, SourceLocation where) {
    const Image* found = rt_internal_image(image, where);
    return found != nullptr ? found->width : 0;
}

int32_t rt_image_height(ImageHandle image, SourceLocation where) {
    const Image* found = rt_internal_image(image, where);
    return found != nullptr ? found->height : 0;
}

const std::vector<uint32_t>& rt_image_pixels(ImageHandle image) {
    static const std::vector<uint32_t> none;
    Image* found = rt_internal_image_quiet(image);
    return found != nullptr ? found->pixels_to_read() : none;
}

uint32_t rt_point(ImageHandle image, int32_t x, int32_t y) {
    Image* found = rt_internal_image_quiet(image);
    if (found == nullptr || x < 0 || y < 0 || x >= found->width || y >= found->height) return 0;
    return found->pixels_to_read()[static_cast<size_t>(y) * found->width + x];
}

// ---- drawing --------------------------------------------------------------------------------

void rt_put_image(ImageHandle source, SourceLocation where) {
    Image* from = rt_internal_image(source, where);
    if (from == nullptr) return;
    Image* to = drawing_target(where);
    if (to == nullptr) return;
    stretch_blend(*from, whole(*from), *to, whole(*to));
}

void rt_put_image(int32_t x, int32_t y, ImageHandle source, SourceLocation where) {
    Image* from = rt_internal_image(source, where);
    if (from == nullptr) return;
    Image* to = drawing_target(where);
    if (to == nullptr) return;
    stretch_blend(*from, whole(*from), *to, {x, y, from->width, from->height});
}

void rt_put_image(PixelRect destination_rect, ImageHandle source, ImageHandle destination,
                  SourceLocation where) {
    Image* from = rt_internal_image(source, where);
    if (from == nullptr) return;
    Image* to = rt_internal_image(destination, where);
    if (to == nullptr) return;
    stretch_blend(*from, whole(*from), *to, area_of(destination_rect));
}

void rt_put_image(PixelRect destination_rect, ImageHandle source, ImageHandle destination,
                  PixelRect source_rect, SourceLocation where) {
    Image* from = rt_internal_image(source, where);
    if (from == nullptr) return;
    Image* to = rt_internal_image(destination, where);
    if (to == nullptr) return;
    stretch_blend(*from, area_of(source_rect), *to, area_of(destination_rect));
}

void rt_map_triangle(const PixelPoint (&source_triangle)[3], ImageHandle source,
                     const PixelPoint (&destination_triangle)[3], SourceLocation where) {
    Image* from = rt_internal_image(source, where);
    if (from == nullptr) return;
    Image* to = drawing_target(where);
    if (to == nullptr) return;
    // Source corners are checked too: both enter the same exact integer arithmetic.
    if (!in_coordinate_range(destination_triangle) || !in_coordinate_range(source_triangle)) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return;
    }
    const Triangle triangle = oriented_triangle(source_triangle, destination_triangle);
    if (triangle.area == 0) return;
    rasterise(triangle, *from, *to);
}

void rt_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour, LineKind kind,
             SourceLocation where) {
    Image* image = drawing_target(where);
    if (image == nullptr) return;
    switch (kind) {
        case LineKind::line:
            draw_line(*image, x1, y1, x2, y2, colour);
            break;
        case LineKind::box:
            draw_box(*image, area_between(x1, y1, x2, y2), colour);
            break;
        case LineKind::filled_box:
            fill_area(*image, area_between(x1, y1, x2, y2), colour, FillKind::blend);
            break;
    }
}

void rt_set_clear_color(Colour colour, ImageHandle image, SourceLocation where) {
    Image* found = rt_internal_image(image, where);
    if (found == nullptr) return;
    const uint32_t rgb = colour & 0x00FFFFFFu;
    for (uint32_t& pixel : found->pixels()) {
        if ((pixel & 0x00FFFFFFu) == rgb) pixel = rgb;
    }
}

Colour rt_rgb(int32_t red, int32_t green, int32_t blue) { return rt_rgba32(red, green, blue, 255); }

Colour rt_rgb32(int32_t red, int32_t green, int32_t blue) {
    return rt_rgba32(red, green, blue, 255);
}

Colour rt_rgba32(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    return static_cast<Colour>(clamp_component(alpha)) << 24 |
           static_cast<Colour>(clamp_component(red)) << 16 |
           static_cast<Colour>(clamp_component(green)) << 8 |
           static_cast<Colour>(clamp_component(blue));
}

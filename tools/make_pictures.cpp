// Draws the program's pictures: the sheet background, the scroll arrow, the two batch buttons and
// the window icon. Run by hand when a picture changes; the PNG files are committed.
// Usage: make_pictures <images folder> [<icon file>]   (icon default: <images>/../console/icon.png)
//
// Everything is drawn from signed distances with one pixel of anti-aliasing and lettered with the
// program's own font: no randomness, clock or system font, so every run writes the same files.
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern const uint8_t vellicor_font_glyphs[256][16];

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  // 0..255 colour, 0..1 alpha
};

Rgba rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

Rgba mix(Rgba p, Rgba q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

struct Point {
    float x = 0, y = 0;
};

constexpr float pi = 3.14159265f;

// The point at `angle` (radians, 0 straight up, clockwise on screen) on a circle.
Point on_circle(Point centre, float radius, float angle) {
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    Canvas(int w, int h, Rgba fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    Rgba& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Source-over blending of `colour` covering `coverage` of the pixel.
    void blend(int x, int y, Rgba colour, float coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
        Rgba& d = at(x, y);
        const float sa = colour.a * std::min(coverage, 1.0f);
        const float oa = sa + d.a * (1 - sa);
        if (oa <= 0) return;
        d.r = (colour.r * sa + d.r * d.a * (1 - sa)) / oa;
        d.g = (colour.g * sa + d.g * d.a * (1 - sa)) / oa;
        d.b = (colour.b * sa + d.b * d.a * (1 - sa)) / oa;
        d.a = oa;
    }
};

// ---- shapes as signed distances (negative inside) ----

using Distance = std::function<float(float, float)>;

// Paints a shape over the pixels of its bounding box; a pixel is covered by how far its centre
// lies inside the edge, which gives a one-pixel anti-aliased rim.
void paint(Canvas& c, float x0, float y0, float x1, float y1, const Distance& d, Rgba colour) {
    const int xa = std::max(0, int(std::floor(x0)) - 1), xb = std::min(c.width - 1, int(x1) + 1);
    const int ya = std::max(0, int(std::floor(y0)) - 1), yb = std::min(c.height - 1, int(y1) + 1);
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) c.blend(x, y, colour, 0.5f - d(x + 0.5f, y + 0.5f));
}

float segment_distance(Point a, Point b, float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

void stroke(Canvas& c, Point a, Point b, float width, Rgba colour) {
    const float h = width / 2;
    paint(
        c, std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
        std::max(a.y, b.y) + h, [&](float x, float y) { return segment_distance(a, b, x, y) - h; },
        colour);
}

void polyline(Canvas& c, const std::vector<Point>& points, float width, Rgba colour) {
    for (size_t i = 1; i < points.size(); ++i) stroke(c, points[i - 1], points[i], width, colour);
}

void ring(Canvas& c, Point centre, float radius, float width, Rgba colour) {
    const float r = radius + width;
    paint(
        c, centre.x - r, centre.y - r, centre.x + r, centre.y + r,
        [&](float x, float y) {
            return std::fabs(std::hypot(x - centre.x, y - centre.y) - radius) - width / 2;
        },
        colour);
}

void disc(Canvas& c, Point centre, float radius, Rgba colour) {
    paint(
        c, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
        [&](float x, float y) { return std::hypot(x - centre.x, y - centre.y) - radius; }, colour);
}

// A rectangle with rounded corners, x0..x1 by y0..y1 in pixel edges.
float rounded_box_distance(float x0, float y0, float x1, float y1, float radius, float x, float y) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float qx = std::fabs(x - cx) - ((x1 - x0) / 2 - radius);
    const float qy = std::fabs(y - cy) - ((y1 - y0) / 2 - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           radius;
}

// A convex polygon given clockwise on screen (y down).
float convex_distance(const std::vector<Point>& poly, float x, float y) {
    float inside = -1e9f, outside = 1e9f;
    bool out = false;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const float nx = b.y - a.y, ny = a.x - b.x, len = std::hypot(nx, ny);
        const float side = ((x - a.x) * nx + (y - a.y) * ny) / len;
        inside = std::max(inside, side);
        if (side > 0) out = true;
        outside = std::min(outside, segment_distance(a, b, x, y));
    }
    return out ? outside : inside;
}

void fill_convex(Canvas& c, const std::vector<Point>& poly, Rgba colour) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Point p : poly) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
    }
    paint(
        c, x0, y0, x1, y1, [&](float x, float y) { return convex_distance(poly, x, y); }, colour);
}

// ---- lettering with the program's own font ----

// Rows of a code's glyph that hold ink, so lettering can be centred on what is visible.
void ink_rows(unsigned char code, int& first, int& last) {
    first = 16, last = -1;
    for (int r = 0; r < 16; ++r)
        if (vellicor_font_glyphs[code][r]) first = std::min(first, r), last = std::max(last, r);
}

void fill_square(Canvas& c, int x, int y, int side, Rgba colour) {
    for (int dy = 0; dy < side; ++dy)
        for (int dx = 0; dx < side; ++dx) c.blend(x + dx, y + dy, colour, 1);
}

// Draws `text` with the top-left of its first cell at (x, y), each font pixel a scale x scale
// square.
void letter(Canvas& c, const std::string& text, int x, int y, int scale, Rgba colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = vellicor_font_glyphs[static_cast<unsigned char>(text[i])];
        const int left = x + int(i) * 8 * scale;
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b)
                if (glyph[r] & (0x80 >> b))
                    fill_square(c, left + b * scale, y + r * scale, scale, colour);
    }
}

// Lettering centred on `centre_x`, its capitals' ink starting at row `ink_top`, with a shadow.
void caption(Canvas& c, const std::string& text, int centre_x, int ink_top, int scale,
             Rgba colour) {
    int first = 0, last = 0;
    ink_rows('A', first, last);
    const int width = int(text.size()) * 8 * scale - scale;  // the last column of a cell is blank
    const int x = centre_x - width / 2, y = ink_top - first * scale;
    letter(c, text, x + 1, y + 1, scale, rgb(0, 0, 0, 0.75f));
    letter(c, text, x, y, scale, colour);
}

// ---- runes: straight strokes in a box 0..0.6 wide and 0..1 high ----

using Rune = std::vector<std::vector<Point>>;

const std::vector<Rune>& runes() {
    static const std::vector<Rune> all = {
        {{{0, 0}, {0, 1}}, {{0, .3f}, {.5f, 0}}, {{0, .55f}, {.5f, .25f}}},
        {{{0, 1}, {0, 0}, {.5f, .35f}, {.5f, 1}}},
        {{{0, 0}, {0, 1}}, {{0, .3f}, {.4f, .5f}, {0, .7f}}},
        {{{0, 0}, {0, 1}}, {{0, 0}, {.45f, .25f}}, {{0, .3f}, {.45f, .55f}}},
        {{{0, 1}, {0, 0}, {.4f, .25f}, {0, .5f}, {.45f, 1}}},
        {{{.4f, .2f}, {0, .5f}, {.4f, .8f}}},
        {{{0, .1f}, {.6f, .9f}}, {{.6f, .1f}, {0, .9f}}},
        {{{0, 0}, {0, 1}}, {{.5f, 0}, {.5f, 1}}, {{0, .35f}, {.5f, .65f}}},
        {{{.3f, 0}, {.3f, 1}}, {{.05f, .35f}, {.55f, .6f}}},
        {{{.3f, 0}, {.3f, 1}}},
        {{{.15f, .15f}, {0, .35f}, {.15f, .55f}}, {{.45f, .45f}, {.6f, .65f}, {.45f, .85f}}},
        {{{.3f, 0}, {.3f, 1}}, {{.3f, 0}, {.55f, .2f}}, {{.3f, 1}, {.05f, .8f}}},
        {{{.3f, 0}, {.3f, 1}}, {{.3f, .45f}, {0, .1f}}, {{.3f, .45f}, {.6f, .1f}}},
        {{{.5f, 0}, {.05f, .45f}, {.5f, .55f}, {.05f, 1}}},
        {{{.3f, 0}, {.3f, 1}}, {{0, .3f}, {.3f, 0}, {.6f, .3f}}},
        {{{0, 0}, {0, 1}}, {{0, 0}, {.4f, .25f}, {0, .5f}, {.4f, .75f}, {0, 1}}},
        {{{0, 1}, {0, 0}, {.3f, .3f}, {.6f, 0}, {.6f, 1}}},
        {{{0, 1}, {0, 0}}, {{.6f, 1}, {.6f, 0}}, {{0, 0}, {.6f, .4f}}, {{.6f, 0}, {0, .4f}}},
        {{{0, 0}, {0, 1}}, {{0, 0}, {.4f, .3f}}},
        {{{.3f, .2f}, {.6f, .5f}, {.3f, .8f}, {0, .5f}, {.3f, .2f}}},
        {{{0, 0}, {0, 1}, {.6f, 0}, {.6f, 1}, {0, 0}}},
        {{{0, 0}, {0, 1}}, {{0, 0}, {.4f, .2f}, {0, .4f}}},
    };
    return all;
}

// Draws rune `index` of height `size` centred on `centre`, its top turned towards `angle`
// (radians, 0 = up, clockwise).
void draw_rune(Canvas& c, size_t index, Point centre, float size, float angle, float width,
               Rgba colour) {
    const float s = std::sin(angle), k = std::cos(angle);
    for (const auto& line : runes()[index % runes().size()]) {
        std::vector<Point> placed;
        for (Point p : line) {
            const float lx = (p.x - .3f) * size, ly = (p.y - .5f) * size;
            placed.push_back({centre.x + lx * k - ly * s, centre.y + lx * s + ly * k});
        }
        polyline(c, placed, width, colour);
    }
}

// A circle of runes between two rings, each rune standing with its top outwards.
void rune_ring(Canvas& c, Point centre, float radius, float rune_size, int count, size_t first,
               Rgba colour) {
    ring(c, centre, radius - rune_size * 0.75f, 1.2f, colour);
    ring(c, centre, radius + rune_size * 0.75f, 1.2f, colour);
    for (int i = 0; i < count; ++i) {
        const float a = 2 * pi * float(i) / float(count);
        draw_rune(c, first + size_t(i) * 5, on_circle(centre, radius, a), rune_size, a, 1.3f,
                  colour);
    }
}

// ---- the pictures ----

Canvas background() {
    Canvas c(800, 688, rgb(0, 0, 0));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float t = float(y) / float(c.height - 1);
            const float vx = (float(x) - 320) / 520, vy = (float(y) - 360) / 430;
            const float light = 1.0f - 0.35f * std::min(1.0f, vx * vx + vy * vy);
            Rgba base = mix(rgb(19, 17, 32), rgb(12, 11, 21), t);
            if (x >= 640) base = mix(rgb(17, 15, 27), rgb(11, 10, 18), t);
            c.at(x, y) = rgb(base.r * light, base.g * light, base.b * light);
        }
    // Ornament colours stay dark enough that even where strokes cross, palette blue (84 84 252)
    // keeps a contrast of 3 to 1.
    const Rgba line = rgb(35, 31, 54, 0.6f), faint = rgb(35, 31, 54, 0.4f);
    const Point centre{320, 384};  // the middle of the skill block
    rune_ring(c, centre, 212, 18, 28, 0, line);
    ring(c, centre, 150, 1.0f, faint);
    ring(c, centre, 36, 1.0f, faint);
    for (int i = 0; i < 8; ++i) {
        const float a = pi * float(i) / 4;
        stroke(c, on_circle(centre, 36, a), on_circle(centre, 146, a), 1.0f, faint);
    }
    // Frame of the whole sheet and the rule that sets off the right-hand panel.
    const Rgba frame = rgb(36, 31, 54, 0.7f);
    polyline(c, {{3.5f, 3.5f}, {796.5f, 3.5f}, {796.5f, 684.5f}, {3.5f, 684.5f}, {3.5f, 3.5f}}, 1,
             frame);
    stroke(c, {636.5f, 12}, {636.5f, 676}, 1, frame);
    for (float y : {12.0f, 344.0f, 676.0f})
        fill_convex(c, {{636.5f, y - 5}, {640.5f, y}, {636.5f, y + 5}, {632.5f, y}}, frame);
    return c;
}

Canvas arrow() {
    Canvas c(32, 16, rgb(0, 0, 0, 0));
    const std::vector<Point> outer = {{16, 1}, {30, 15}, {2, 15}};
    const std::vector<Point> inner = {{16, 3.6f}, {26.6f, 13.8f}, {5.4f, 13.8f}};
    fill_convex(c, outer, rgb(60, 40, 8));
    fill_convex(c, inner, rgb(252, 220, 90));
    fill_convex(c, {{16, 3.6f}, {26.6f, 13.8f}, {16, 13.8f}}, rgb(214, 168, 50, 0.8f));
    return c;
}

Canvas button(const std::string& word, Rgba top, Rgba bottom, Rgba ink) {
    Canvas c(111, 51, rgb(0, 0, 0));
    for (int y = 1; y < 50; ++y)
        for (int x = 1; x < 110; ++x) c.at(x, y) = mix(top, bottom, float(y - 1) / 48);
    const Rgba light = rgb(255, 255, 255, 0.35f), dark = rgb(0, 0, 0, 0.45f);
    polyline(c, {{1.5f, 48.5f}, {1.5f, 1.5f}, {108.5f, 1.5f}}, 1, light);
    polyline(c, {{2.5f, 49.5f}, {109.5f, 49.5f}, {109.5f, 2.5f}}, 1, dark);
    polyline(c, {{5.5f, 5.5f}, {104.5f, 5.5f}, {104.5f, 44.5f}, {5.5f, 44.5f}, {5.5f, 5.5f}}, 1,
             rgb(ink.r, ink.g, ink.b, 0.35f));
    caption(c, "BATCH", 55, 10, 1, rgb(230, 226, 210));
    caption(c, word, 55, 22, 2, ink);
    return c;
}

Canvas icon() {
    Canvas c(256, 256, rgb(0, 0, 0, 0));
    const Point centre{128, 128};
    paint(
        c, 4, 4, 252, 252,
        [](float x, float y) { return rounded_box_distance(8, 8, 248, 248, 44, x, y); },
        rgb(10, 8, 20));
    for (int r = 100; r > 0; r -= 2)  // a soft glow towards the middle
        disc(c, centre, float(r), rgb(60, 44, 110, 0.035f));
    const Rgba gold = rgb(236, 190, 80), deep = rgb(150, 104, 30);
    ring(c, centre, 104, 6, gold);
    ring(c, centre, 86, 2, deep);
    ring(c, centre, 118, 2, deep);
    for (int i = 0; i < 12; ++i) {
        const float a = pi * float(i) / 6;
        draw_rune(c, size_t(i) * 3, on_circle(centre, 95, a), 10, a, 1.6f, gold);
    }
    polyline(c, {{80, 74}, {128, 186}, {176, 74}}, 18, deep);
    polyline(c, {{80, 70}, {128, 182}, {176, 70}}, 13, gold);
    fill_convex(c, {{128, 82}, {141, 100}, {128, 118}, {115, 100}}, deep);
    fill_convex(c, {{128, 78}, {140, 96}, {128, 114}, {116, 96}}, gold);
    return c;
}

bool save(const Canvas& c, const std::string& path) {
    std::vector<unsigned char> bytes;
    for (const Rgba& p : c.pixels)
        for (float v : {p.r, p.g, p.b, p.a * 255})
            bytes.push_back(static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 255.0f))));
    const unsigned error = lodepng::encode(path, bytes, unsigned(c.width), unsigned(c.height));
    if (error)
        std::fprintf(stderr, "make_pictures: %s: %s\n", path.c_str(), lodepng_error_text(error));
    return error == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_pictures <images folder> [<icon file>]\n");
        return 2;
    }
    const std::string images = argv[1];
    const std::string icon_path = argc == 3 ? argv[2] : images + "/../console/icon.png";
    bool ok = save(background(), images + "/newruneback.png");
    ok = save(arrow(), images + "/arrows.png") && ok;
    ok = save(button("LOAD", rgb(34, 78, 96), rgb(14, 38, 52), rgb(150, 236, 250)),
              images + "/batload.png") &&
         ok;
    ok = save(button("SAVE", rgb(104, 58, 30), rgb(54, 26, 14), rgb(252, 214, 120)),
              images + "/batsave.png") &&
         ok;
    ok = save(icon(), icon_path) && ok;
    return ok ? 0 : 1;
}

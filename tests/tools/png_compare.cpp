// Compares two pictures pixel for pixel on their colours (alpha aside: a window shows none).
// Exit status 0 when equal, 1 when they differ (the first differing pixel is named), 2 when a
// picture cannot be read.
//
// With --top-left, only the area both pictures cover from their top-left corner is compared,
// whatever their sizes: a window that was resized for the next screen before that screen was
// drawn still shows, in that area, what it showed before.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include <lodepng.h>

namespace {

struct Picture {
    std::vector<unsigned char> rgba;
    unsigned width = 0, height = 0;
};

bool read(const char* path, Picture& picture) {
    const unsigned error = lodepng::decode(picture.rgba, picture.width, picture.height, path);
    if (error) std::fprintf(stderr, "png_compare: %s: %s\n", path, lodepng_error_text(error));
    return error == 0;
}

unsigned colour_at(const Picture& picture, size_t pixel) {
    const unsigned char* p = &picture.rgba[pixel * 4];
    return unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2];
}

}  // namespace

int main(int argc, char** argv) {
    const bool top_left = argc == 4 && std::string_view(argv[1]) == "--top-left";
    if (argc != 3 && !top_left) {
        std::fprintf(stderr, "usage: png_compare [--top-left] <expected.png> <actual.png>\n");
        return 2;
    }
    Picture expected, actual;
    if (!read(argv[argc - 2], expected) || !read(argv[argc - 1], actual)) return 2;
    if (!top_left && (expected.width != actual.width || expected.height != actual.height)) {
        std::printf("size differs: expected %ux%u, actual %ux%u\n", expected.width,
                    expected.height, actual.width, actual.height);
        return 1;
    }
    const unsigned width = std::min(expected.width, actual.width);
    const unsigned height = std::min(expected.height, actual.height);
    size_t differing = 0, first_x = 0, first_y = 0;
    unsigned first_expected = 0, first_actual = 0;
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const unsigned want = colour_at(expected, y * expected.width + x);
            const unsigned got = colour_at(actual, y * actual.width + x);
            if (want == got || differing++ != 0) continue;
            first_x = x;
            first_y = y;
            first_expected = want;
            first_actual = got;
        }
    }
    if (differing == 0) return 0;
    std::printf("%zu pixels differ; first at (%zu, %zu): expected #%06X, actual #%06X\n",
                differing, first_x, first_y, first_expected, first_actual);
    return 1;
}

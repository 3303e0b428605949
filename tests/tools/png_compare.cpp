// Compares two pictures pixel for pixel on their colours (alpha aside: a window shows none).
// Exit status 0 when equal, 1 when they differ (the first differing pixel is named), 2 when a
// picture cannot be read.
#include <cstdio>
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_compare <expected.png> <actual.png>\n");
        return 2;
    }
    Picture expected, actual;
    if (!read(argv[1], expected) || !read(argv[2], actual)) return 2;
    if (expected.width != actual.width || expected.height != actual.height) {
        std::printf("size differs: expected %ux%u, actual %ux%u\n", expected.width,
                    expected.height, actual.width, actual.height);
        return 1;
    }
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < size_t{expected.width} * expected.height; ++i) {
        if (colour_at(expected, i) != colour_at(actual, i) && differing++ == 0) first = i;
    }
    if (differing == 0) return 0;
    std::printf("%zu pixels differ; first at (%zu, %zu): expected #%06X, actual #%06X\n",
                differing, first % expected.width, first / expected.width,
                colour_at(expected, first), colour_at(actual, first));
    return 1;
}

/*
 * Builds small test images by writing PNG files and loading them through rt_load_image, and gives
 * reference values for probing drawn pixels. make_picture writes each picture to a temporary file
 * with its own name, loads it, then removes the file.
 */
#include "support/pixel_fixtures.h"

#include <gtest/gtest.h>
#include <lodepng.h>
#include <unistd.h>

#include <cstdio>

void write_png(const std::string& path, int32_t width, int32_t height,
               const std::vector<uint32_t>& pixels) {
    std::vector<unsigned char> rgba;
    // Each 0xAARRGGBB pixel becomes the bytes R, G, B, A, the order that lodepng's RGBA encoding
    // takes.
    for (uint32_t p : pixels) {
        rgba.insert(rgba.end(),
                    {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                     static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
    }
    ASSERT_EQ(
        lodepng::encode(path, rgba, static_cast<unsigned>(width), static_cast<unsigned>(height)),
        0u);
}

ImageHandle make_picture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    static int count = 0;
    // The process id and a running count keep the names apart across parallel test processes and
    // across calls.
    const std::string path = testing::TempDir() + "vellicor_picture_" + std::to_string(getpid()) +
                             "_" + std::to_string(++count) + ".png";
    write_png(path, width, height, pixels);
    const ImageHandle image = rt_load_image(path);
    std::remove(path.c_str());
    EXPECT_GT(image, 0) << path;
    return image;
}

uint32_t numbered_pixel(int32_t x, int32_t y) {
    // x goes to bit 12 and above and y + 1 to the low bits, so (2, 3) gives 0xFF002004; the + 1
    // keeps (0, 0) from being 0xFF000000.
    return 0xFF000000u | static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y + 1);
}

ImageHandle make_numbered_picture(int32_t width, int32_t height) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) pixels.push_back(numbered_pixel(x, y));
    }
    return make_picture(width, height, pixels);
}

uint32_t reference_blend(uint32_t source, uint32_t destination) {
    const uint32_t a = source >> 24;
    // Source alpha 128 over opaque gives 128 + (255 * 127 + 127) / 255 = 128 + 127 = 255; adding
    // 127 rounds the division.
    uint32_t out = (a + ((destination >> 24) * (255 - a) + 127) / 255) << 24;
    for (int shift : {16, 8, 0}) {
        const uint32_t s = (source >> shift) & 255, d = (destination >> shift) & 255;
        // With s = 255, d = 0 and a = 128: (32640 + 127) / 255 = 128.
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

uint32_t pixel_at(ImageHandle image, int32_t x, int32_t y) {
    const int32_t width = rt_image_width(image), height = rt_image_height(image);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << x << "," << y;
    return rt_point(image, x, y);
}

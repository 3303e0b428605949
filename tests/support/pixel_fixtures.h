// Tiny pictures for pixel-probe tests of the runtime's drawing operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/rt.h"

// Writes the pixels (0xAARRGGBB, row by row) as an RGBA PNG file at `path`.
void write_png(const std::string& path, int32_t width, int32_t height,
               const std::vector<uint32_t>& pixels);
// A picture with exactly these pixels, alpha included, loaded through rt_load_image.
ImageHandle make_picture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
// An opaque picture whose every pixel differs (up to 4094 x 4094): 0xFF000000 | x << 12 | y + 1,
// never the opaque black of a new image's background.
ImageHandle make_numbered_picture(int32_t width, int32_t height);
uint32_t numbered_pixel(int32_t x, int32_t y);
// Source-over written out channel by channel, as the runtime documents it.
uint32_t reference_blend(uint32_t source, uint32_t destination);
// The pixel of an image that must exist (fails the test when it does not).
uint32_t pixel_at(ImageHandle image, int32_t x, int32_t y);

/*
 * Compares presented frames with PNG goldens under tests/golden, or writes the goldens instead
 * when VELLICOR_UPDATE_GOLDEN is "1". Frames hold 0xAARRGGBB values. write_frame_png unpacks each
 * value into R, G, B, A bytes for lodepng, and read_frame_png packs them back the same way, so a
 * written frame reads back unchanged. On a mismatch, matches_golden reports the size difference or
 * the first differing pixel, and saves the frame beside the executable as <name>_err.png.
 */
#include "support/golden.h"

#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/paths.h"

namespace {

std::string hex_colour(uint32_t colour) {
    char text[16];
    // %08X keeps leading zeros, so 0x00FF0000 prints as all eight digits and the two colours line
    // up.
    std::snprintf(text, sizeof text, "0x%08X", colour);
    return text;
}

// Beside the test executable, whatever the working folder of the session was.
std::string error_image_path(const std::string& name) {
    std::error_code error;
    // If /proc/self/exe cannot be read, the error is set and the current folder is used instead.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::current_path() : executable.parent_path();
    return (folder / (name + "_err.png")).string();
}

std::string first_difference(const Frame& frame, const Frame& golden) {
    // Sizes are checked first so that the pixel loop can index golden.pixels with frame's indices.
    if (frame.width != golden.width || frame.height != golden.height) {
        return "size " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
               ", golden " + std::to_string(golden.width) + " x " + std::to_string(golden.height);
    }
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        if (frame.pixels[i] == golden.pixels[i]) continue;
        // Pixels run row by row, so in a 320-wide frame index 645 is x 5, y 2.
        const size_t x = i % static_cast<size_t>(frame.width);
        const size_t y = i / static_cast<size_t>(frame.width);
        return "first differing pixel (" + std::to_string(x) + ", " + std::to_string(y) +
               "): " + hex_colour(frame.pixels[i]) + ", golden " + hex_colour(golden.pixels[i]);
    }
    return {};
}

}  // namespace

bool write_frame_png(const Frame& frame, const std::string& path) {
    std::vector<unsigned char> rgba;
    rgba.reserve(frame.pixels.size() * 4);
    for (uint32_t pixel : frame.pixels) {
        // The shifts 16, 8, 0 and 24 give red, green, blue, then alpha: 0x80112233 becomes the
        // bytes 0x11, 0x22, 0x33, 0x80.
        rgba.push_back(static_cast<unsigned char>(pixel >> 16));
        rgba.push_back(static_cast<unsigned char>(pixel >> 8));
        rgba.push_back(static_cast<unsigned char>(pixel));
        rgba.push_back(static_cast<unsigned char>(pixel >> 24));
    }
    return lodepng::encode(path, rgba, static_cast<unsigned>(frame.width),
                           static_cast<unsigned>(frame.height)) == 0;
}

bool read_frame_png(const std::string& path, Frame& frame) {
    std::vector<unsigned char> rgba;
    unsigned width = 0, height = 0;
    // A nonzero lodepng result returns before frame is touched.
    if (lodepng::decode(rgba, width, height, path) != 0) return false;
    frame.width = static_cast<int32_t>(width);
    frame.height = static_cast<int32_t>(height);
    frame.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const unsigned char* p = &rgba[i * 4];
        frame.pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                          static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    return true;
}

::testing::AssertionResult matches_golden(const Frame& frame, const std::string& name) {
    const std::string golden_path = source_path("tests/golden/" + name + ".png");
    const char* update = std::getenv("VELLICOR_UPDATE_GOLDEN");
    // Only the exact value "1" switches to writing; any other value compares as normal.
    if (update && std::string(update) == "1") {
        if (!write_frame_png(frame, golden_path))
            return ::testing::AssertionFailure() << "cannot write golden " << golden_path;
        return ::testing::AssertionSuccess() << "golden " << golden_path << " written";
    }
    Frame golden;
    if (!read_frame_png(golden_path, golden)) {
        return ::testing::AssertionFailure()
               << "golden " << golden_path
               << " is missing or unreadable (VELLICOR_UPDATE_GOLDEN=1 writes it)";
    }
    const std::string difference = first_difference(frame, golden);
    // The error image is written only on a mismatch, so a passing comparison leaves no file
    // behind.
    if (difference.empty()) return ::testing::AssertionSuccess();
    const std::string error_path = error_image_path(name);
    const bool written = write_frame_png(frame, error_path);
    return ::testing::AssertionFailure()
           << "frame differs from golden " << golden_path << ": " << difference << "; "
           << (written ? "frame written to " + error_path : "could not write " + error_path);
}

// The golden-image comparison the session tests rely on: exact, loud on a mismatch, failing on a
// missing golden.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/golden.h"

namespace {

// Comparing must never rewrite a golden, whatever the environment of the run says.
class GoldenSupport : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("VELLICOR_UPDATE_GOLDEN")) saved_ = value;
        unsetenv("VELLICOR_UPDATE_GOLDEN");
    }
    void TearDown() override {
        if (!saved_.empty()) setenv("VELLICOR_UPDATE_GOLDEN", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

std::filesystem::path beside_executable(const std::string& file) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / file;
}

}  // namespace

// A PNG written from a frame reads back with every 32-bit value, alpha included.
TEST_F(GoldenSupport, PngRoundTripKeepsEveryValue) {
    Frame frame{3, 2, {0x00000000u, 0xFF000000u, 0x80FF7F01u, 0xFFFFFFFFu, 0x01020304u, 0x7F102030u}};
    const std::string path = beside_executable("golden_round_trip.png").string();
    ASSERT_TRUE(write_frame_png(frame, path));
    Frame read;
    ASSERT_TRUE(read_frame_png(path, read));
    std::filesystem::remove(path);
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.pixels, frame.pixels);
}

// The same pixels match; one changed pixel is named with both colours and the frame is written
// beside the test for a look; a missing golden fails.
TEST_F(GoldenSupport, MismatchNamesTheFirstDifferingPixelAndMissingFails) {
    Frame golden;
    ASSERT_TRUE(read_frame_png(std::string(VELLICOR_SOURCE_DIR) + "/tests/golden/line_over_picture.png",
                               golden));
    EXPECT_TRUE(matches_golden(golden, "line_over_picture"));

    Frame changed = golden;
    const size_t index = 80 * static_cast<size_t>(changed.width) + 37;
    changed.pixels[index] = 0xFF123456u;
    const auto error_image = beside_executable("line_over_picture_err.png");
    std::filesystem::remove(error_image);
    const ::testing::AssertionResult result = matches_golden(changed, "line_over_picture");
    EXPECT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("(37, 80)"), std::string::npos) << message;
    EXPECT_NE(message.find("0xFF123456"), std::string::npos) << message;
    char golden_colour[16];
    std::snprintf(golden_colour, sizeof golden_colour, "0x%08X", golden.pixels[index]);
    EXPECT_NE(message.find(golden_colour), std::string::npos) << message;
    Frame written;
    ASSERT_TRUE(read_frame_png(error_image.string(), written));
    EXPECT_EQ(written.pixels, changed.pixels);
    std::filesystem::remove(error_image);

    const ::testing::AssertionResult missing = matches_golden(golden, "no_such_golden");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("missing"), std::string::npos);
}

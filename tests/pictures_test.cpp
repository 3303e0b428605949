// The committed pictures and the icon: they decode, have the sizes the screens are laid out for,
// and the background stays dark enough for every text colour that is printed over it.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/host.h"
#include "support/paths.h"

namespace {

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned alpha(unsigned x, unsigned y) const { return rgba[(y * width + x) * 4 + 3]; }
    const unsigned char* pixel(size_t i) const { return &rgba[i * 4]; }
    size_t count() const { return size_t(width) * height; }
};

Picture decode(const std::string& relative) {
    Picture p;
    const unsigned error = lodepng::decode(p.rgba, p.width, p.height, source_path(relative));
    EXPECT_EQ(error, 0u) << relative << ": " << lodepng_error_text(error);
    return p;
}

bool opaque(const Picture& p) {
    for (size_t i = 0; i < p.count(); ++i)
        if (p.pixel(i)[3] != 255) return false;
    return true;
}

// Relative luminance of an sRGB colour, as used for contrast ratios.
double luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

}  // namespace

TEST(Pictures, DecodeAtTheSizesTheScreensUse) {
    const struct {
        const char* path;
        unsigned width, height;
        bool opaque;
    } cases[] = {
        {"images/newruneback.png", 800, 688, true},  // the whole sheet screen
        {"images/batload.png", 111, 51, true},       // filling the batch click zones
        {"images/batsave.png", 111, 51, true},
        {"console/icon.png", 256, 256, false},
    };
    for (const auto& c : cases) {
        const Picture p = decode(c.path);
        EXPECT_EQ(p.width, c.width) << c.path;
        EXPECT_EQ(p.height, c.height) << c.path;
        if (c.opaque) {
            EXPECT_TRUE(opaque(p)) << c.path;
        }
    }
}

// Drawn turned by 180 degrees about its centre, the arrow needs even sides to land on whole
// pixels; only the arrow itself may cover the list row behind it.
TEST(Pictures, ArrowPointsUpWithEvenSidesAndTransparentSurround) {
    const Picture p = decode("images/arrows.png");
    ASSERT_GT(p.width, 0u);
    ASSERT_GT(p.height, 0u);
    EXPECT_EQ(p.width % 2, 0u);
    EXPECT_EQ(p.height % 2, 0u);
    const unsigned right = p.width - 1, bottom = p.height - 1;
    for (auto [x, y] : {std::pair{0u, 0u}, {right, 0u}, {0u, bottom}, {right, bottom}})
        EXPECT_EQ(p.alpha(x, y), 0u) << "corner " << x << "," << y;
    std::vector<unsigned> widths;  // solid pixels of each row holding any
    for (unsigned y = 0; y < p.height; ++y) {
        unsigned solid = 0;
        for (unsigned x = 0; x < p.width; ++x) {
            solid += p.alpha(x, y) >= 128;
            EXPECT_NEAR(p.alpha(x, y), p.alpha(right - x, y), 2) << x << "," << y;
        }
        if (solid) widths.push_back(solid);
    }
    ASSERT_GE(widths.size(), 4u);
    EXPECT_LT(widths.front(), widths.back());
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
}

// The darkest text colours (palette blue 84 84 252 and the prompt purple 183 50 183) decide
// how light the background may get anywhere.
TEST(Pictures, EveryTextColourReadsOverTheWholeBackground) {
    const Picture p = decode("images/newruneback.png");
    double brightest = 0;
    for (size_t i = 0; i < p.count(); ++i) {
        const unsigned char* c = p.pixel(i);
        brightest = std::max(brightest, luminance(c[0], c[1], c[2]));
    }
    const struct {
        const char* name;
        int r, g, b;
    } colours[] = {
        {"palette 7", 168, 168, 168},  {"palette 9", 84, 84, 252},
        {"palette 10", 84, 252, 84},   {"palette 12", 252, 84, 84},
        {"palette 14", 252, 252, 84},  {"palette 15", 252, 252, 252},
        {"prompt dark", 183, 50, 183}, {"prompt light", 183, 100, 183},
    };
    for (const auto& c : colours) {
        const double contrast = (luminance(c.r, c.g, c.b) + 0.05) / (brightest + 0.05);
        EXPECT_GE(contrast, 3.0) << c.name;
    }
}

TEST(Pictures, TheLinkedIconIsTheCommittedIcon) {
    std::ifstream in(source_path("console/icon.png"), std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
    unsigned long size = 0;
    const unsigned char* bytes = rt_icon_png(size);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(size, file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes));
}

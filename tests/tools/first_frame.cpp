// Watches a program's window from the moment it appears and tells whether the first frame it
// shows is already the expected picture, for the real-window tests. The window opens black on a
// black root; the first read in which the middle of the window is not black is the first frame,
// and the area read with it (the middle and the top of the right-hand panel) must match the
// picture exactly.
//
// usage: first_frame <window title> <expected.png>; 0 when it matches, 1 when not, 2 on trouble.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

// Before X11, whose macros (None, Bool) would break the test framework's headers.
#include "support/golden.h"
#include "window_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr ProbeArea AREA{396, 244, 404, 104};
constexpr int MIDDLE_ROW = 340 - 244, MIDDLE_COLUMN = 0, MIDDLE_SIDE = 8;

bool middle_is_lit(const std::vector<uint32_t>& pixels) {
    for (int y = MIDDLE_ROW; y < MIDDLE_ROW + MIDDLE_SIDE; ++y) {
        for (int x = MIDDLE_COLUMN; x < MIDDLE_COLUMN + MIDDLE_SIDE; ++x) {
            if (pixels[static_cast<size_t>(y) * AREA.width + x] != 0) return true;
        }
    }
    return false;
}

// 0 when the first frame matches, 1 when not, 2 when none showed in time.
int watch(Display* display, const char* title, const Frame& expected) {
    const std::vector<uint32_t> want = frame_area(expected, AREA);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    Window window = 0;
    while (Clock::now() < deadline) {
        if (!window) window = find_titled_window(display, title);
        const std::vector<uint32_t> seen =
            window ? read_area(display, window, AREA) : std::vector<uint32_t>{};
        if (!seen.empty() && middle_is_lit(seen)) {
            const auto differs = std::mismatch(seen.begin(), seen.end(), want.begin()).first;
            if (differs == seen.end()) return 0;
            const int at = static_cast<int>(differs - seen.begin());
            std::printf("the first frame differs at (%d, %d): %06x, expected %06x\n",
                        AREA.x + at % AREA.width, AREA.y + at / AREA.width, seen[at], want[at]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("no frame showed in time\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: first_frame <window title> <expected.png>\n");
        return 2;
    }
    Frame expected;
    if (!read_frame_png(argv[2], expected)) {
        std::fprintf(stderr, "first_frame: cannot read %s\n", argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 2;
    }
    const int result = watch(display, argv[1], expected);
    XCloseDisplay(display);
    return result;
}

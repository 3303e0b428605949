// Tells which of the pictures given a window shows now, for the real-window tests that wait for
// one of several screens: one read of the window, held against each picture in turn, exactly
// (size and every pixel's colour). Prints the first that matches, by its file name without the
// folder and ".png"; nothing when none does.
//
// usage: window_matches <window id> <picture.png>...
// Exit status 0 when one matched, 1 when none did (or the window could not be read), 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Before X11, whose macros (None, Bool) would break the test framework's headers.
#include "support/golden.h"
#include "window_pixels.h"

namespace {

// The window may change size between the query of its size and the read: the read then fails
// (BadMatch) and counts as no match. The default handler would end the tool instead.
int ignore_error(Display*, XErrorEvent*) { return 0; }

std::string picture_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string extension = ".png";
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
        name.resize(name.size() - extension.size());
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_matches <window id> <picture.png>...\n");
        return 2;
    }
    char* end = nullptr;
    const Window window = std::strtoul(argv[1], &end, 0);
    if (!end || *end != '\0' || window == 0) {
        std::fprintf(stderr, "window_matches: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_matches: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_error);
    XWindowAttributes attributes{};
    std::vector<uint32_t> seen;
    if (XGetWindowAttributes(display, window, &attributes)) {
        seen = read_area(display, window, {0, 0, attributes.width, attributes.height});
    }
    XCloseDisplay(display);
    if (seen.empty()) return 1;

    for (int i = 2; i < argc; ++i) {
        Frame picture;
        if (!read_frame_png(argv[i], picture)) {
            std::fprintf(stderr, "window_matches: cannot read %s\n", argv[i]);
            return 2;
        }
        if (picture.width != attributes.width || picture.height != attributes.height) continue;
        if (frame_area(picture, {0, 0, picture.width, picture.height}) == seen) {
            std::printf("%s\n", picture_name(argv[i]).c_str());
            return 0;
        }
    }
    return 1;
}

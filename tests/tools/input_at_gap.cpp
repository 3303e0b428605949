// Sends a key that opens a screen, then, a given number of milliseconds later, the input meant
// for that screen (a key, or a left click at a window pixel), and grabs the window's pixels right
// behind it, all on one X connection. The server handles one client's requests in order, so the
// grab shows what the display showed when the input was made, or something later: a grab that
// still shows the screen before the opening key proves the input was made before the new screen
// could be seen.
//
// The pointer is put on the click's pixel before the opening key, so that the click itself is
// only the button, as when a player waits with the pointer over the row they mean to pick.
//
// usage: input_at_gap <window id> <opening key> <gap ms> (--key KEY | --click X,Y) <grab.png>
// Keys are X keysym names (s, y, Return). Prints "gap <microseconds>" (the gap kept, from the
// moment the server had handled the opening key to the input's sending). Exit status 0 when
// the grab was written, 2 on trouble.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <lodepng.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Input {
    bool click = false;
    KeyCode key = 0;
    int x = 0, y = 0;  // the click's window pixel
};

int usage() {
    std::fprintf(stderr, "usage: input_at_gap <window id> <opening key> <gap ms> "
                         "(--key KEY | --click X,Y) <grab.png>\n");
    return 2;
}

KeyCode key_code(Display* display, const char* name) {
    const KeySym symbol = XStringToKeysym(name);
    return symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
}

bool read_input(Display* display, const std::string& kind, const char* value, Input& input) {
    if (kind == "--key") {
        input.key = key_code(display, value);
        return input.key != 0;
    }
    if (kind != "--click") return false;
    char* end = nullptr;
    input.x = static_cast<int>(std::strtol(value, &end, 10));
    if (!end || *end != ',') return false;
    const char* y_text = end + 1;
    input.y = static_cast<int>(std::strtol(y_text, &end, 10));
    input.click = true;
    return end != y_text && *end == '\0';
}

// The window may change size between the query of its size and the read (the program resizes
// it for a screen of another size): the read then fails with BadMatch and is made again. The
// default handler would end the tool instead.
bool read_failed = false;
int note_error(Display*, XErrorEvent*) {
    read_failed = true;
    return 0;
}

// The window's pixels as RGB, row by row; empty when they cannot be read.
std::vector<unsigned char> grab(Display* display, Window window, unsigned& width,
                                unsigned& height) {
    XSetErrorHandler(note_error);
    for (int attempt = 0; attempt < 100; ++attempt) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) return {};
        if (attributes.map_state != IsViewable) return {};
        read_failed = false;
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        XSync(display, False);
        if (!image || read_failed) {
            if (image) XDestroyImage(image);
            continue;
        }
        width = static_cast<unsigned>(attributes.width);
        height = static_cast<unsigned>(attributes.height);
        std::vector<unsigned char> rgb;
        rgb.reserve(size_t{width} * height * 3);
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                const unsigned long pixel =
                    XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
                rgb.push_back(static_cast<unsigned char>(pixel >> 16 & 0xFF));
                rgb.push_back(static_cast<unsigned char>(pixel >> 8 & 0xFF));
                rgb.push_back(static_cast<unsigned char>(pixel & 0xFF));
            }
        }
        XDestroyImage(image);
        return rgb;
    }
    return {};
}

void sleep_until(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return;
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec wait{static_cast<time_t>(nanoseconds / 1000000000),
                  static_cast<long>(nanoseconds % 1000000000)};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void press_and_release(Display* display, KeyCode key) {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) return usage();
    char* end = nullptr;
    const Window window = std::strtoul(argv[1], &end, 0);
    if (!end || *end != '\0' || window == 0) return usage();
    const long gap_ms = std::strtol(argv[3], &end, 10);
    if (!end || *end != '\0' || gap_ms < 0) return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "input_at_gap: cannot open the display\n");
        return 2;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "input_at_gap: the display has no XTEST extension\n");
        return 2;
    }
    const KeyCode opening = key_code(display, argv[2]);
    Input input;
    if (opening == 0 || !read_input(display, argv[4], argv[5], input)) return usage();

    if (input.click) {
        int root_x = 0, root_y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), input.x, input.y,
                              &root_x, &root_y, &child);
        input.x = root_x;
        input.y = root_y;
        XTestFakeMotionEvent(display, -1, input.x, input.y, CurrentTime);
        XSync(display, False);
    }

    press_and_release(display, opening);
    XSync(display, False);
    const auto opened = Clock::now();
    sleep_until(opened + std::chrono::milliseconds(gap_ms));
    const auto sent = Clock::now();
    if (input.click) {
        XTestFakeMotionEvent(display, -1, input.x, input.y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
        press_and_release(display, input.key);
    }
    // No flush in between: the grab's requests follow the input's in the same stream.
    unsigned width = 0, height = 0;
    const std::vector<unsigned char> pixels = grab(display, window, width, height);
    XCloseDisplay(display);
    const auto kept = std::chrono::duration_cast<std::chrono::microseconds>(sent - opened);
    std::printf("gap %lld\n", static_cast<long long>(kept.count()));
    if (pixels.empty()) {
        std::fprintf(stderr, "input_at_gap: the window's pixels cannot be read\n");
        return 2;
    }
    const unsigned error = lodepng::encode(argv[6], pixels, width, height, LCT_RGB);
    if (error) {
        std::fprintf(stderr, "input_at_gap: %s: %s\n", argv[6], lodepng_error_text(error));
        return 2;
    }
    return 0;
}

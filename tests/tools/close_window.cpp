// Asks a window to close the way a window manager's close button does.
#include <cstdio>
#include <cstdlib>

#include "close_request.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window <window id>\n");
        return 2;
    }
    char* end = nullptr;
    // Base 0 accepts hexadecimal ids such as 0x2a00007, as well as decimal or octal.
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    // Trailing characters, an empty argument and id 0 are all refused.
    if (!end || *end != '\0' || id == 0) {
        std::fprintf(stderr, "close_window: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: cannot open the X display\n");
        return 2;
    }
    const Status sent = send_close_request(display, id);
    XCloseDisplay(display);
    // Exit 1 only when XSendEvent reports failure; 2 stays reserved for usage and display errors.
    return sent ? 0 : 1;
}

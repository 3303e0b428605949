// Reading a program's window from outside, for the real-window tests and the window benchmark:
// finding it by title and reading its pixels.
#pragma once

// Before X11, whose macros (None, Bool) would break it.
#include "console/host.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

inline std::string window_title(Display* display, Window window) {
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, net_name, 0, 256, False, utf8, &type, &format,
                           &count, &after, &data) == Success && data && type == utf8) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    char* name = nullptr;
    if (title.empty() && XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// The window titled `title` below `parent`, looking a level further down for a window
// manager's frames; 0 when there is none.
inline Window find_window(Display* display, const std::string& title, Window parent, int depth = 2) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (window_title(display, children[i]) == title) found = children[i];
        else if (depth > 1) found = find_window(display, title, children[i], depth - 1);
    }
    if (children) XFree(children);
    return found;
}

inline Window find_titled_window(Display* display, const std::string& title) {
    return find_window(display, title, DefaultRootWindow(display));
}

struct ProbeArea {
    int x, y, width, height;
};

// The window's pixels in the area as 0xRRGGBB, row by row; empty when it cannot be read (not
// mapped yet, or gone).
inline std::vector<uint32_t> read_area(Display* display, Window window, const ProbeArea& area) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable) {
        return {};
    }
    XImage* image =
        XGetImage(display, window, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels.push_back(static_cast<uint32_t>(p & 0xFFFFFFu));
        }
    }
    XDestroyImage(image);
    return pixels;
}

// The same area of a picture, as read_area gives a window's: 0xRRGGBB, row by row.
inline std::vector<uint32_t> frame_area(const Frame& frame, const ProbeArea& area) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            pixels.push_back(frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFFu);
        }
    }
    return pixels;
}

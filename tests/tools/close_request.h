// Asking a window to close the way a window manager's close button does: a WM_DELETE_WINDOW
// message. (Destroying or killing the window would test something else.)
#pragma once

#include <X11/Xlib.h>

// Nonzero when the message was sent; waits until the server has handled it.
inline Status send_close_request(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent;
}

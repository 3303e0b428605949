// The window host: FreeGLUT on the calling thread, the program on a thread of its own.
//
// What it does not do: it keeps no key ring, mouse queue, images, text or timing rules (the
// runtime owns them; the host only turns FreeGLUT events into rt_host_push_* calls and shows
// finished frames); it never scales, smooths or blends a frame (one frame pixel is one window
// pixel, shown opaque) and never shows a frame that is not complete; it lets nobody resize the
// window; it opens no window but the program's own (dialogs are drawn inside it); it reads no
// command line or configuration of its own, only the X display named by DISPLAY; it touches GL
// only when there is something new to show (a frame, a dialog, an expose) and wakes only for X
// events, the program's requests and held-back frames: never on a tick.
#include "console/glut_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <lodepng.h>

#include "console/code_page.h"
#include "console/held_keys.h"
#include "console/window_dialog.h"
#include "console/window_showing.h"
#include "console/host.h"
#include "console/rt.h"
#include "console/window_pictures.h"

// GLEW before any other GL header; X11 last, for its macros (None, Bool, Status...).
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
// For the wire-to-event hook; its min and max macros would shadow the standard ones.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

using Clock = std::chrono::steady_clock;
constexpr double IDLE_POLL_PERIOD = 1.0 / 60.0;
constexpr double LONGEST_WAIT = 3600.0;  // a deadline further off is woken up and checked again
// A frame of the program's that it neither asked for nor rested on is shown after this long.
constexpr int HOLD_BACK_MILLISECONDS = 100;

// ---------------------------------------------------------------------------------------------
// What the program thread and the window thread share, all under one mutex. The window thread
// never calls into the runtime while it holds this mutex, so the runtime's own locks and this
// one are never taken in opposite orders.
// ---------------------------------------------------------------------------------------------

struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // Written whenever the window thread has something to do; it sleeps on this and on the X
    // connection only.
    int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    bool window_exists = false;
    bool window_gone = false;  // closed, or never opened: nothing waits for it any more

    // Window requests: stored, and applied by the window thread as soon as the window exists.
    std::string title;
    bool title_pending = false;
    bool icon_pending = false;
    bool position_pending = false;
    int32_t x = 0, y = 0;

    std::shared_ptr<const Frame> latest;  // the newest complete frame handed over
    uint64_t frame_serial = 0;            // moves on with every new picture
    int64_t latest_number = 0;            // the newest frame handed over, of that picture
    // The program's frames are held back until it asks for one (rt_display), rests (waits on
    // the clock or for input) or opens a dialog: a frame drawn on the way to its first rest
    // (the sheet without its roster list) is never seen.
    bool frames_released = false;
    Clock::time_point first_frame_time;

    WindowDialog dialog;
    // The picture the display shows: written by the window thread once a drawing is shown.
    uint64_t shown_frame_serial = 0;

    uint64_t input_serial = 0;  // moves on with every key or mouse state pushed
    bool stop = false;          // a stop was requested from the window

    bool ended = false;
};

Shared shared;

// Called with the mutex held, after a change the window thread must act on.
void wake_window_thread() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(shared.wake_fd, &one, sizeof one);
}

void release_frames() {
    std::lock_guard lock(shared.mutex);
    if (shared.frames_released) return;
    shared.frames_released = true;
    if (shared.latest) wake_window_thread();
}

// ---------------------------------------------------------------------------------------------
// The program thread's side
// ---------------------------------------------------------------------------------------------

class WindowHost final : public Host {
public:
    double now() override { return seconds_since_start(Clock::now()); }
    void wait_until(double deadline, WakeOn wake) override;
    void idle_poll() override;
    void wait_for_input() override;
    void present(const Frame& frame) override;
    DialogAnswer ask_error(const std::string& title, const std::string& text) override;
    void show_critical(const std::string& message) override;
    void window_request(const WindowRequest& request) override;
    void program_ended(int status) override;

private:
    double seconds_since_start(Clock::time_point t) const {
        return std::chrono::duration<double>(t - start_).count();
    }
    Clock::time_point time_point_at(double seconds) const {
        if (std::isnan(seconds)) seconds = 0;
        seconds = std::min(seconds, seconds_since_start(Clock::now()) + LONGEST_WAIT);
        return start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(std::max(seconds, 0.0)));
    }
    // Sleeps until the time, a stop, or (when asked) input that arrives after `seen`.
    void sleep_until(double deadline, bool wake_on_input, uint64_t seen);
    int show_dialog(DialogBox dialog);

    Clock::time_point start_ = Clock::now();
    double last_idle_poll_ = 0;
};

uint64_t input_serial_now() {
    std::lock_guard lock(shared.mutex);
    return shared.input_serial;
}

void WindowHost::sleep_until(double deadline, bool wake_on_input, uint64_t seen) {
    std::unique_lock lock(shared.mutex);
    shared.changed.wait_until(lock, time_point_at(deadline), [&] {
        return shared.stop || (wake_on_input && shared.input_serial != seen);
    });
}

void WindowHost::wait_until(double deadline, WakeOn wake) {
    release_frames();
    // The serial is read before the queues are looked at, so input pushed in between still
    // wakes the sleep below.
    const uint64_t seen = input_serial_now();
    if (wake == WakeOn::input && rt_host_input_pending()) return;
    sleep_until(deadline, wake == WakeOn::input, seen);
}

// An unpaced polling loop makes at most one pass per display refresh, unless input arrives.
void WindowHost::idle_poll() {
    const uint64_t seen = input_serial_now();
    const double next = last_idle_poll_ + IDLE_POLL_PERIOD;
    if (now() < next) sleep_until(next, true, seen);
    last_idle_poll_ = now();
}

// Nothing can change before input arrives (or a stop, or the Pause key, which counts as input).
void WindowHost::wait_for_input() {
    release_frames();
    const uint64_t seen = input_serial_now();
    // Input queued already (keys typed during a pause) would end the sleep at once, again and
    // again: then this is an ordinary poll.
    if (rt_host_input_pending()) {
        idle_poll();
        return;
    }
    // The pass that input wakes runs at once: the one-pass-per-refresh rule holds back a
    // spinning loop, not the answer to a key.
    sleep_until(now() + LONGEST_WAIT, true, seen);
}

// The window shows a frame opaque, whatever alpha its pixels hold: the texture keeps alpha,
// and on a visual with an alpha channel the desktop would show through.
std::shared_ptr<const Frame> opaque_copy(const Frame& frame) {
    auto copy = std::make_shared<Frame>(frame);
    for (uint32_t& pixel : copy->pixels) pixel |= 0xFF000000u;
    return copy;
}

// Called with the mutex held: takes the frame in, and tells whether the display shows its
// picture already (the same picture handed over again).
bool take_frame(const Frame& frame, std::shared_ptr<const Frame> copy) {
    const bool release = frame.requested && !shared.frames_released;
    if (copy == shared.latest && !release) {
        shared.latest_number = frame.number;
        return shared.shown_frame_serial == shared.frame_serial;
    }
    if (!shared.latest) shared.first_frame_time = Clock::now();
    shared.frames_released = shared.frames_released || frame.requested;
    shared.latest = std::move(copy);
    shared.latest_number = frame.number;
    ++shared.frame_serial;
    wake_window_thread();
    return false;
}

void WindowHost::present(const Frame& frame) {
    const bool complete = frame.width > 0 && frame.height > 0 &&
                          frame.pixels.size() == static_cast<size_t>(frame.width) * frame.height;
    if (!complete) return;
    std::shared_ptr<const Frame> copy;
    {
        std::lock_guard lock(shared.mutex);
        if (shared.window_gone) return;
        // Waiting loops present the same picture again and again: only a change is worth a copy.
        if (shared.latest && shared.latest->version == frame.version) copy = shared.latest;
    }
    if (!copy) copy = opaque_copy(frame);
    bool shown_already = false;
    {
        std::lock_guard lock(shared.mutex);
        shown_already = take_frame(frame, std::move(copy));
    }
    if (shown_already) rt_host_frame_shown(frame.number);
}

int WindowHost::show_dialog(DialogBox dialog) {
    const int if_closed = WindowDialog::cancel_button(dialog);
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [] { return shared.window_exists || shared.window_gone; });
    if (shared.window_gone || shared.stop) return if_closed;
    shared.dialog.open(std::move(dialog));
    shared.frames_released = true;
    wake_window_thread();
    shared.changed.wait(lock, [] { return shared.dialog.answer() >= 0 || shared.window_gone; });
    const int answer = shared.dialog.answer() >= 0 ? shared.dialog.answer() : if_closed;
    shared.dialog.close();
    wake_window_thread();
    return answer;
}

DialogAnswer WindowHost::ask_error(const std::string& title, const std::string& text) {
    const int answer = show_dialog(DialogBox{title, text, {"Yes", "No"}});
    return answer == 0 ? DialogAnswer::yes : DialogAnswer::no;
}

void WindowHost::show_critical(const std::string& message) {
    show_dialog(DialogBox{"Critical Error", message, {"OK"}});
}

// Stored, and applied as soon as the window exists: the program's start-up goes on meanwhile
// (its pictures are decoded while the window opens).
void WindowHost::window_request(const WindowRequest& request) {
    std::lock_guard lock(shared.mutex);
    switch (request.kind) {
    case WindowRequest::Kind::title:
        shared.title = request.title;
        shared.title_pending = true;
        break;
    case WindowRequest::Kind::icon:
        shared.icon_pending = true;
        break;
    case WindowRequest::Kind::position:
        shared.x = request.x;
        shared.y = request.y;
        shared.position_pending = true;
        break;
    }
    wake_window_thread();
}

void WindowHost::program_ended(int) {
    std::lock_guard lock(shared.mutex);
    shared.ended = true;
    shared.changed.notify_all();
    wake_window_thread();
}

// ---------------------------------------------------------------------------------------------
// The window thread's side
// ---------------------------------------------------------------------------------------------

struct Window {
    int id = 0;
    Display* display = nullptr;  // FreeGLUT's connection
    ::Window handle = 0;
    GLuint texture = 0;      // the frame shown, top row first
    GLuint framebuffer = 0;  // reads the texture, for the copy into the window
    int32_t texture_width = 0, texture_height = 0;
    int32_t width = INITIAL_SCREEN_WIDTH;  // the client size the window must keep
    int32_t height = INITIAL_SCREEN_HEIGHT;

    std::shared_ptr<const Frame> shown;  // the newest frame taken from the program
    uint64_t shown_serial = 0;
    int64_t shown_number = 0;
    uint64_t shown_dialog_serial = 0;
    // Only what the display shows takes keys and presses as made after it.
    WindowShowing showing;
    bool drawn = false;  // a frame or a dialog of the program's has reached the window
    std::optional<DialogBox> dialog;       // as last drawn

    MouseState mouse;  // the buttons the program holds: only presses that went to it
    // Left, right, middle: whether the button's last press went to a dialog. Its release goes
    // the same way, even when the dialog has closed in between; the next press decides anew.
    std::array<bool, 3> pressed_on_dialog{};
    bool closed = false;  // FreeGLUT has destroyed it: no GLUT call may name it any more
};

Window window;

void note_input() {
    std::lock_guard lock(shared.mutex);
    ++shared.input_serial;
    shared.changed.notify_all();
}

// Close button, Alt+F4, Ctrl+Break. An open dialog counts it as No.
void request_stop() {
    rt_host_request_stop();
    std::lock_guard lock(shared.mutex);
    shared.stop = true;
    shared.dialog.cancel();
    shared.changed.notify_all();
}

void push_key(const std::string& key, KeyStroke stroke) {
    rt_host_push_key(key, stroke);
    note_input();
}

// ---- window properties through Xlib ----

void fix_size_hints(int32_t width, int32_t height) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(window.display, window.handle, hints);
    XFree(hints);
    XFlush(window.display);
}

// _NET_WM_ICON: width, height, then one ARGB value per pixel, each in a long.
void set_icon_pixels(const std::vector<unsigned char>& rgba, unsigned width, unsigned height) {
    std::vector<unsigned long> data{width, height};
    data.reserve(2 + rgba.size() / 4);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        data.push_back(static_cast<unsigned long>(rgba[i + 3]) << 24 |
                       static_cast<unsigned long>(rgba[i]) << 16 |
                       static_cast<unsigned long>(rgba[i + 1]) << 8 | rgba[i + 2]);
    }
    Atom icon = XInternAtom(window.display, "_NET_WM_ICON", False);
    XChangeProperty(window.display, window.handle, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
    XFlush(window.display);
}

void set_icon() {
    unsigned long png_size = 0;
    const unsigned char* png = rt_icon_png(png_size);
    std::vector<unsigned char> rgba;
    unsigned width = 0, height = 0;
    if (lodepng::decode(rgba, width, height, png, png_size) != 0) {
        std::fprintf(stderr, "Vellicor: the program's icon cannot be decoded.\n");
        return;
    }
    set_icon_pixels(rgba, width, height);
}

// True when the window is to change size: FreeGLUT does it on its next pass over its events.
bool set_client_size(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || (width == window.width && height == window.height)) return false;
    window.width = width;
    window.height = height;
    fix_size_hints(width, height);
    glutReshapeWindow(width, height);
    return true;
}

// ---- drawing ----

// The frame goes into a texture top row first, and a framebuffer blit copies it into the back
// buffer unscaled. Written this way, Mesa's software renderer does the blit as a plain copy:
// the unsized RGBA texture takes the BGRA layout of the upload, and a blit that is upside down
// in GL's terms is the right way up in the renderer's (rows counted from the top). Any other
// blit there compiles a fragment shader, which costs over 10 MiB and about 50 ms at start-up.
void prepare_texture(int32_t width, int32_t height) {
    if (!window.texture) {
        glGenTextures(1, &window.texture);
        glGenFramebuffers(1, &window.framebuffer);
    }
    glBindTexture(GL_TEXTURE_2D, window.texture);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window.framebuffer);
    if (width == window.texture_width && height == window.texture_height) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           window.texture, 0);
    window.texture_width = width;
    window.texture_height = height;
}

// One frame pixel on one window pixel, from the top-left corner.
void put_frame(const Frame& frame) {
    prepare_texture(frame.width, frame.height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame.width, frame.height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, frame.pixels.data());
    const GLint top = glutGet(GLUT_WINDOW_HEIGHT) - frame.height;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, top + frame.height, frame.width, top,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// The window's own initial screen, and whatever a frame leaves uncovered: opaque black.
void clear_window() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Called with the mutex held: what the window is to show now.
Drawing take_drawing() {
    if (shared.frames_released && shared.frame_serial != window.shown_serial) {
        window.shown = shared.latest;
        window.shown_serial = shared.frame_serial;
    }
    // The same picture may have been handed over again since it was taken.
    if (window.shown_serial == shared.frame_serial) window.shown_number = shared.latest_number;
    window.dialog = shared.dialog.box();
    window.shown_dialog_serial = shared.dialog.serial();
    return {window.shown_serial, window.shown_number, window.shown_dialog_serial};
}

void redraw() {
    Drawing drawing;
    {
        std::lock_guard lock(shared.mutex);
        drawing = take_drawing();
    }
    clear_window();
    if (window.dialog) {
        const Frame& under = window.shown ? *window.shown : Frame{};
        const Frame picture = draw_dialog(under, *window.dialog, window.width, window.height);
        put_frame(picture);
    } else if (window.shown) {
        put_frame(*window.shown);
    }
    glutSwapBuffers();
    window.showing.drawn(drawing);
    window.drawn = window.drawn || window.shown || window.dialog;
}

// An expose: FreeGLUT asks for the picture again.
void on_display() { redraw(); }

// The size is the visible screen's; anything else (a window manager, a user) is undone.
void on_reshape(int width, int height) {
    if (width != window.width || height != window.height) {
        glutReshapeWindow(window.width, window.height);
    }
    // Drawn now: a redisplay posted here would wait for the next X event.
    redraw();
}

// ---- keyboard and mouse ----

// True when a dialog is open: it takes the key, whether or not the key answers it.
bool dialog_takes_key(unsigned char key, KeyStroke stroke) {
    std::lock_guard lock(shared.mutex);
    const bool taken = shared.dialog.take_key(key, stroke, window.showing.shown().dialog_serial);
    if (shared.dialog.answer() >= 0) shared.changed.notify_all();
    return taken;
}

bool dialog_open() {
    std::lock_guard lock(shared.mutex);
    return shared.dialog.is_open();
}

void dialog_click(int x, int y) {
    std::lock_guard lock(shared.mutex);
    shared.dialog.click(window.width, window.height, x, y, window.showing.shown().dialog_serial);
    if (shared.dialog.answer() >= 0) shared.changed.notify_all();
}

// Window thread only: filled as the display's events are read, taken as FreeGLUT reports them.
HeldKeys held_keys;

// Where FreeGLUT reports a press: on_keyboard when the key types a character with the modifiers
// of its event, else on_special (or nowhere, for a key it does not know).
bool types_character(const KeyEvent& event) {
    XKeyEvent key{};
    key.type = KeyPress;
    key.display = window.display;
    key.keycode = event.key;
    key.state = event.state;
    char text[8];
    KeySym keysym = NoSymbol;
    return XLookupString(&key, text, sizeof text, &keysym, nullptr) > 0;
}

bool types_no_character(const KeyEvent& event) { return !types_character(event); }

void on_keyboard(unsigned char key, int, int) {
    const KeyStroke stroke = held_keys.take_press(types_character);
    if (dialog_takes_key(key, stroke)) return;
    // X gives the Delete key as the character 127; the program knows it as an extended key.
    if (key == 127) {
        push_key(std::string{'\0', RT_KEY_DELETE}, stroke);
        return;
    }
    // The keyboard's characters above 127 are Latin-1; the font shows code page 437. A letter
    // the font cannot show is not typed at all rather than stored as another one.
    if (key > 127) {
        key = cp437_of_latin1(key);
        if (key == 0) return;
    }
    push_key(std::string(1, static_cast<char>(key)), stroke);
}

char scan_code(int glut_key) {
    switch (glut_key) {
    case GLUT_KEY_UP: return RT_KEY_UP;
    case GLUT_KEY_DOWN: return RT_KEY_DOWN;
    case GLUT_KEY_LEFT: return RT_KEY_LEFT;
    case GLUT_KEY_RIGHT: return RT_KEY_RIGHT;
    case GLUT_KEY_HOME: return RT_KEY_HOME;
    case GLUT_KEY_END: return RT_KEY_END;
    case GLUT_KEY_PAGE_UP: return RT_KEY_PAGE_UP;
    case GLUT_KEY_PAGE_DOWN: return RT_KEY_PAGE_DOWN;
    case GLUT_KEY_INSERT: return 'R';
    case GLUT_KEY_DELETE: return RT_KEY_DELETE;
    default: break;
    }
    if (glut_key >= GLUT_KEY_F1 && glut_key <= GLUT_KEY_F10) {
        return static_cast<char>(RT_KEY_F1 + (glut_key - GLUT_KEY_F1));
    }
    return 0;
}

void on_special(int key, int, int) {
    const KeyStroke stroke = held_keys.take_press(types_no_character);
    if (key == GLUT_KEY_F4 && (glutGetModifiers() & GLUT_ACTIVE_ALT)) {
        request_stop();
        return;
    }
    if (dialog_open()) return;
    const char code = scan_code(key);
    if (code) push_key(std::string{'\0', code}, stroke);
}

void push_mouse(int x, int y, int32_t wheel) {
    MouseState state = window.mouse;
    state.x = static_cast<float>(std::clamp(x, 0, std::max(window.width - 1, 0)));
    state.y = static_cast<float>(std::clamp(y, 0, std::max(window.height - 1, 0)));
    state.wheel = wheel;
    rt_host_push_mouse(state);
    note_input();
}

// Left, right and middle as 0, 1 and 2 (the order of pressed_on_dialog); -1 for the others.
int button_index(int button) {
    switch (button) {
    case GLUT_LEFT_BUTTON: return 0;
    case GLUT_RIGHT_BUTTON: return 1;
    case GLUT_MIDDLE_BUTTON: return 2;
    default: return -1;
    }
}

bool& button_held(MouseState& mouse, int index) {
    return index == 0 ? mouse.left : index == 1 ? mouse.right : mouse.middle;
}

// A press goes to the dialog while one is open, else to the program; its release follows it.
void on_mouse(int button, int state, int x, int y) {
    const bool down = state == GLUT_DOWN;
    if (button == 3 || button == 4) {  // wheel steps, when FreeGLUT reports them as buttons
        if (down && !dialog_open()) push_mouse(x, y, button == 3 ? -1 : 1);
        return;
    }
    const int index = button_index(button);
    if (index < 0) return;
    bool& on_dialog = window.pressed_on_dialog[index];
    if (down) on_dialog = dialog_open();
    if (on_dialog) {
        if (index == 0 && down) dialog_click(x, y);
        if (!down) on_dialog = false;
        return;
    }
    button_held(window.mouse, index) = down;
    push_mouse(x, y, 0);
}

void on_motion(int x, int y) {
    if (!dialog_open()) push_mouse(x, y, 0);
}

// Direction +1 is a step away from the user.
void on_wheel(int wheel, int direction, int x, int y) {
    if (wheel != 0 || direction == 0 || dialog_open()) return;
    push_mouse(x, y, direction > 0 ? -1 : 1);
}

// The close button: FreeGLUT destroys the window right after this.
void on_close() {
    window.closed = true;
    {
        std::lock_guard lock(shared.mutex);
        if (shared.ended) return;
    }
    request_stop();
    std::lock_guard lock(shared.mutex);
    shared.window_gone = true;
    shared.changed.notify_all();
}

// Key events are looked at as Xlib reads them off the connection, whoever reads it: FreeGLUT's
// own loop reads everything that arrives while it runs and drops keys it does not know, so
// looking into the queue before it runs would miss some. The hooks run inside Xlib's reading,
// so they compare key codes found beforehand and call nothing of Xlib's.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent convert_key_press = nullptr;
WireToEvent convert_key_release = nullptr;
WireToEvent convert_keymap = nullptr;
KeyCode pause_keycode = 0;
KeyCode break_keycode = 0;

// Pause and Break never reach FreeGLUT's callbacks: they are taken here. True for those two.
bool take_pause_and_break(const XKeyEvent& key) {
    const bool control = (key.state & ControlMask) != 0;
    const bool on_pause = pause_keycode != 0 && key.keycode == pause_keycode;
    const bool on_break = break_keycode != 0 && key.keycode == break_keycode;
    if (!on_pause && !on_break) return false;
    if (control || !on_pause) {
        request_stop();
    } else if (!dialog_open()) {
        rt_host_toggle_pause();
        note_input();
    }
    return true;
}

Bool read_key_press(Display* display, XEvent* event, xEvent* wire) {
    if (!convert_key_press(display, event, wire)) return False;
    if (take_pause_and_break(event->xkey)) return False;  // never queued
    const auto key = static_cast<uint8_t>(event->xkey.keycode);
    held_keys.arrived({.kind = KeyEvent::Kind::press, .key = key, .state = event->xkey.state});
    return True;
}

Bool read_key_release(Display* display, XEvent* event, xEvent* wire) {
    if (!convert_key_release(display, event, wire)) return False;
    const auto key = static_cast<uint8_t>(event->xkey.keycode);
    held_keys.arrived({.kind = KeyEvent::Kind::release, .key = key, .state = event->xkey.state});
    return True;
}

// Sent as the window gets the focus back (and as the pointer enters it): a key let go while
// another window had the focus went up there, and would stay down here for ever (its next press
// taken for a repeat); one held all along stays held.
Bool read_keys_down(Display* display, XEvent* event, xEvent* wire) {
    if (!convert_keymap(display, event, wire)) return False;
    KeyEvent keys{.kind = KeyEvent::Kind::keys_down};
    const char* vector = event->xkeymap.key_vector;  // bit n % 8 of byte n / 8: key code n
    for (int code = 8; code < 256; ++code) {
        keys.down[code] = (static_cast<unsigned char>(vector[code / 8]) >> (code % 8)) & 1;
    }
    held_keys.arrived(keys);
    return True;
}

void watch_keys(long event_mask) {
    pause_keycode = XKeysymToKeycode(window.display, XK_Pause);
    break_keycode = XKeysymToKeycode(window.display, XK_Break);
    convert_key_press = XESetWireToEvent(window.display, KeyPress, read_key_press);
    convert_key_release = XESetWireToEvent(window.display, KeyRelease, read_key_release);
    convert_keymap = XESetWireToEvent(window.display, KeymapNotify, read_keys_down);
    XSelectInput(window.display, window.handle, event_mask | KeymapStateMask);
}

// ---- the window thread's loop ----

void apply_window_requests() {
    std::string title;
    bool title_pending, icon_pending, position_pending;
    int32_t x, y;
    {
        std::lock_guard lock(shared.mutex);
        title = shared.title;
        title_pending = shared.title_pending;
        // The icon's picture is decoded once the first frame shows: nobody waits for it.
        icon_pending = shared.icon_pending && window.drawn;
        position_pending = shared.position_pending;
        x = shared.x;
        y = shared.y;
        shared.title_pending = shared.position_pending = false;
        if (icon_pending) shared.icon_pending = false;
    }
    if (title_pending) glutSetWindowTitle(title.c_str());
    if (icon_pending) set_icon();
    if (position_pending) glutPositionWindow(x, y);
}

bool follow_visible_screen() {
    int32_t width = 0, height = 0;
    rt_host_visible_size(width, height);
    return set_client_size(width, height);
}

struct ProgramNews {
    bool ended = false;
    bool redraw = false;
    bool icon_waits = false;
    int hold_back_ms = -1;  // how long a held-back frame still waits; -1 for none
};

ProgramNews program_news() {
    std::lock_guard lock(shared.mutex);
    ProgramNews news;
    news.ended = shared.ended;
    news.redraw = (shared.frames_released && shared.frame_serial != window.shown_serial) ||
                  shared.dialog.serial() != window.shown_dialog_serial;
    news.icon_waits = shared.icon_pending && window.drawn;
    if (!shared.frames_released && shared.latest) {
        const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
            Clock::now() - shared.first_frame_time);
        const int left = HOLD_BACK_MILLISECONDS - static_cast<int>(held.count());
        if (left <= 0) shared.frames_released = true;
        news.redraw = news.redraw || left <= 0;
        news.hold_back_ms = std::max(left, 0);
    }
    return news;
}

// Sleeps until an X event, a wake from the program thread, or the end of a hold-back.
void sleep_for_events(int timeout_ms) {
    if (XPending(window.display) > 0) return;  // also sends what is buffered
    pollfd ready[] = {{ConnectionNumber(window.display), POLLIN, 0}, {shared.wake_fd, POLLIN, 0}};
    poll(ready, 2, timeout_ms);
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = read(shared.wake_fd, &count, sizeof count);
}

// After a drawing: once the server has processed it, the events it sent before then are all in
// the queue, and the next pass over the events takes them as made before the drawing was seen.
bool sync_with_drawing() {
    if (!window.showing.waits_for_sync()) return false;
    glFinish();
    XSync(window.display, False);
    window.showing.synced();
    return true;
}

// The events read up to the last sync are dispatched: its drawing is shown, and so is every frame
// handed over since with the same picture.
void tell_what_is_shown() {
    if (!window.showing.events_dispatched()) return;
    const Drawing& drawing = window.showing.shown();
    int64_t number = drawing.frame_number;
    {
        std::lock_guard lock(shared.mutex);
        shared.shown_frame_serial = drawing.frame_serial;
        if (shared.frame_serial == drawing.frame_serial)
            number = std::max(number, shared.latest_number);
    }
    if (number > 0) rt_host_frame_shown(number);
}

void run_window_loop() {
    for (;;) {
        glutMainLoopEvent();
        if (window.closed) return;
        tell_what_is_shown();
        apply_window_requests();
        // The reshape that follows draws the window once, at its new size.
        if (follow_visible_screen()) continue;
        const ProgramNews news = program_news();
        if (news.ended) return;
        if (news.redraw) {
            redraw();
            continue;
        }
        if (sync_with_drawing()) continue;
        if (news.icon_waits) continue;
        sleep_for_events(news.hold_back_ms);
    }
}

// ---- opening the window ----

// FreeGLUT ends the process with exit() when it cannot go on, and Xlib does when a connection
// breaks: exit() would destroy the condition variable the program thread waits on, under its
// feet, and hang. The process says why and ends here instead, without running destructors.
[[noreturn]] void end_for_the_display(const char* why) {
    std::fflush(stdout);
    std::fprintf(stderr, "Vellicor: %s\n", why);
    std::fflush(stderr);
    std::_Exit(1);
}

void on_toolkit_error(const char* format, va_list arguments) {
    char reason[400];
    std::vsnprintf(reason, sizeof reason, format, arguments);
    char why[512];
    std::snprintf(why, sizeof why, "the window cannot be shown (freeglut: %s).", reason);
    end_for_the_display(why);
}

int on_connection_lost(Display* display) {
    char why[512];
    std::snprintf(why, sizeof why, "the connection to the X display \"%s\" was lost.",
                  display ? DisplayString(display) : "");
    end_for_the_display(why);
}

void end_on_toolkit_failures() {
    glutInitErrorFunc(on_toolkit_error);
    XSetIOErrorHandler(on_connection_lost);
}

bool display_reachable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "Vellicor: cannot open the X display \"%s\".\n", name ? name : "");
        return false;
    }
    XCloseDisplay(display);
    return true;
}

void register_callbacks() {
    glutDisplayFunc(on_display);
    glutReshapeFunc(on_reshape);
    glutKeyboardFunc(on_keyboard);
    glutSpecialFunc(on_special);
    glutMouseFunc(on_mouse);
    glutMotionFunc(on_motion);
    glutPassiveMotionFunc(on_motion);
    glutMouseWheelFunc(on_wheel);
    glutCloseFunc(on_close);
}

// The window names its process, for window managers and for tools that look for its window.
void set_process_id() {
    const long pid = static_cast<long>(getpid());
    XChangeProperty(window.display, window.handle, XInternAtom(window.display, "_NET_WM_PID", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid),
                    1);
}

// Title and position asked for before the window opens are given to it as it opens, so that
// it never shows elsewhere first.
std::string take_early_requests() {
    std::lock_guard lock(shared.mutex);
    if (shared.position_pending) glutInitWindowPosition(shared.x, shared.y);
    shared.position_pending = false;
    shared.title_pending = false;
    return shared.title;
}

// The frame's upload (BGRA, 8_8_8_8_REV) and its blit need framebuffer objects.
void use_gl() {
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        char why[512];
        std::snprintf(why, sizeof why, "OpenGL cannot be used (GLEW: %s).",
                      reinterpret_cast<const char*>(glewGetErrorString(glew)));
        end_for_the_display(why);
    }
    if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object) {
        end_for_the_display("the window needs OpenGL 3.0 or framebuffer objects, which this "
                            "display does not offer.");
    }
    glDisable(GL_DITHER);
}

bool open_window() {
    int argc = 1;
    char name[] = "vellicor";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);  // the program's own command line is nobody's business here
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(window.width, window.height);
    window.id = glutCreateWindow(take_early_requests().c_str());
    window.display = glXGetCurrentDisplay();
    window.handle = glXGetCurrentDrawable();
    XWindowAttributes attributes{};
    if (!window.display || !window.handle ||
        !XGetWindowAttributes(window.display, window.handle, &attributes)) {
        std::fprintf(stderr, "Vellicor: the window has no X11 drawable.\n");
        return false;
    }
    use_gl();
    // Repeats then come without a release between them, so they can be told from presses.
    XkbSetDetectableAutoRepeat(window.display, True, nullptr);
    set_process_id();
    fix_size_hints(window.width, window.height);
    register_callbacks();
    watch_keys(attributes.your_event_mask);
    return true;
}

// The player sees the quit at once: what the process still has to do (give its memory back,
// which takes the kernel several milliseconds) happens out of sight.
void hide_window() {
    if (window.closed) return;  // FreeGLUT has destroyed it already
    XUnmapWindow(window.display, window.handle);
    XFlush(window.display);
}

void mark_window(bool exists) {
    std::lock_guard lock(shared.mutex);
    shared.window_exists = exists;
    shared.window_gone = !exists;
    shared.changed.notify_all();
}

}  // namespace

int run_window_host(const std::function<void()>& program) {
    // A display that closes its connection while Xlib writes to it must be reported like any
    // other display failure, not end the process silently by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    end_on_toolkit_failures();
    if (!display_reachable()) return 1;
    static WindowHost host;
    rt_host_install(&host);
    int status = 1;
    // Start-up runs while this thread opens the window; window requests wait in `shared`.
    std::thread program_thread([&] {
        try {
            status = rt_host_run_program(program);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Vellicor: %s\n", error.what());
            host.program_ended(1);
        }
    });
    const bool opened = open_window();
    if (opened) {
        mark_window(true);
        run_window_loop();
        hide_window();
    } else {
        request_stop();
    }
    mark_window(false);
    program_thread.join();
    // No glutExit: taking the GL driver down in order costs milliseconds at every quit, and the
    // caller ends the process now, which takes the window and the connection with it.
    return opened ? status : 1;
}

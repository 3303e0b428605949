// The window host: FreeGLUT on the calling thread, the program on a thread of its own.
//
// What it does not do: it keeps no key ring, mouse queue, images, text or timing rules (the
// runtime owns them; the host only turns FreeGLUT events into rt_host_push_* calls and shows
// finished frames); it never scales, smooths or blends a frame (one frame pixel is one window
// pixel, shown opaque) and never shows a frame that is not complete; it lets nobody resize the
// window; it opens no window but the program's own (dialogs are drawn inside it); it reads no
// command line or configuration of its own, only the X display named by DISPLAY.
#include "console/glut_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <lodepng.h>

#include "console/host.h"
#include "console/rt.h"
#include "console/window_pictures.h"

// GLEW before any other GL header; X11 last, for its macros (None, Bool, Status...).
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto REFRESH_PERIOD = std::chrono::microseconds(16667);  // the display's 60 Hz
constexpr double IDLE_POLL_PERIOD = 1.0 / 60.0;
constexpr double LONGEST_WAIT = 3600.0;  // a deadline further off is woken up and checked again

// ---------------------------------------------------------------------------------------------
// What the program thread and the window thread share, all under one mutex. The window thread
// never calls into the runtime while it holds this mutex, so the runtime's own locks and this
// one are never taken in opposite orders.
// ---------------------------------------------------------------------------------------------

struct Shared {
    std::mutex mutex;
    std::condition_variable changed;

    bool window_exists = false;
    bool window_gone = false;  // closed, or never opened: nothing waits for it any more

    // Window requests, applied by the window thread in order of arrival.
    std::string title;
    bool title_pending = false;
    bool icon_pending = false;
    bool position_pending = false;
    int32_t x = 0, y = 0;
    uint64_t requests_made = 0;
    uint64_t requests_applied = 0;

    Frame latest;  // the newest complete frame handed over
    uint64_t frame_serial = 0;

    std::optional<DialogBox> dialog;
    int dialog_answer = -1;
    uint64_t dialog_serial = 0;

    uint64_t input_serial = 0;  // moves on with every key or mouse state pushed
    bool stop = false;          // a stop was requested from the window

    bool ended = false;
};

Shared shared;

// The button that a close request picks: the last (No, or the only OK).
int cancel_button(const DialogBox& dialog) {
    return std::max(static_cast<int>(dialog.buttons.size()) - 1, 0);
}

// ---------------------------------------------------------------------------------------------
// The program thread's side
// ---------------------------------------------------------------------------------------------

class WindowHost final : public Host {
public:
    double now() override { return seconds_since_start(Clock::now()); }
    void wait_until(double deadline, WakeOn wake) override;
    void idle_poll() override;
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

void WindowHost::present(const Frame& frame) {
    const bool complete = frame.width > 0 && frame.height > 0 &&
                          frame.pixels.size() == static_cast<size_t>(frame.width) * frame.height;
    if (!complete) return;
    std::lock_guard lock(shared.mutex);
    if (shared.window_gone) return;
    // Waiting loops present the same picture again and again: only a change is worth a redraw.
    if (frame.width == shared.latest.width && frame.height == shared.latest.height &&
        frame.pixels == shared.latest.pixels) {
        return;
    }
    shared.latest = frame;
    ++shared.frame_serial;
}

int WindowHost::show_dialog(DialogBox dialog) {
    const int if_closed = cancel_button(dialog);
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [] { return shared.window_exists || shared.window_gone; });
    if (shared.window_gone || shared.stop) return if_closed;
    shared.dialog = std::move(dialog);
    shared.dialog_answer = -1;
    ++shared.dialog_serial;
    shared.changed.wait(lock, [] { return shared.dialog_answer >= 0 || shared.window_gone; });
    const int answer = shared.dialog_answer >= 0 ? shared.dialog_answer : if_closed;
    shared.dialog.reset();
    ++shared.dialog_serial;
    return answer;
}

DialogAnswer WindowHost::ask_error(const std::string& title, const std::string& text) {
    const int answer = show_dialog(DialogBox{title, text, {"Yes", "No"}});
    return answer == 0 ? DialogAnswer::yes : DialogAnswer::no;
}

void WindowHost::show_critical(const std::string& message) {
    show_dialog(DialogBox{"Critical Error", message, {"OK"}});
}

void WindowHost::window_request(const WindowRequest& request) {
    std::unique_lock lock(shared.mutex);
    switch (request.kind) {
    case WindowRequest::Kind::title:
        // Stored, and applied as soon as the window exists: the program does not wait.
        shared.title = request.title;
        shared.title_pending = true;
        ++shared.requests_made;
        return;
    case WindowRequest::Kind::icon:
        shared.icon_pending = true;
        break;
    case WindowRequest::Kind::position:
        shared.x = request.x;
        shared.y = request.y;
        shared.position_pending = true;
        break;
    }
    const uint64_t mine = ++shared.requests_made;
    shared.changed.wait(lock, [&] { return shared.window_gone || shared.requests_applied >= mine; });
}

void WindowHost::program_ended(int) {
    std::lock_guard lock(shared.mutex);
    shared.ended = true;
    shared.changed.notify_all();
}

// ---------------------------------------------------------------------------------------------
// The window thread's side
// ---------------------------------------------------------------------------------------------

struct Window {
    int id = 0;
    Display* display = nullptr;  // FreeGLUT's connection
    ::Window handle = 0;
    Display* key_watch = nullptr;  // a second connection: FreeGLUT drops Pause and Break
    int32_t width = INITIAL_SCREEN_WIDTH;  // the client size the window must keep
    int32_t height = INITIAL_SCREEN_HEIGHT;

    GLuint texture = 0;
    bool any_texture_size = false;  // non-power-of-two textures
    int32_t texture_width = 0, texture_height = 0;

    Frame initial = initial_screen();
    Frame shown;  // the newest frame taken from the program
    uint64_t shown_serial = 0;
    uint64_t shown_dialog_serial = 0;
    std::optional<DialogBox> dialog;  // as last drawn

    MouseState mouse;  // the buttons the program holds: only presses that went to it
    // Left, right, middle: whether the button's last press went to a dialog. Its release goes
    // the same way, even when the dialog has closed in between; the next press decides anew.
    std::array<bool, 3> pressed_on_dialog{};
    Clock::time_point next_tick;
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
    if (shared.dialog && shared.dialog_answer < 0) shared.dialog_answer = cancel_button(*shared.dialog);
    shared.changed.notify_all();
}

void push_key(const std::string& key) {
    rt_host_push_key(key);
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

void set_client_size(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || (width == window.width && height == window.height)) return;
    window.width = width;
    window.height = height;
    fix_size_hints(width, height);
    glutReshapeWindow(width, height);
}

// ---- drawing ----

int32_t texture_extent(int32_t extent) {
    if (window.any_texture_size) return extent;
    int32_t power = 1;
    while (power < extent) power *= 2;
    return power;
}

void upload(const Frame& frame) {
    if (!window.texture) glGenTextures(1, &window.texture);
    glBindTexture(GL_TEXTURE_2D, window.texture);
    const int32_t tw = texture_extent(frame.width), th = texture_extent(frame.height);
    if (tw != window.texture_width || th != window.texture_height) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // RGB only: the frame is shown opaque whatever alpha its pixels hold.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, tw, th, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     nullptr);
        window.texture_width = tw;
        window.texture_height = th;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame.width, frame.height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, frame.pixels.data());
}

// One frame pixel on one window pixel: the quad's corners lie on pixel edges, so every pixel
// centre samples the centre of its own texel.
void draw_frame(const Frame& frame) {
    const int client_width = glutGet(GLUT_WINDOW_WIDTH);
    const int client_height = glutGet(GLUT_WINDOW_HEIGHT);
    glViewport(0, 0, client_width, client_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, client_width, client_height, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    upload(frame);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const GLfloat w = static_cast<GLfloat>(frame.width), h = static_cast<GLfloat>(frame.height);
    const GLfloat s = w / window.texture_width, t = h / window.texture_height;
    const GLfloat vertices[] = {0, 0, w, 0, w, h, 0, h};
    const GLfloat texels[] = {0, 0, s, 0, s, t, 0, t};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texels);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

void on_display() {
    {
        std::lock_guard lock(shared.mutex);
        if (shared.frame_serial != window.shown_serial) {
            window.shown = shared.latest;
            window.shown_serial = shared.frame_serial;
        }
        window.dialog = shared.dialog;
        window.shown_dialog_serial = shared.dialog_serial;
    }
    const Frame& base = window.shown.pixels.empty() ? window.initial : window.shown;
    if (window.dialog) {
        draw_frame(draw_dialog(base, *window.dialog));
    } else {
        draw_frame(base);
    }
    glutSwapBuffers();
}

// The size is the visible screen's; anything else (a window manager, a user) is undone.
void on_reshape(int width, int height) {
    if (width != window.width || height != window.height) {
        glutReshapeWindow(window.width, window.height);
    }
    glutPostRedisplay();
}

// ---- keyboard and mouse ----

// True when a dialog is open: it takes the key, whether or not the key answers it.
bool dialog_takes_key(unsigned char key) {
    std::lock_guard lock(shared.mutex);
    if (!shared.dialog) return false;
    const int button = dialog_button_for_key(*shared.dialog, key);
    if (button >= 0 && shared.dialog_answer < 0) {
        shared.dialog_answer = button;
        shared.changed.notify_all();
    }
    return true;
}

bool dialog_open() {
    std::lock_guard lock(shared.mutex);
    return shared.dialog.has_value();
}

// Counts from the moment the dialog is open, drawn yet or not: the program waits for nothing
// else. The program is held meanwhile, so the newest frame is the one the dialog stands over.
void dialog_click(int x, int y) {
    std::lock_guard lock(shared.mutex);
    if (!shared.dialog || shared.dialog_answer >= 0) return;
    const Frame& under = shared.latest.pixels.empty() ? window.initial : shared.latest;
    const int button = dialog_button_at(under.width, under.height, *shared.dialog, x, y);
    if (button >= 0) {
        shared.dialog_answer = button;
        shared.changed.notify_all();
    }
}

void on_keyboard(unsigned char key, int, int) {
    if (dialog_takes_key(key)) return;
    // X gives the Delete key as the character 127; the program knows it as an extended key.
    if (key == 127) {
        push_key(std::string{'\0', RT_KEY_DELETE});
        return;
    }
    push_key(std::string(1, static_cast<char>(key)));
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
    if (key == GLUT_KEY_F4 && (glutGetModifiers() & GLUT_ACTIVE_ALT)) {
        request_stop();
        return;
    }
    if (dialog_open()) return;
    const char code = scan_code(key);
    if (code) push_key(std::string{'\0', code});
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

// Pause and Break never reach FreeGLUT's callbacks; they are read from a connection of our own.
void watch_pause_and_break() {
    if (!window.key_watch) return;
    while (XPending(window.key_watch) > 0) {
        XEvent event;
        XNextEvent(window.key_watch, &event);
        if (event.type != KeyPress) continue;
        KeySym symbol = NoSymbol;
        char text[8];
        XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
        const bool control = (event.xkey.state & ControlMask) != 0;
        if (symbol == XK_Break || (symbol == XK_Pause && control)) {
            request_stop();
        } else if (symbol == XK_Pause && !dialog_open()) {
            rt_host_toggle_pause();
            note_input();
        }
    }
}

// ---- the refresh tick ----

void apply_window_requests() {
    std::string title;
    bool title_pending, icon_pending, position_pending;
    int32_t x, y;
    uint64_t made;
    {
        std::lock_guard lock(shared.mutex);
        title = shared.title;
        title_pending = shared.title_pending;
        icon_pending = shared.icon_pending;
        position_pending = shared.position_pending;
        x = shared.x;
        y = shared.y;
        made = shared.requests_made;
        shared.title_pending = shared.icon_pending = shared.position_pending = false;
        if (made == shared.requests_applied) return;
    }
    if (title_pending) glutSetWindowTitle(title.c_str());
    if (icon_pending) set_icon();
    if (position_pending) glutPositionWindow(x, y);
    std::lock_guard lock(shared.mutex);
    shared.requests_applied = made;
    shared.changed.notify_all();
}

void follow_visible_screen() {
    int32_t width = 0, height = 0;
    rt_host_visible_size(width, height);
    set_client_size(width, height);
}

void schedule_tick();

void on_tick(int) {
    if (window.closed) return;
    apply_window_requests();
    watch_pause_and_break();
    follow_visible_screen();
    bool leave, redraw;
    {
        std::lock_guard lock(shared.mutex);
        leave = shared.ended;
        redraw = shared.frame_serial != window.shown_serial ||
                 shared.dialog_serial != window.shown_dialog_serial;
    }
    if (leave) {
        glutLeaveMainLoop();
        return;
    }
    if (redraw) glutPostRedisplay();
    schedule_tick();
}

void schedule_tick() {
    const auto now = Clock::now();
    window.next_tick += REFRESH_PERIOD;
    if (window.next_tick < now) window.next_tick = now + REFRESH_PERIOD;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(window.next_tick - now);
    glutTimerFunc(static_cast<unsigned>(std::max<int64_t>(wait.count(), 1)), on_tick, 0);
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

void watch_keys_glut_drops() {
    window.key_watch = XOpenDisplay(DisplayString(window.display));
    if (!window.key_watch) return;
    XSelectInput(window.key_watch, window.handle, KeyPressMask);
    XFlush(window.key_watch);
}

bool open_window() {
    int argc = 1;
    char name[] = "vellicor";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);  // the program's own command line is nobody's business here
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(window.width, window.height);
    window.id = glutCreateWindow("");
    const GLenum glew = glewInit();
    if (glew != GLEW_OK || !GLEW_VERSION_1_2) {
        std::fprintf(stderr, "Vellicor: OpenGL 1.2 is not available (%s).\n",
                     reinterpret_cast<const char*>(glewGetErrorString(glew)));
        return false;
    }
    window.any_texture_size = GLEW_VERSION_2_0 || GLEW_ARB_texture_non_power_of_two;
    window.display = glXGetCurrentDisplay();
    window.handle = glXGetCurrentDrawable();
    if (!window.display || !window.handle) {
        std::fprintf(stderr, "Vellicor: the window has no X11 drawable.\n");
        return false;
    }
    set_process_id();
    fix_size_hints(window.width, window.height);
    watch_keys_glut_drops();
    register_callbacks();
    return true;
}

void close_key_watch() {
    if (window.key_watch) XCloseDisplay(window.key_watch);
    window.key_watch = nullptr;
}

void mark_window(bool exists) {
    std::lock_guard lock(shared.mutex);
    shared.window_exists = exists;
    shared.window_gone = !exists;
    shared.changed.notify_all();
}

}  // namespace

int run_window_host(const std::function<void()>& program) {
    end_on_toolkit_failures();
    if (!display_reachable()) return 1;
    static WindowHost host;
    rt_host_install(&host);
    int status = 1;
    // Start-up runs while this thread opens the window; window requests wait for it.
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
        window.next_tick = Clock::now();
        schedule_tick();
        glutMainLoop();
    } else {
        request_stop();
    }
    close_key_watch();
    mark_window(false);
    program_thread.join();
    return opened ? status : 1;
}

// Start-up of the real program as a user meets it: from launching the binary in its folder to
// the first frame that shows in its window, under a private X server. The window opens on an
// opaque black screen (and the server's root is black too), while the background picture is
// not black anywhere near the middle, so the first non-black pixel there is the first frame.
//
// Set VELLICOR_BENCH_DISPLAY (for instance ":99") to measure on a running X server instead.
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/paths.h"
#include "tools/close_request.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* const TITLE = "Vellicor (RQG character utility) version 2.0.0";
constexpr auto START_LIMIT = 30s;  // generous: sanitizer builds start slowly
constexpr auto END_LIMIT = 5s;
constexpr auto POLL_PERIOD = 1ms;

// ---- child processes ----

// A child process that is ended and reaped when its owner goes, whatever went wrong.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Reaps the child if it has ended, waiting up to `limit`.
    bool wait_for_exit(Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (pid_ > 0) {
            if (waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;
            else if (Clock::now() >= deadline) return false;
            else std::this_thread::sleep_for(POLL_PERIOD);
        }
        return true;
    }

    void stop() {
        if (wait_for_exit(0s)) return;
        kill(pid_, SIGTERM);
        if (wait_for_exit(2s)) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_;
};

struct Launch {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // empty: this process's own
    std::string folder;                    // empty: this process's own
    int display_fd = -1;                   // handed over as descriptor 3 when set
    bool quiet = false;                    // standard error to /dev/null
};

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Runs in the forked child: only system calls from here on.
[[noreturn]] void become(const Launch& launch, char** argv, char** envp, pid_t parent) {
    // Should this process die, even by a signal, its children must not outlive it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (launch.quiet) dup2(null, STDERR_FILENO);
    // dup2 onto itself would keep the close-on-exec flag.
    if (launch.display_fd == 3) fcntl(3, F_SETFD, 0);
    else if (launch.display_fd >= 0) dup2(launch.display_fd, 3);
    if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) _exit(127);
    execvpe(argv[0], argv, envp);
    _exit(127);
}

pid_t spawn(Launch launch) {
    std::vector<char*> argv = pointers(launch.arguments);
    std::vector<char*> envp = pointers(launch.environment);
    char** env = launch.environment.empty() ? environ : envp.data();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) become(launch, argv.data(), env, parent);
    return pid;
}

// This process's environment with DISPLAY pointing at `display`.
std::vector<std::string> environment_for(const std::string& display) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) result.emplace_back(*entry);
    }
    result.push_back("DISPLAY=" + display);
    return result;
}

// ---- the X server ----

// Reads the display number that Xvfb writes once it accepts connections.
std::string read_display_number(int fd) {
    std::string number;
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) break;  // Xvfb ended
        if (c == '\n') return number;
        number += c;
    }
    throw std::runtime_error("Xvfb did not start (is it installed?)");
}

struct Pipe {
    int read_end = -1, write_end = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read_end = fds[0];
        write_end = fds[1];
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close(read_end);
        close_write_end();
    }
    void close_write_end() {
        if (write_end >= 0) close(write_end);
        write_end = -1;
    }
};

int ignore_x_error(Display*, XErrorEvent*) {
    return 0;  // windows come and go under our feet; a failed request just reads as "not yet"
}

// A private X server on a free display, or the one named in VELLICOR_BENCH_DISPLAY, with a
// connection to it.
class XServer {
public:
    XServer() {
        const char* given = std::getenv("VELLICOR_BENCH_DISPLAY");
        name_ = given && *given ? given : start_xvfb();
        display_ = XOpenDisplay(name_.c_str());
        if (!display_) throw std::runtime_error("cannot open the X display " + name_);
        XSetErrorHandler(ignore_x_error);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (display_) XCloseDisplay(display_);
    }

    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

private:
    // No window manager; a black root, so that a window not yet drawn reads black; no reset
    // when the last client leaves, since the next program would find no server.
    std::string start_xvfb() {
        Pipe ready;
        xvfb_.emplace(spawn({{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp", "-noreset", "-br"}, {}, {}, ready.write_end, true}));
        ready.close_write_end();  // so that a read sees the end when Xvfb fails
        return ":" + read_display_number(ready.read_end);
    }

    std::optional<Child> xvfb_;  // declared first: the connection closes before the server ends
    std::string name_;
    Display* display_ = nullptr;
};

// One server for every run of the benchmark; ended when this process ends.
XServer& x_server() {
    static XServer server;
    return server;
}

// ---- windows ----

std::string window_title(Display* display, Window window) {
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

// The window titled TITLE below `parent`, looking a level further down for a window manager's
// frames; 0 when there is none.
Window find_window(Display* display, Window parent, int depth = 2) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (window_title(display, children[i]) == TITLE) found = children[i];
        else if (depth > 1) found = find_window(display, children[i], depth - 1);
    }
    if (children) XFree(children);
    return found;
}

Window find_program_window(Display* display) {
    return find_window(display, DefaultRootWindow(display));
}

// True once any pixel of a small square in the middle of the window is not black.
bool shows_a_frame(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable) {
        return false;
    }
    constexpr int SIDE = 8;
    XImage* image = XGetImage(display, window, attributes.width / 2 - SIDE / 2,
                              attributes.height / 2 - SIDE / 2, SIDE, SIDE, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
    bool lit = false;
    for (int y = 0; y < SIDE && !lit; ++y) {
        for (int x = 0; x < SIDE && !lit; ++x) lit = (XGetPixel(image, x, y) & colour) != 0;
    }
    XDestroyImage(image);
    return lit;
}

// The server drops a window only when it notices its client has gone; the next start must not
// find the last one's window.
bool no_program_window(Display* display) {
    const auto deadline = Clock::now() + END_LIMIT;
    while (find_program_window(display)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(POLL_PERIOD);
    }
    return true;
}

// ---- one start ----

Child launch_program(const std::string& display) {
    const std::string folder = program_path("");
    return Child(spawn({{program_path("vellicor")}, environment_for(display), folder, -1, false}));
}

struct FirstFrame {
    Window window = 0;  // 0 when no frame showed in time
    Clock::time_point window_found, frame_shown;
};

// Polls until the program's window shows its first frame. Throws when the program ends first.
FirstFrame wait_for_first_frame(Display* display, Child& program) {
    const auto deadline = Clock::now() + START_LIMIT;
    FirstFrame seen;
    while (Clock::now() < deadline) {
        if (program.wait_for_exit(0s)) throw std::runtime_error("the program ended during start-up");
        if (!seen.window && (seen.window = find_program_window(display))) {
            seen.window_found = Clock::now();
        }
        if (seen.window && shows_a_frame(display, seen.window)) {
            seen.frame_shown = Clock::now();
            return seen;
        }
        std::this_thread::sleep_for(POLL_PERIOD);
    }
    return {};
}

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Launches the program, waits for its first frame, records the times and closes the program.
void start_once(XServer& server, benchmark::State& state) {
    Display* display = server.display();
    if (!no_program_window(display)) {
        throw std::runtime_error(std::string("a window titled \"") + TITLE + "\" stays open");
    }
    const auto start = Clock::now();
    Child program = launch_program(server.name());
    const FirstFrame seen = wait_for_first_frame(display, program);
    if (!seen.window) throw std::runtime_error("no frame showed in the program's window in time");
    state.SetIterationTime(milliseconds(seen.frame_shown - start) / 1000);
    // Where the time goes: up to the titled window, and from there to the frame.
    state.counters["window_ms"] = milliseconds(seen.window_found - start);
    send_close_request(display, seen.window);
    if (!program.wait_for_exit(END_LIMIT)) {
        throw std::runtime_error("the program did not end when its window was closed");
    }
}

void BM_WindowStartUpToFirstFrame(benchmark::State& state) {
    try {
        XServer& server = x_server();
        for (auto _ : state) start_once(server, state);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

}  // namespace

// Each repetition is one whole start, so the spread between starts shows in the aggregates.
BENCHMARK(BM_WindowStartUpToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

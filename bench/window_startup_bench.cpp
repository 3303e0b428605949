// The real program as a user meets it, side by side with a bare FreeGLUT window (bare_window,
// built beside this benchmark) under one private X server. Each repetition runs both, one after
// the other, through the same steps: launch, wait for the settled frame, wait 10 s, press q,
// wait for the process to end. From each pair it reports:
//   startup_ratio   (launch to settled frame) + (q to exit), the program over the bare window
//   extra_MiB       peak resident memory (VmHWM) of the program less the bare window's
//   idle_cpu_pct    the program's CPU time over the 10 s wait, in % of one core (bare_*: the same)
//   exit_ms         q to exit of the program (bare_exit_ms: of the bare window)
//   window_gone_ms  q to the window's leaving the screen, which is what the player sees of a
//                   quit (the bare window's goes with its process)
// and the raw figures beside them. Read the medians: each repetition is one pair.
//
// The settled frame: for the program, the window shows the blank sheet of tests/golden exactly
// at a few probe areas (the middle, the "Loaded List" box, the menu row); for the bare window, a
// grey middle. The server's root is black, so nothing reads as settled before a frame shows.
//
// Set VELLICOR_BENCH_DISPLAY (for instance ":99") to measure on a running X server instead,
// VELLICOR_BENCH_IDLE_SECONDS to shorten the wait while trying things out, and
// VELLICOR_BENCH_PROGRAM to measure another build of the program (a copy of its folder).
#include <benchmark/benchmark.h>

// Before X11, whose macros (None, Bool) would break the test framework's headers.
#include "support/golden.h"

#include <X11/keysym.h>
#include <sys/syscall.h>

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
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/paths.h"
#include "tools/window_pixels.h"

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

    pid_t pid() const { return pid_; }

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
        // Appended: ":" + read_display_number(...) trips GCC 12's -Wrestrict at -O3.
        return std::string(":").append(read_display_number(ready.read_end));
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

// What a program's window shows once it has settled: these areas hold exactly these pixels.
struct SettledPicture {
    std::vector<ProbeArea> areas;
    std::vector<std::vector<uint32_t>> expected;

    bool shown_in(Display* display, Window window) const {
        for (size_t i = 0; i < areas.size(); ++i) {
            if (read_area(display, window, areas[i]) != expected[i]) return false;
        }
        return true;
    }
};

// The blank sheet with the main menu, as the tests hold it.
SettledPicture program_settled_picture() {
    Frame golden;
    if (!read_frame_png(source_path("tests/golden/sheet_blank_start.png"), golden)) {
        throw std::runtime_error("cannot read tests/golden/sheet_blank_start.png");
    }
    // The middle of the background, the "Loaded List" title and the top of its box, the menu.
    SettledPicture picture{{{396, 340, 8, 8}, {632, 244, 168, 30}, {0, 624, 320, 16}}, {}};
    for (const ProbeArea& area : picture.areas) picture.expected.push_back(frame_area(golden, area));
    return picture;
}

// The bare window's grey.
SettledPicture bare_settled_picture() {
    return {{{396, 340, 8, 8}}, {std::vector<uint32_t>(64, 0x808080u)}};
}

// The server drops a window only when it notices its client has gone; the next start must not
// find the last one's window.
bool no_window_titled(Display* display, const std::string& title) {
    const auto deadline = Clock::now() + END_LIMIT;
    while (find_titled_window(display, title)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(POLL_PERIOD);
    }
    return true;
}

// A key press and release of the letter, sent to the window the way a server delivers them.
void press_key(Display* display, Window window, KeySym symbol) {
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.x = event.xkey.y = 1;
    event.xkey.x_root = event.xkey.y_root = 1;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, symbol);
    event.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    event.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
    XFlush(display);
}

// ---- one run of one program ----

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// CPU time of all the process's threads: the scheduler's own count (the tick counts of
// /proc/<pid>/stat sample at 100 Hz and misjudge a program that wakes 60 times a second).
double cpu_seconds(pid_t pid) {
    const std::string task_folder = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    for (const auto& task : std::filesystem::directory_iterator(task_folder)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long run_ns = 0;
        if (in >> run_ns) total += static_cast<double>(run_ns) / 1e9;
    }
    return total;
}

// Peak resident memory so far, in MiB.
double peak_resident_mib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;  // kB
    }
    throw std::runtime_error("no VmHWM in /proc/<pid>/status");
}

// When the window left the screen (unmapped or destroyed) and when the process ended, each
// seen as it happens: the server's notice on the window, and a pidfd that becomes readable.
struct Ends {
    std::optional<Clock::time_point> window;
    std::optional<Clock::time_point> process;
};

bool window_left(Display* display, Window window) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if ((event.type == UnmapNotify && event.xunmap.window == window) ||
            (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
            return true;
        }
    }
    return false;
}

Ends wait_for_ends(Child& child, Display* display, Window window, Clock::duration limit) {
    Ends ends;
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, child.pid(), 0));
    if (fd < 0) {
        if (child.wait_for_exit(limit)) ends.process = Clock::now();
        return ends;
    }
    const auto deadline = Clock::now() + limit;
    while (!ends.process && Clock::now() < deadline) {
        if (!ends.window && window_left(display, window)) ends.window = Clock::now();
        pollfd ready[] = {{fd, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        poll(ready, ends.window ? 1 : 2, static_cast<int>(std::max<int64_t>(left.count(), 0)) + 1);
        if (ready[0].revents & POLLIN) ends.process = Clock::now();
    }
    close(fd);
    if (ends.process && !child.wait_for_exit(END_LIMIT)) ends.process.reset();
    if (!ends.window && window_left(display, window)) ends.window = ends.process;
    return ends;
}

struct Figures {
    double startup_ms = 0;  // launch to settled frame, plus q to exit
    double peak_mib = 0;
    double idle_cpu_percent = 0;
    double exit_ms = 0;         // q to the process's end
    double window_gone_ms = 0;  // q to the window's leaving the screen
};

struct Subject {
    std::vector<std::string> command;
    std::string title;
    SettledPicture settled;
};

double idle_seconds() {
    const char* given = std::getenv("VELLICOR_BENCH_IDLE_SECONDS");
    return given && *given ? std::stod(given) : 10.0;
}

Figures run_once(XServer& server, const Subject& subject) {
    Display* display = server.display();
    if (!no_window_titled(display, subject.title)) {
        throw std::runtime_error("a window titled \"" + subject.title + "\" stays open");
    }
    const auto launched = Clock::now();
    Child child(spawn({subject.command, environment_for(server.name()), {}, -1, false}));
    const auto deadline = launched + START_LIMIT;
    Window window = 0;
    while (!window || !subject.settled.shown_in(display, window)) {
        if (child.wait_for_exit(0s)) throw std::runtime_error(subject.title + " ended at start");
        if (Clock::now() >= deadline) throw std::runtime_error(subject.title + " never settled");
        if (!window) window = find_titled_window(display, subject.title);
        std::this_thread::sleep_for(POLL_PERIOD);
    }
    const auto settled = Clock::now();
    Figures figures;
    const double cpu_before = cpu_seconds(child.pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(idle_seconds()));
    figures.idle_cpu_percent = 100 * (cpu_seconds(child.pid()) - cpu_before) / idle_seconds();
    figures.peak_mib = peak_resident_mib(child.pid());
    // Notices about an earlier run's window are dropped first: a new client's window may get
    // the same id.
    XSync(display, True);
    XSelectInput(display, window, StructureNotifyMask);
    XSync(display, False);
    const auto pressed = Clock::now();
    press_key(display, window, XK_q);
    const Ends ends = wait_for_ends(child, display, window, END_LIMIT);
    if (!ends.process) throw std::runtime_error(subject.title + " ignored q");
    figures.exit_ms = milliseconds(*ends.process - pressed);
    figures.window_gone_ms = milliseconds(ends.window.value_or(*ends.process) - pressed);
    figures.startup_ms = milliseconds(settled - launched) + figures.exit_ms;
    return figures;
}

void BM_WindowAgainstBareWindow(benchmark::State& state) {
    try {
        XServer& server = x_server();
        const char* other = std::getenv("VELLICOR_BENCH_PROGRAM");
        const Subject program{{other && *other ? other : program_path("vellicor")},
                              "Vellicor (RQG character utility) version 2.0.0",
                              program_settled_picture()};
        const std::string bare_title = "bare window";
        const Subject bare{{BARE_WINDOW_PATH, bare_title}, bare_title, bare_settled_picture()};
        for (auto _ : state) {
            const Figures ours = run_once(server, program);
            const Figures base = run_once(server, bare);
            state.SetIterationTime(ours.startup_ms / 1000);
            state.counters["startup_ratio"] = ours.startup_ms / base.startup_ms;
            state.counters["startup_ms"] = ours.startup_ms;
            state.counters["bare_startup_ms"] = base.startup_ms;
            state.counters["extra_MiB"] = ours.peak_mib - base.peak_mib;
            state.counters["peak_MiB"] = ours.peak_mib;
            state.counters["bare_peak_MiB"] = base.peak_mib;
            state.counters["idle_cpu_pct"] = ours.idle_cpu_percent;
            state.counters["bare_idle_cpu_pct"] = base.idle_cpu_percent;
            state.counters["exit_ms"] = ours.exit_ms;
            state.counters["bare_exit_ms"] = base.exit_ms;
            state.counters["window_gone_ms"] = ours.window_gone_ms;
            state.counters["bare_window_gone_ms"] = base.window_gone_ms;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

}  // namespace

// Each repetition is one pair of whole runs; the medians are the figures to read.
BENCHMARK(BM_WindowAgainstBareWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);

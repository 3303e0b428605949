// An X display that lets a program in only so far, for the real-window tests: its first
// connections are passed through to a real display, every later one is accepted and closed at
// once (a server that is resetting or refusing). With "cut", the last connection passed
// through is closed as soon as the real display has answered it once: the client is connected,
// and then the connection breaks. Prints its display number, then serves until it is ended
// (SIGTERM or SIGINT).
//
// usage: fake_display <real display, as ":5"> <connections passed through> [cut]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t ending = 0;

std::string socket_path(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }
std::string lock_path(int display) { return "/tmp/.X" + std::to_string(display) + "-lock"; }

sockaddr_un address_of(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// Takes the first free display number the way X servers do, by its lock file; -1 when none.
int take_display(int& listener) {
    for (int display = 90; display < 200; ++display) {
        const int lock = open(lock_path(display).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (lock < 0) continue;
        close(lock);
        listener = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = address_of(socket_path(display));
        if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener, 8) == 0) {
            return display;
        }
        close(listener);
        unlink(lock_path(display).c_str());
    }
    return -1;
}

int connect_to(int display) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = address_of(socket_path(display));
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Moves what is waiting on `from` to `to`; false when either side has gone.
bool pass_on(int from, int to) {
    char buffer[65536];
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got <= 0) return false;
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = write(to, buffer + sent, static_cast<size_t>(got - sent));
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

// fds[0] listens; then pairs: a client and its connection to the real display.
void serve(std::vector<pollfd>& fds, int real_display, int pass_through, bool cut) {
    int cut_client = -1;
    while (!ending) {
        if (poll(fds.data(), fds.size(), -1) < 0) continue;  // interrupted: look at `ending`
        if (fds[0].revents & POLLIN) {
            const int client = accept(fds[0].fd, nullptr, nullptr);
            const int server = pass_through > 0 ? connect_to(real_display) : -1;
            if (client >= 0 && server >= 0) {
                if (--pass_through == 0 && cut) cut_client = client;
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            } else {
                if (client >= 0) close(client);
                if (server >= 0) close(server);
            }
        }
        for (size_t i = 1; i + 1 < fds.size();) {
            const bool answered = fds[i + 1].revents != 0;
            const bool ok = (!fds[i].revents || pass_on(fds[i].fd, fds[i + 1].fd)) &&
                            (!answered || pass_on(fds[i + 1].fd, fds[i].fd)) &&
                            !(answered && fds[i].fd == cut_client);
            if (ok) {
                i += 2;
                continue;
            }
            close(fds[i].fd);
            close(fds[i + 1].fd);
            const auto pair = fds.begin() + static_cast<std::ptrdiff_t>(i);
            fds.erase(pair, pair + 2);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool cut = argc == 4 && std::string(argv[3]) == "cut";
    if ((argc != 3 && !cut) || argv[1][0] != ':') {
        std::fprintf(stderr,
                     "usage: fake_display <real display, as :5> <connections passed through> [cut]\n");
        return 2;
    }
    const int real_display = std::atoi(argv[1] + 1);
    const int pass_through = std::atoi(argv[2]);
    std::signal(SIGTERM, [](int) { ending = 1; });
    std::signal(SIGINT, [](int) { ending = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    int listener = -1;
    const int display = take_display(listener);
    if (display < 0) {
        std::fprintf(stderr, "fake_display: no free display number\n");
        return 1;
    }
    std::printf("%d\n", display);
    std::fflush(stdout);
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    serve(fds, real_display, pass_through, cut);
    unlink(socket_path(display).c_str());
    unlink(lock_path(display).c_str());
    return 0;
}

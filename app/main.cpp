// The program: enters its own folder and runs under the window host.
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "console/glut_host.h"
#include "core/startup.h"

namespace {

// Pictures, character files and batch files are all named relative to the program's folder,
// wherever the program was started from.
bool enter_program_folder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
        std::fprintf(stderr, "Vellicor: cannot find the program's own folder.\n");
        return false;
    }
    path.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "Vellicor: cannot enter the program's folder %s: %s\n",
                     folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int main() {
    if (!enter_program_folder()) return 1;
    const int status = run_window_host([] { run_program(); });
    // The program has closed its files; what is left to tear down (the GL driver's threads,
    // the window's server resources) goes with the process at once, as the server drops a
    // client's window when its connection closes.
    std::fflush(nullptr);
    std::_Exit(status);
}

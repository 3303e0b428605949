#include "support/unprivileged_user.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr uid_t NOBODY = 65534;

void hand_over(const fs::path& path) {
    if (lchown(path.c_str(), NOBODY, NOBODY) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to the unprivileged user");
}

}  // namespace

// The effective ids change for every thread of the process, the program's thread included, and
// they come back: the test ends as root and removes its folder.
UnprivilegedUser::UnprivilegedUser(const std::string& folder) {
    if (geteuid() != 0) return;
    hand_over(folder);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        hand_over(entry.path());
    if (setegid(NOBODY) != 0 || seteuid(NOBODY) != 0)
        throw std::runtime_error("cannot work as the unprivileged user");
    switched_ = true;
}

UnprivilegedUser::~UnprivilegedUser() {
    if (!switched_) return;
    if (seteuid(0) != 0 || setegid(0) != 0) std::terminate();
}

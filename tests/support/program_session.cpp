/*
 * Sets up the program for whole-program tests. ProgramFolderCopy makes a fresh temporary folder
 * holding the built program's pictures and, optionally, an empty data folder. ProgramSession
 * starts run_program under a headless host working in that folder. Members are built in
 * declaration order, so the folder exists before the host starts.
 */
#include "support/program_session.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "core/startup.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

std::string fresh_folder_name() {
    // The counter is atomic, so sessions created on different threads still get different numbers.
    static std::atomic<int> counter{0};
    return (fs::temp_directory_path() /
            ("vellicor_program_" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
        .string();
}

}  // namespace

ProgramFolderCopy::ProgramFolderCopy(const std::vector<std::string>& left_out, bool with_data)
    : path_(fresh_folder_name()) {
    // Clears anything left under this name by an earlier run that had the same process id.
    fs::remove_all(path_);
    fs::create_directories(fs::path(path_) / "images");
    if (with_data) fs::create_directories(fs::path(path_) / "data");
    for (const auto& picture : fs::directory_iterator(program_path("images")))
        fs::copy_file(picture.path(), fs::path(path_) / "images" / picture.path().filename());
    for (const std::string& name : left_out) fs::remove(fs::path(path_) / "images" / name);
}

ProgramFolderCopy::~ProgramFolderCopy() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

HeadlessOptions in_folder(const std::string& folder) {
    HeadlessOptions options;
    options.working_directory = folder;
    return options;
}

ProgramSession::ProgramSession(const std::vector<std::string>& left_out, bool with_data)
    : folder(left_out, with_data), host([] { run_program(); }, in_folder(folder.path())) {
    // The first wait comes before the roster list's first frame: let the menu settle.
    host.run();
}

void type_line(HeadlessHost& host, const std::string& text) { host.type(text + "\r"); }

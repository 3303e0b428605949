// The whole program under the headless host, started in a private copy of its folder so that
// what it saves lands in a data folder of the test's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/headless_host.h"

// A copy of the program's folder (pictures and an empty data folder), removed again at the end.
class ProgramFolderCopy {
public:
    // `left_out`: pictures not copied; `with_data`: whether the data folder exists.
    explicit ProgramFolderCopy(const std::vector<std::string>& left_out = {}, bool with_data = true);
    ~ProgramFolderCopy();
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;
    const std::string& path() const { return path_; }
    std::string data_file(const std::string& name) const { return path_ + "/data/" + name; }

private:
    std::string path_;
};

HeadlessOptions in_folder(const std::string& folder);

// The program from start-up, waiting in the main menu.
struct ProgramSession {
    explicit ProgramSession(const std::vector<std::string>& left_out = {}, bool with_data = true);
    ProgramFolderCopy folder;
    HeadlessHost host;
};

// Types a line and Enter.
void type_line(HeadlessHost& host, const std::string& text);

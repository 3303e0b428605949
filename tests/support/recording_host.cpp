/*
 * Stands in as the runtime's host while alive, keeping each error dialog and critical message and
 * answering dialogs with `answer`.
 */
#include "support/recording_host.h"

#include <cstdlib>

RecordingHost::RecordingHost() {
    rt_host_install(this);
}

RecordingHost::~RecordingHost() {
    rt_host_install(nullptr);
}

std::vector<int> RecordingHost::error_numbers() const {
    std::vector<int> numbers;
    for (const Dialog& dialog : dialogs) {
        size_t hash = dialog.title.rfind('#');
        // The number is read after the last '#' in the title, so "Error #53" gives 53.
        numbers.push_back(hash == std::string::npos ? -1 : std::atoi(dialog.title.c_str() + hash + 1));
    }
    return numbers;
}

DialogAnswer RecordingHost::ask_error(const std::string& title, const std::string& text) {
    dialogs.push_back({title, text});
    return answer;
}

void RecordingHost::show_critical(const std::string& message) {
    critical_messages.push_back(message);
}

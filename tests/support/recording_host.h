// A host for unit tests of the runtime: installs itself for its lifetime, records every error
// dialog (title and text) and critical message, and answers dialogs with `answer`; time stands
// still and nothing is drawn (a frame counts as shown as it is handed over).
#pragma once

#include <string>
#include <vector>

#include "console/host.h"

class RecordingHost : public Host {
public:
    struct Dialog {
        std::string title;
        std::string text;
    };

    RecordingHost();
    ~RecordingHost() override;

    // The error number of every recorded dialog, in order (-1 for a title without one).
    std::vector<int> error_numbers() const;

    double now() override { return 0; }
    void wait_until(double, WakeOn) override {}
    void idle_poll() override {}
    void present(const Frame& frame) override { rt_host_frame_shown(frame.number); }
    DialogAnswer ask_error(const std::string& title, const std::string& text) override;
    void show_critical(const std::string& message) override;
    void window_request(const WindowRequest&) override {}
    void program_ended(int) override {}

    std::vector<Dialog> dialogs;
    std::vector<std::string> critical_messages;
    DialogAnswer answer = DialogAnswer::yes;
};

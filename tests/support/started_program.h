// The program after start-up, parked on the headless host, running whatever the test hands it:
// for operations that need the shared state, the screens and the glyph pictures of a real
// start-up but not the main menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/headless_host.h"

class StartedProgram {
public:
    // Runs start_up() in the program folder and waits for the first action.
    StartedProgram();
    // The same in another folder, such as a private copy of the program folder.
    explicit StartedProgram(const std::string& folder);
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Runs `action` on the program thread, then lets the program settle. An action that waits
    // for input is still running when this returns; input scripted afterwards reaches it.
    void run(std::function<void()> action);
    HeadlessHost& host() { return host_; }
    // Keys that reached the waiting loop between actions, in order: what the actions left queued.
    const std::vector<std::string>& keys_left() const { return keys_left_; }

private:
    void program();

    std::function<void()> action_;
    std::vector<std::string> keys_left_;
    HeadlessHost host_;
};

#include "support/started_program.h"

#include <utility>

#include "console/rt.h"
#include "core/startup.h"
#include "support/paths.h"
#include "support/program_session.h"

namespace {

// A control byte that no test types: the waiting loop takes it as "run the action now".
const std::string RUN_ACTION = "\x01";

}  // namespace

StartedProgram::StartedProgram() : StartedProgram(program_path("")) {}

StartedProgram::StartedProgram(const std::string& folder)
    : host_([this] { program(); }, in_folder(folder)) {}

void StartedProgram::run(std::function<void()> action) {
    action_ = std::move(action);
    host_.key(RUN_ACTION);
}

void StartedProgram::program() {
    start_up();
    for (;;) {
        std::string key = rt_inkey();
        if (key.empty()) continue;
        if (key != RUN_ACTION) {
            keys_left_.push_back(std::move(key));
            continue;
        }
        const std::function<void()> action = std::exchange(action_, nullptr);
        if (action) action();
    }
}

// Produces, without a window, the picture that the window shows for the real program started in
// a program folder: the screen once the program has settled, or (--dialog K) the screen while
// its error dialog K (counting from 0) is open. Every dialog is answered Yes. Before that, the
// steps given run in order: --type KEYS types each byte as a key and lets the program settle,
// --wait SECONDS lets that much time pass, --click X,Y clicks the left button at a pixel of the
// visible screen, --move X,Y puts the pointer there. With --dialog, standard output names where
// the middle of each button stands ("dialog <title> Yes=<x>,<y> No=<x>,<y>").
//
// usage: headless_frame <program folder> <out.png>
//        [--type KEYS | --wait SECONDS | --click X,Y | --move X,Y]... [--dialog K]
// Exit status 0 when written; 3 when the program raised fewer than K + 1 errors; 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/headless_host.h"
#include "console/window_pictures.h"
#include "dialog_witness.h"
#include "core/startup.h"
#include "support/golden.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: headless_frame <program folder> <out.png> "
                         "[--type KEYS | --wait SECONDS | --click X,Y | --move X,Y]... "
                         "[--dialog K]\n");
    return 2;
}

struct Step {
    enum class Kind { type, wait, click, move } kind;
    std::string keys;
    double seconds = 0;
    float x = 0, y = 0;
};

bool read_click(const std::string& at, Step& step) {
    const size_t comma = at.find(',');
    if (comma == std::string::npos) return false;
    step.x = std::strtof(at.substr(0, comma).c_str(), nullptr);
    step.y = std::strtof(at.substr(comma + 1).c_str(), nullptr);
    return true;
}

// The steps and the dialog asked for; false on bad use.
bool read_arguments(int argc, char** argv, std::vector<Step>& steps, long& dialog) {
    for (int i = 3; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return false;
        if (option == "--type") {
            steps.push_back({Step::Kind::type, argv[i + 1]});
        } else if (option == "--wait") {
            steps.push_back({Step::Kind::wait, "", std::strtod(argv[i + 1], nullptr)});
        } else if (option == "--click" || option == "--move") {
            steps.push_back({option == "--click" ? Step::Kind::click : Step::Kind::move, ""});
            if (!read_click(argv[i + 1], steps.back())) return false;
        } else if (option == "--dialog" && i + 2 == argc) {
            dialog = std::strtol(argv[i + 1], nullptr, 10);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Step> steps;
    long dialog = -1;
    if (argc < 3 || !read_arguments(argc, argv, steps, dialog)) return usage();
    HeadlessOptions options;
    options.working_directory = argv[1];

    // The headless host installs itself before the program starts; the witness goes in front
    // of it on the program's first statement.
    DialogWitness* witness = nullptr;
    HeadlessHost host(
        [&] {
            static DialogWitness installed(*rt_host());
            witness = &installed;
            rt_host_install(witness);
            run_program();
        },
        options);
    host.run();
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Kind::type: host.type(step.keys); break;
            case Step::Kind::wait: host.run_for(step.seconds); break;
            case Step::Kind::click: host.click(step.x, step.y); break;
            case Step::Kind::move: host.move(step.x, step.y); break;
        }
    }

    Frame picture;
    if (dialog < 0) {
        picture = witness && !witness->shown().pixels.empty() ? witness->shown() : initial_screen();
    } else if (!witness || static_cast<size_t>(dialog) >= witness->seen().size()) {
        std::fprintf(stderr, "headless_frame: the program raised no error dialog %ld\n", dialog);
        return 3;
    } else {
        const DialogWitness::Seen& seen = witness->seen()[static_cast<size_t>(dialog)];
        picture = dialog_picture(seen);
        std::printf("%s\n", dialog_buttons_line(seen).c_str());
    }
    if (!write_frame_png(picture, argv[2])) {
        std::fprintf(stderr, "headless_frame: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}

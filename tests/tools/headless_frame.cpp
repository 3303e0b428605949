// Produces, without a window, the picture that the window shows for the real program started in
// a program folder: the screen once the program has settled, or (--dialog K) the screen while
// its error dialog K (counting from 0) is open. Every dialog is answered Yes.
//
// usage: headless_frame <program folder> <out.png> [--dialog K]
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
    std::fprintf(stderr, "usage: headless_frame <program folder> <out.png> [--dialog K]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--dialog")) return usage();
    const long dialog = argc == 5 ? std::strtol(argv[4], nullptr, 10) : -1;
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

    Frame picture;
    if (dialog < 0) {
        picture = witness && !witness->shown().pixels.empty() ? witness->shown() : initial_screen();
    } else if (!witness || static_cast<size_t>(dialog) >= witness->seen().size()) {
        std::fprintf(stderr, "headless_frame: the program raised no error dialog %ld\n", dialog);
        return 3;
    } else {
        const DialogWitness::Seen& seen = witness->seen()[static_cast<size_t>(dialog)];
        picture = draw_dialog(seen.under, seen.box);
    }
    if (!write_frame_png(picture, argv[2])) {
        std::fprintf(stderr, "headless_frame: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}

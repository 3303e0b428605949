// A small program under the real window host that reports what reaches it, for the
// real-window tests: each key and mouse state as a line on standard output, its own screen as
// a PNG (the path given) so that a screenshot can be held against the pixels it presented, and
// for each dialog the picture the window must show (<path>.dialog.png) and where the
// buttons stand.
//
// Keys with a meaning: e raises an error (then "after error"), c a critical error, s shows a
// wider screen, x ends with status 7, q ends in order (status 0).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/glut_host.h"
#include "console/rt.h"
#include "console/window_pictures.h"
#include "dialog_witness.h"
#include "support/golden.h"

namespace {

constexpr int32_t WIDTH = 320;
constexpr int32_t HEIGHT = 200;

// Distinct colours, and alphas from 0 to 255 (blended over the new image's transparent black),
// so that a window that scaled, shifted, blended or dropped a channel shows another picture.
void draw_pattern() {
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            const int32_t alpha = (x + y) % 3 == 0 ? (x * y) & 255 : 255;
            rt_line(x, y, x, y, rt_rgba32((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255, alpha),
                    LineKind::line);
        }
    }
    rt_color(rt_rgb(255, 255, 0), rt_rgb(0, 0, 128));
    rt_print_string_at(8, 8, "Window probe");
}

void write_png(const Frame& frame, const std::string& path) {
    if (!write_frame_png(frame, path)) {
        std::fprintf(stderr, "window_probe: cannot write %s\n", path.c_str());
    }
}

Frame frame_of(ImageHandle image) {
    return Frame{rt_image_width(image), rt_image_height(image), rt_image_pixels(image)};
}

// The picture the window must show while the dialog is open, and where its buttons stand.
void describe_dialog(const DialogWitness::Seen& seen, const std::string& picture_path) {
    write_png(dialog_picture(seen), picture_path);
    std::printf("%s\n", dialog_buttons_line(seen).c_str());
    std::fflush(stdout);
}

void report_key(const std::string& key) {
    std::printf("key");
    for (unsigned char byte : key) std::printf(" %02x", byte);
    std::printf("\n");
}

void act_on(const std::string& key) {
    if (key == "e") {
        rt_raise_error(RT_ERROR_INVALID_HANDLE);
        std::printf("after error\n");
    } else if (key == "c") {
        rt_critical_error("Division by zero");
    } else if (key == "s") {
        ImageHandle wide = rt_new_image(480, 400);
        rt_screen(wide);
        std::printf("screen 480x400\n");
    } else if (key == "x") {
        throw ProgramExit{7};
    } else if (key == "q") {
        rt_exit_program();
    }
}

void probe(const std::string& png_path) {
    static DialogWitness witness(*rt_host());
    rt_host_install(&witness);
    witness.on_dialog([&](const DialogWitness::Seen& seen) {
        describe_dialog(seen, png_path + ".dialog.png");
    });
    rt_set_window_title("Vellicor window probe");
    rt_move_window(20, 20);
    ImageHandle screen = rt_new_image(WIDTH, HEIGHT);
    rt_screen(screen);
    draw_pattern();
    write_png(frame_of(screen), png_path);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const std::string key = rt_inkey();
        if (!key.empty()) {
            report_key(key);
            std::fflush(stdout);
            act_on(key);
        }
        while (rt_mouse_input()) {
            std::printf("mouse %d %d %d %d %d %d\n", static_cast<int>(rt_mouse_x()),
                        static_cast<int>(rt_mouse_y()), rt_mouse_button(1) ? 1 : 0,
                        rt_mouse_button(2) ? 1 : 0, rt_mouse_button(3) ? 1 : 0, rt_mouse_wheel());
        }
        std::fflush(stdout);
        rt_statement_event();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_probe <picture.png>\n");
        return 2;
    }
    const std::string png_path = argv[1];
    const int status = run_window_host([&] { probe(png_path); });
    // As the program does: the window is still open, and taking the GL driver down in order
    // is no part of what is tested (under the leak checker it would count its allocations).
    std::fflush(stdout);
    std::_Exit(status);
}

// A host that sits between the runtime and the real host and remembers, for each dialog,
// the frame the window was showing when it opened, so that a tool can draw what the window
// must show. Install it on the program thread, in front of the host already installed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/host.h"
#include "console/window_pictures.h"

class DialogWitness final : public Host {
public:
    struct Seen {
        DialogBox box;
        Frame under;  // empty: the window's initial screen
        // The window's size then, the visible screen's (0 x 0 before the program chose one).
        int32_t width = 0, height = 0;
    };

    explicit DialogWitness(Host& inner) : inner_(inner) {}
    // Called with each dialog (error or critical) before the real host shows it.
    void on_dialog(std::function<void(const Seen&)> callback) { on_dialog_ = std::move(callback); }

    double now() override { return inner_.now(); }
    void wait_until(double deadline, WakeOn wake) override { inner_.wait_until(deadline, wake); }
    void idle_poll() override { inner_.idle_poll(); }
    void present(const Frame& frame) override {
        shown_ = frame;
        inner_.present(frame);
    }
    DialogAnswer ask_error(const std::string& title, const std::string& text) override {
        witness(DialogBox{title, text, {"Yes", "No"}});
        return inner_.ask_error(title, text);
    }
    void show_critical(const std::string& message) override {
        witness(DialogBox{"Critical Error", message, {"OK"}});
        inner_.show_critical(message);
    }
    void window_request(const WindowRequest& request) override { inner_.window_request(request); }
    void program_ended(int status) override { inner_.program_ended(status); }

    const std::vector<Seen>& seen() const { return seen_; }
    const Frame& shown() const { return shown_; }

private:
    void witness(DialogBox box) {
        Seen seen{std::move(box), shown_};
        rt_host_visible_size(seen.width, seen.height);
        seen_.push_back(std::move(seen));
        if (on_dialog_) on_dialog_(seen_.back());
    }

    Host& inner_;
    Frame shown_;
    std::vector<Seen> seen_;
    std::function<void(const Seen&)> on_dialog_;
};

// The picture the window shows with the dialog open.
inline Frame dialog_picture(const DialogWitness::Seen& seen) {
    return draw_dialog(seen.under, seen.box, seen.width, seen.height);
}

// "dialog <title> <button>=<x>,<y>...": where the middle of each button stands in the window.
inline std::string dialog_buttons_line(const DialogWitness::Seen& seen) {
    const Frame picture = dialog_picture(seen);
    const DialogLayout layout = layout_dialog(picture.width, picture.height, seen.box);
    std::string line = "dialog " + seen.box.title;
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const DialogRect& b = layout.buttons[i];
        line += " " + seen.box.buttons[i] + "=" + std::to_string(b.x + b.width / 2) + "," +
                std::to_string(b.y + b.height / 2);
    }
    return line;
}

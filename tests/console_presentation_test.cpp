// What presentation hands a host while the program waits: the same frame version while the
// picture stays the same (so a host neither compares nor copies it), and, once the program has
// settled, a wait for input instead of another poll.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "support/recording_host.h"

namespace {

// Time moves 1/60 s per poll or wait for input; every frame's version is kept.
class PollingHost final : public RecordingHost {
public:
    double now() override { return clock; }
    void idle_poll() override {
        ++polls;
        clock += 1.0 / 60;
    }
    void wait_for_input() override {
        ++input_waits;
        clock += 1.0 / 60;
    }
    void present(const Frame& frame) override {
        versions.push_back(frame.version);
        pixels = frame.pixels;
    }

    double clock = 0;
    int polls = 0;
    int input_waits = 0;
    std::vector<uint64_t> versions;
    std::vector<uint32_t> pixels;
};

class ConsolePresentation : public ::testing::Test {
protected:
    void SetUp() override { rt_host_reset_runtime(); }
    void TearDown() override { rt_host_reset_runtime(); }
};

void draw_dot(Colour colour) {
    rt_line(3, 2, 3, 2, colour, LineKind::line);
}

}  // namespace

// A frame keeps its version until a pixel of the visible screen really changes: drawing the
// same pixels again, or nothing at all, hands over the same picture.
TEST_F(ConsolePresentation, VersionMovesOnOnlyWhenAPixelChanges) {
    const struct {
        const char* what;
        std::function<void()> draw;
        bool changes;
    } cases[] = {
        {"nothing drawn", [] {}, false},
        {"the same pixel drawn again", [] { draw_dot(0xFF00FF00u); }, false},
        {"colours set, nothing drawn", [] { rt_color(0xFF123456u); }, false},
        {"a pixel changed", [] { draw_dot(0xFFFF0000u); }, true},
        {"the screen switched to a different picture", [] { rt_screen(rt_new_image(8, 4)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt_host_reset_runtime();
        PollingHost host;
        rt_screen(rt_new_image(8, 4));
        draw_dot(0xFF00FF00u);
        rt_display();
        c.draw();
        rt_display();
        ASSERT_EQ(host.versions.size(), 2u);
        EXPECT_EQ(host.versions[1] != host.versions[0], c.changes);
        EXPECT_EQ(host.pixels, rt_image_pixels(rt_visible_screen()));
    }
}

// A loop that polls and redraws the same picture settles after a tenth of a second and then
// waits for input; a loop whose picture changes, that reads the clock or that takes input on
// every pass keeps polling.
TEST_F(ConsolePresentation, EmptyPollsWaitForInputOnceTheProgramHasSettled) {
    const struct {
        const char* what;
        std::function<void(int)> pass;
        bool settles;
    } cases[] = {
        {"the same picture", [](int) { draw_dot(0xFF00FF00u); }, true},
        {"a changing picture", [](int i) { draw_dot(0xFF000000u | static_cast<Colour>(i)); }, false},
        {"the clock read", [](int) { (void)rt_timer(); }, false},
        {"a key taken", [](int) { rt_host_push_key("k"); (void)rt_inkey(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt_host_reset_runtime();
        PollingHost host;
        rt_screen(rt_new_image(8, 4));
        for (int i = 0; i < 60; ++i) {
            c.pass(i);
            rt_display();
            (void)rt_inkey();
        }
        if (c.settles) {
            EXPECT_GE(host.polls, 6) << "a tenth of a second of polls first";
            EXPECT_LE(host.polls, 8);
            EXPECT_EQ(host.polls + host.input_waits, 60);
        } else {
            EXPECT_EQ(host.input_waits, 0);
        }
    }
}

// Under automatic presentation, a settled program that draws something new shows it and polls
// again instead of waiting for input.
TEST_F(ConsolePresentation, ADrawingEndsTheSettledWait) {
    PollingHost host;
    rt_screen(rt_new_image(8, 4));
    for (int i = 0; i < 30; ++i) (void)rt_inkey();
    ASSERT_GT(host.input_waits, 0);
    const int waits = host.input_waits;
    draw_dot(0xFFFF0000u);
    (void)rt_inkey();
    EXPECT_EQ(host.input_waits, waits) << "the change is shown first";
    EXPECT_EQ(host.pixels, rt_image_pixels(rt_visible_screen()));
}

// An error dialog stands over what the program has drawn on its visible screen so far: a screen
// switched to and drawn on, with no wait since, is handed over before the dialog is asked, in
// either presentation mode and whatever its size.
TEST_F(ConsolePresentation, AnErrorDialogIsAskedOverTheVisibleScreenAsDrawnSoFar) {
    struct FrameAtDialog final : RecordingHost {
        void present(const Frame& frame) override { shown = frame; }
        DialogAnswer ask_error(const std::string& title, const std::string& text) override {
            under.push_back(shown);
            return RecordingHost::ask_error(title, text);
        }
        Frame shown;
        std::vector<Frame> under;
    };
    const struct {
        const char* what;
        bool automatic;
        int32_t width, height;
    } cases[] = {
        {"automatic, a smaller screen", true, 320, 275},
        {"manual, a smaller screen", false, 480, 400},
        {"automatic, another screen of the same size", true, 800, 688},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt_host_reset_runtime();
        FrameAtDialog host;
        const ImageHandle sheet = rt_new_image(800, 688);
        rt_screen(sheet);
        rt_cls(0, 0xFF0000FFu);
        rt_display();
        if (c.automatic) rt_auto_display_on();
        const ImageHandle dialog = rt_new_image(c.width, c.height);
        rt_screen(dialog);
        rt_cls(0, 0xFF00FF00u);
        rt_print_string("SAVE PC", EndLine::yes);
        rt_raise_error(RT_ERROR_PATH_NOT_FOUND);
        ASSERT_EQ(host.under.size(), 1u);
        EXPECT_EQ(host.under[0].width, c.width);
        EXPECT_EQ(host.under[0].height, c.height);
        EXPECT_EQ(host.under[0].pixels, rt_image_pixels(dialog));
    }
}

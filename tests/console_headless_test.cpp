// Scripted sessions on the headless host: typing over a picture, error dialogs, pause, the
// scripted mouse, how a program ends, and the guard against runs that never settle.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "console/headless_host.h"
#include "console/rt.h"
#include "support/golden.h"

namespace {

constexpr int32_t WIDTH = 320;
constexpr int32_t HEIGHT = 275;

// The pixels of text cell (row, column), row by row.
std::vector<uint32_t> cell(const std::vector<uint32_t>& pixels, int32_t row, int32_t column) {
    std::vector<uint32_t> result;
    for (int32_t y = 16 * (row - 1); y < 16 * row; ++y) {
        const auto first = pixels.begin() + y * WIDTH + 8 * (column - 1);
        result.insert(result.end(), first, first + 8);
    }
    return result;
}

// Diagonal stripes in several colours: every cell holds many different pixels.
ImageHandle striped_picture() {
    const ImageHandle picture = rt_new_image(WIDTH, HEIGHT);
    const ImageHandle target = rt_dest();
    rt_set_dest(picture);
    for (int32_t k = -HEIGHT; k < WIDTH; ++k) {
        const int32_t step = k + HEIGHT;  // never negative
        const Colour colour = rt_rgb(40 + step * 7 % 180, 60 + step * 13 % 150, 90 + step * 3 % 160);
        rt_line(k, 0, k + HEIGHT, HEIGHT, colour, LineKind::line);
    }
    rt_set_dest(target);
    return picture;
}

struct MouseRecord {
    float x, y;
    int32_t left, right, wheel;
    bool operator==(const MouseRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MouseRecord& r) {
    return out << "(" << r.x << ", " << r.y << " L" << r.left << " R" << r.right << " W"
               << r.wheel << ")";
}

}  // namespace

// A line typed in print mode 2 over a picture: the cell a Backspace erased shows the picture
// again exactly, the glyphs leave the picture visible around them, and the whole frame matches
// its golden image.
TEST(ConsoleHeadless, LineTypedOverAPictureErasesBackToThePicture) {
    ImageHandle picture = RT_INVALID_IMAGE;
    ImageHandle screen = RT_INVALID_IMAGE;
    std::string name;
    HeadlessHost host([&] {
        picture = striped_picture();
        screen = rt_new_image(WIDTH, HEIGHT);
        rt_screen(screen);
        rt_put_image(picture);
        rt_set_print_mode(2);
        rt_color(rt_rgb32(252, 252, 84));
        rt_locate(5, 10);
        rt_print_string("->", EndLine::no);
        rt_input(name);
        while (rt_inkey().empty()) {
        }
    });
    const std::vector<uint32_t>& original = rt_image_pixels(picture);
    host.type("ABC\b\b");
    const std::vector<uint32_t>& shown = rt_image_pixels(screen);
    EXPECT_EQ(cell(shown, 5, 14), cell(original, 5, 14)) << "C's cell after Backspace";
    EXPECT_NE(cell(shown, 5, 13), cell(original, 5, 13)) << "the cursor mark stands on B's cell";
    host.key("\r");
    EXPECT_EQ(name, "A");
    EXPECT_EQ(cell(shown, 5, 13), cell(original, 5, 13)) << "the mark is gone";
    const std::vector<uint32_t> a_cell = cell(shown, 5, 12);
    const std::vector<uint32_t> under_a = cell(original, 5, 12);
    size_t glyph_pixels = 0;
    for (size_t i = 0; i < a_cell.size(); ++i) {
        if (a_cell[i] == under_a[i]) continue;
        EXPECT_EQ(a_cell[i], 0xFFFCFC54u) << "only glyph pixels change, in the foreground colour";
        ++glyph_pixels;
    }
    EXPECT_GT(glyph_pixels, 0u);
    EXPECT_TRUE(matches_golden(host.last_frame(), "line_over_picture"));
}

// Every error dialog is recorded with its title, text and answer: Yes goes on, No ends the
// program in order.
TEST(ConsoleHeadless, ErrorDialogsAreRecordedAndAnswered) {
    bool after_no = false;
    int reached = 0;
    HeadlessHost host([&] {
        while (rt_inkey().empty()) {
        }
        rt_free_image(12345);
        ++reached;
        rt_free_image(12345);
        after_no = true;
    });
    host.answer_next_error(DialogAnswer::yes);
    host.answer_next_error(DialogAnswer::no);
    host.key("x");
    ASSERT_TRUE(host.ended());
    EXPECT_EQ(host.exit_status(), 0);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(after_no);
    ASSERT_EQ(host.dialogs().size(), 2u);
    const DialogAnswer answers[] = {DialogAnswer::yes, DialogAnswer::no};
    for (size_t i = 0; i < 2; ++i) {
        const HeadlessHost::Dialog& dialog = host.dialogs()[i];
        EXPECT_EQ(dialog.title, "Unhandled Error #258");
        EXPECT_EQ(dialog.text.rfind("Line: ", 0), 0u) << dialog.text;
        EXPECT_NE(dialog.text.find("\nInvalid handle\nContinue?"), std::string::npos) << dialog.text;
        EXPECT_EQ(dialog.answer, answers[i]);
    }
}

// Pause holds the program: keys stay queued until Pause is pressed again.
TEST(ConsoleHeadless, PauseHoldsTheProgramUntilPressedAgain) {
    std::vector<std::string> keys;
    HeadlessHost host([&] {
        for (;;) {
            const std::string key = rt_inkey();
            if (key == "q") rt_exit_program();
            if (!key.empty()) keys.push_back(key);
        }
    });
    host.toggle_pause();
    host.type("ab");
    host.run_for(5);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(rt_host_input_pending());
    host.toggle_pause();
    host.run();
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    host.key("q");
    EXPECT_TRUE(host.ended());
}

// Scripted mouse calls arrive as states in order, keep the pointer and buttons between calls,
// and are clamped to the visible screen.
TEST(ConsoleHeadless, ScriptedMouseStatesArriveInOrder) {
    std::vector<MouseRecord> taken;
    HeadlessHost host([&] {
        rt_screen(rt_new_image(WIDTH, HEIGHT));
        for (;;) {
            if (rt_mouse_input() == RT_FALSE) continue;
            taken.push_back({rt_mouse_x(), rt_mouse_y(), rt_mouse_button(1), rt_mouse_button(2),
                             rt_mouse_wheel()});
        }
    });
    host.move(10, 20);
    host.click(30, 40);
    host.right_click(5, 6);
    host.wheel(-2);
    host.press();
    host.move(1000, -5);
    host.release();
    const std::vector<MouseRecord> expected = {
        {10, 20, 0, 0, 0},  {30, 40, -1, 0, 0}, {30, 40, 0, 0, 0},  {5, 6, 0, -1, 0},
        {5, 6, 0, 0, 0},    {5, 6, 0, 0, -1},   {5, 6, 0, 0, -1},   {5, 6, -1, 0, 0},
        {319, 0, -1, 0, 0}, {319, 0, 0, 0, 0},
    };
    EXPECT_EQ(taken, expected);
}

// With a display latency, a frame handed over is shown that much later: a key or a mouse state
// delivered in between counts as made before the frame was seen, one delivered after as seen.
TEST(ConsoleHeadless, InputBetweenHandingAFrameOverAndItsShowingPrecedesIt) {
    constexpr double LATENCY = 0.05;
    const struct {
        double after_hand_over;
        bool seen;
    } cases[] = {{0.01, false}, {0.04, false}, {0.06, true}, {0.2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after_hand_over);
        int64_t handed = -1;
        std::string key;
        int64_t mouse_frame = -1;
        HeadlessHost host([&] {
            rt_screen(rt_new_image(WIDTH, HEIGHT));
            while (rt_inkey().empty()) {
            }
            handed = rt_present_now();
            while (key.empty()) key = rt_inkey_pressed_since(handed);
            while (rt_mouse_input() == RT_FALSE) {
            }
            mouse_frame = rt_mouse_frame();
            rt_sleep(10);
        });
        host.set_display_latency(LATENCY);
        host.queue_key("g");
        while (handed < 0) host.run_for(0.001);  // within a millisecond of the hand-over
        host.queue_key("y", c.after_hand_over);
        host.queue_mouse(MouseState{1, 2, false, false, false, 0});
        host.queue_key("z", 1);
        host.run();
        EXPECT_EQ(key, c.seen ? "y" : "z");
        EXPECT_EQ(mouse_frame >= handed, c.seen);
    }
}

// How the program ends decides the status the host is told.
TEST(ConsoleHeadless, ProgramEndReportsItsStatus) {
    struct Case {
        const char* name;
        void (*program)();
        int status;
        size_t critical_messages;
    };
    const Case cases[] = {
        {"returns", [] {}, 0, 0},
        {"orderly end", [] { rt_exit_program(); }, 0, 0},
        {"critical error", [] { rt_critical_error("Out of memory"); }, 1, 1},
    };
    for (const Case& c : cases) {
        HeadlessHost host(c.program);
        EXPECT_TRUE(host.ended()) << c.name;
        EXPECT_EQ(host.exit_status(), c.status) << c.name;
        EXPECT_EQ(host.critical_messages().size(), c.critical_messages) << c.name;
    }
}

// The close button ends a waiting program in order; the destructor does the same for a
// session the test leaves while the program still waits.
TEST(ConsoleHeadless, StopEndsAWaitingProgram) {
    {
        bool after_wait = false;
        HeadlessHost host([&] {
            while (rt_inkey().empty()) {
            }
            after_wait = true;
        });
        host.request_stop();
        host.run();
        EXPECT_TRUE(host.ended());
        EXPECT_EQ(host.exit_status(), 0);
        EXPECT_FALSE(after_wait);
    }
    { HeadlessHost left_waiting([] { for (;;) rt_inkey(); }); }
}

// Window requests and frames are recorded; run_for moves the clock by exactly its length.
TEST(ConsoleHeadless, WindowRequestsFramesAndTheClockAreRecorded) {
    HeadlessHost host([] {
        rt_set_window_title("Title");
        rt_set_window_icon();
        rt_move_window(20, 30);
        rt_screen(rt_new_image(8, 16));
        for (;;) rt_inkey();
    });
    const std::vector<WindowRequest>& requests = host.window_requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, WindowRequest::Kind::title);
    EXPECT_EQ(requests[0].title, "Title");
    EXPECT_EQ(requests[1].kind, WindowRequest::Kind::icon);
    EXPECT_EQ(requests[2].kind, WindowRequest::Kind::position);
    EXPECT_EQ(requests[2].x, 20);
    EXPECT_EQ(requests[2].y, 30);
    int seen = 0;
    host.on_frame([&](const Frame& frame) {
        ++seen;
        EXPECT_EQ(frame.width, 8);
        EXPECT_EQ(frame.height, 16);
    });
    const int frames_before = host.frame_count();
    const double start = host.now();
    host.run_for(0.5);
    EXPECT_NEAR(host.now() - start, 0.5, 1e-9);
    EXPECT_EQ(seen, host.frame_count() - frames_before);
    EXPECT_NEAR(seen, 30, 1) << "one automatic frame per 1/60 s of waiting";
}

// A run that never settles fails with an exception instead of hanging, and the session still
// ends the program.
TEST(ConsoleHeadless, GuardFailsARunThatNeverSettles) {
    HeadlessHost host([] {
        while (rt_inkey().empty()) {
        }
        for (;;) rt_limit(60);
    });
    EXPECT_THROW(host.key("x"), std::runtime_error);
    EXPECT_FALSE(host.ended());
}

// The key ring and the mouse-state queue, read the way the program reads them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "support/recording_host.h"

using namespace std::string_literals;

namespace {

class ConsoleInput : public ::testing::Test {
protected:
    void SetUp() override { rt_host_reset_runtime(); }
    void TearDown() override { rt_host_reset_runtime(); }
};

std::vector<std::string> take_all_keys() {
    std::vector<std::string> keys;
    for (std::string key = rt_inkey(); !key.empty(); key = rt_inkey()) keys.push_back(key);
    return keys;
}

MouseState at(float x, float y) {
    MouseState state;
    state.x = x;
    state.y = y;
    return state;
}

}  // namespace

// The ring keeps 15 keys in order; a key arriving at a full ring is lost, not an older one.
TEST_F(ConsoleInput, KeyRingKeepsFifteenAndLosesTheNewest) {
    for (char c = 'a'; c <= 'p'; ++c) rt_host_push_key(std::string(1, c));
    const std::vector<std::string> expected = {"a", "b", "c", "d", "e", "f", "g", "h",
                                               "i", "j", "k", "l", "m", "n", "o"};
    EXPECT_EQ(take_all_keys(), expected);
    // Room again: the next key is kept.
    rt_host_push_key("q");
    EXPECT_EQ(rt_inkey(), "q");
}

// A key is one byte or byte 0 and a scan code; anything else a host might send is not a key.
TEST_F(ConsoleInput, KeysAreOneByteOrAnExtendedPair) {
    struct Case {
        std::string pushed;
        std::vector<std::string> taken;
    };
    const Case cases[] = {
        {"x", {"x"}},
        {"\0H"s, {"\0H"s}},
        {"\0P"s, {"\0P"s}},
        {"\x13", {"\x13"}},  // Ctrl+S
        {"\0"s, {"\0"s}},
        {"", {}},
        {"xy", {}},
        {"\0HP"s, {}},
    };
    for (const Case& c : cases) {
        rt_host_push_key(c.pushed);
        EXPECT_EQ(take_all_keys(), c.taken) << "pushed " << c.pushed.size() << " bytes";
    }
}

// States come out in arrival order; a full queue of 256 drops its oldest states.
TEST_F(ConsoleInput, MouseQueueKeepsOrderAndDropsTheOldest) {
    struct Case {
        int pushed;
        float first_x, last_x;
        int taken;
    };
    const Case cases[] = {{3, 0, 2, 3}, {256, 0, 255, 256}, {300, 44, 299, 256}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.pushed; ++i) rt_host_push_mouse(at(static_cast<float>(i), 1));
        std::vector<float> xs;
        while (rt_mouse_input() == RT_TRUE) xs.push_back(rt_mouse_x());
        ASSERT_EQ(static_cast<int>(xs.size()), c.taken) << c.pushed << " pushed";
        EXPECT_EQ(xs.front(), c.first_x);
        EXPECT_EQ(xs.back(), c.last_x);
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i], xs[i - 1] + 1);
    }
}

namespace {

MouseState left_down_at(float x, float y) {
    MouseState state = at(x, y);
    state.left = true;
    return state;
}

// What one poll leaves: the left button and x of the newest state taken.
struct AfterPoll {
    bool left;
    float x;
};

AfterPoll poll_once() {
    while (rt_mouse_input() == RT_TRUE) {
    }
    return {rt_mouse_button(1) == RT_TRUE, rt_mouse_x()};
}

}  // namespace

// A press and its release queued between two polls are seen one poll apart: the poll that takes
// the press ends before the release. A press still held at the end of a poll, or a release of a
// button pressed in an earlier poll, changes nothing: the poll takes every state.
TEST_F(ConsoleInput, PressAndReleaseBetweenPollsAreSeenOnePollApart) {
    const struct {
        const char* what;
        std::vector<MouseState> queued;
        std::vector<AfterPoll> polls;
    } cases[] = {
        {"quick click", {at(1, 0), left_down_at(2, 0), at(3, 0)}, {{true, 2}, {false, 3}}},
        {"two quick clicks",
         {left_down_at(1, 0), at(2, 0), left_down_at(3, 0), at(4, 0)},
         {{true, 1}, {true, 3}, {false, 4}}},
        {"held past the poll", {left_down_at(1, 0), left_down_at(2, 0)}, {{true, 2}, {true, 2}}},
        {"moved after the release", {left_down_at(1, 0), at(2, 0), at(3, 0)},
         {{true, 1}, {false, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt_host_reset_runtime();
        for (const MouseState& state : c.queued) rt_host_push_mouse(state);
        for (size_t k = 0; k < c.polls.size(); ++k) {
            const AfterPoll seen = poll_once();
            EXPECT_EQ(seen.left, c.polls[k].left) << "poll " << k;
            EXPECT_EQ(seen.x, c.polls[k].x) << "poll " << k;
        }
    }
}

// The state taken last stays current, buttons and wheel included, while no new one is taken.
TEST_F(ConsoleInput, CurrentStateStaysUntilANewOneIsTaken) {
    MouseState state = at(5, 6);
    state.right = true;
    state.middle = true;
    state.wheel = 1;
    rt_host_push_mouse(state);
    ASSERT_EQ(rt_mouse_input(), RT_TRUE);
    for (int poll = 0; poll < 2; ++poll) {
        EXPECT_EQ(rt_mouse_input(), RT_FALSE);
        EXPECT_EQ(rt_mouse_x(), 5);
        EXPECT_EQ(rt_mouse_y(), 6);
        EXPECT_EQ(rt_mouse_button(1), RT_FALSE);
        EXPECT_EQ(rt_mouse_button(2), RT_TRUE);
        EXPECT_EQ(rt_mouse_button(3), RT_TRUE);
        EXPECT_EQ(rt_mouse_wheel(), 1);
    }
    rt_host_push_mouse(at(7, 8));
    ASSERT_EQ(rt_mouse_input(), RT_TRUE);
    EXPECT_EQ(rt_mouse_button(2), RT_FALSE);
    EXPECT_EQ(rt_mouse_wheel(), 0);
}

// The wheel reads -1, 0 or 1 whatever step size a host reports.
TEST_F(ConsoleInput, WheelReadsAsOneStepPerState) {
    const std::pair<int32_t, int32_t> cases[] = {{-3, -1}, {-1, -1}, {0, 0}, {1, 1}, {120, 1}};
    for (const auto& [reported, read] : cases) {
        MouseState state;
        state.wheel = reported;
        rt_host_push_mouse(state);
        ASSERT_EQ(rt_mouse_input(), RT_TRUE);
        EXPECT_EQ(rt_mouse_wheel(), read) << reported;
    }
}

// Pending input is any queued key or mouse state, until it is taken.
TEST_F(ConsoleInput, InputPendingSeesBothQueues) {
    EXPECT_FALSE(rt_host_input_pending());
    rt_host_push_key("k");
    EXPECT_TRUE(rt_host_input_pending());
    rt_inkey();
    EXPECT_FALSE(rt_host_input_pending());
    rt_host_push_mouse(at(1, 1));
    EXPECT_TRUE(rt_host_input_pending());
    rt_mouse_input();
    EXPECT_FALSE(rt_host_input_pending());
}

// Clearing the keys after a mark drops every key queued since, extended ones too, keeps the
// keys queued before the mark in their order, and leaves the mouse states and the room of the
// ring for the keys that come after.
TEST_F(ConsoleInput, ClearingTheKeysAfterAMarkKeepsTheKeysBeforeItAndTheMouseQueue) {
    const struct {
        const char* what;
        std::vector<std::string> before_mark, after_mark;
        std::vector<std::string> left;
    } cases[] = {
        {"a full ring after the mark",
         {},
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "\0H"s},
         {"q"}},
        {"typed ahead before the mark", {"O", "\0P"s}, {"\x1b", "\0H"s, "Q"}, {"O", "\0P"s, "q"}},
        {"nothing after the mark", {"N"}, {}, {"N", "q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt_host_reset_runtime();
        for (const std::string& key : c.before_mark) rt_host_push_key(key);
        const int64_t mark = rt_keys_mark();
        for (const std::string& key : c.after_mark) rt_host_push_key(key);
        rt_host_push_mouse(at(3, 4));
        rt_clear_keys_after(mark);
        rt_host_push_key("q");
        EXPECT_EQ(take_all_keys(), c.left);
        EXPECT_EQ(rt_mouse_input(), -1);
        EXPECT_EQ(rt_mouse_x(), 3);
    }
}

// A question's answer must be pressed once the question was shown: keys queued before that
// frame, and the auto-repeats of a held key, are taken and dropped; a fresh press counts,
// and keys left behind it stay queued.
TEST_F(ConsoleInput, AKeyPressedSinceAFrameSkipsOlderKeysAndRepeats) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, KeyStroke>> before, after;  // the frame between
        std::string taken;
        std::vector<std::string> left;
    };
    const KeyStroke press = KeyStroke::press, repeat = KeyStroke::repeat;
    const Case cases[] = {
        {"typed ahead", {{"y", press}}, {}, "", {}},
        {"pressed after", {{"r", press}}, {{"y", press}, {"n", press}}, "y", {"n"}},
        {"a held key's repeats", {{"y", press}}, {{"y", repeat}, {"y", repeat}}, "", {}},
        {"repeats, then pressed again", {}, {{"y", repeat}, {"y", press}}, "y", {}},
    };
    RecordingHost host;
    const ImageHandle screen = rt_new_image(8, 16, 32);
    rt_screen(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [key, stroke] : c.before) rt_host_push_key(key, stroke);
        const int64_t shown = rt_present_now();
        EXPECT_EQ(rt_frames_presented(), shown);
        for (const auto& [key, stroke] : c.after) rt_host_push_key(key, stroke);
        EXPECT_EQ(rt_inkey_pressed_since(shown), c.taken);
        EXPECT_EQ(take_all_keys(), c.left);
    }
}

// A poll that finds nothing is where a stop request ends the program; a queued key is still
// handed out first.
TEST_F(ConsoleInput, EmptyPollEndsTheProgramOnAStopRequest) {
    rt_host_request_stop();
    rt_host_push_key("z");
    EXPECT_EQ(rt_inkey(), "z");
    EXPECT_THROW(rt_inkey(), ProgramExit);
    EXPECT_THROW(rt_mouse_input(), ProgramExit);
}

// Numbered errors and their dialog, critical errors and the start-up handlers.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

#include "console/host.h"
#include "console/rt.h"
#include "support/recording_host.h"

using namespace std::string_literals;

namespace {

uint32_t raised_at_line = 0;

// Functions of different shapes, each raising error 5 from a known line.
void plain_function() {
    raised_at_line = __LINE__ + 1;
    rt_raise_error(RT_ERROR_ILLEGAL_CALL);
}

std::map<int, std::vector<int>> returns_a_template() {
    raised_at_line = __LINE__ + 1;
    rt_raise_error(RT_ERROR_ILLEGAL_CALL);
    return {};
}

template <typename T>
struct Holder {
    static const T* member_of_a_template(T, int (*)(int)) {
        raised_at_line = __LINE__ + 1;
        rt_raise_error(RT_ERROR_ILLEGAL_CALL);
        return nullptr;
    }
};

std::string dialog_text(uint32_t line, const std::string& function, const std::string& error) {
    return "Line: " + std::to_string(line) + " (in " + function + ")\n" + error + "\nContinue?";
}

class ConsoleErrors : public ::testing::Test {
protected:
    void TearDown() override { rt_host_reset_runtime(); }
};

TEST_F(ConsoleErrors, DialogNamesTheCallersLineAndBareFunctionName) {
    RecordingHost host;
    struct Case {
        void (*raise)();
        const char* function;
    };
    const std::vector<Case> cases = {
        {plain_function, "plain_function"},
        {[] { returns_a_template(); }, "returns_a_template"},
        {[] { Holder<std::string>::member_of_a_template("", nullptr); }, "member_of_a_template"},
    };
    for (const Case& c : cases) {
        host.dialogs.clear();
        c.raise();
        ASSERT_EQ(host.dialogs.size(), 1u) << c.function;
        EXPECT_EQ(host.dialogs[0].title, "Unhandled Error #5");
        EXPECT_EQ(host.dialogs[0].text, dialog_text(raised_at_line, c.function, "Illegal function call"));
    }
}

TEST_F(ConsoleErrors, FailingOperationReportsItsCallerNotItself) {
    RecordingHost host;
    const uint32_t line = __LINE__ + 1;
    EXPECT_EQ(rt_chr(300), "");
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].text, dialog_text(line, "TestBody", "Illegal function call"));
}

TEST_F(ConsoleErrors, ErrorTexts) {
    const std::map<int, std::string> texts = {
        {4, "Out of DATA"},
        {5, "Illegal function call"},
        {6, "Overflow"},
        {9, "Subscript out of range"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {64, "Bad file name"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {258, "Invalid handle"},
        {0, "Unprintable error"},
        {1234, "Unprintable error"},
    };
    for (const auto& [number, text] : texts) EXPECT_EQ(rt_error_text(number), text) << number;
}

TEST_F(ConsoleErrors, YesClearsTheErrorSoNothingIsLeftPending) {
    RecordingHost host;
    rt_raise_error(RT_ERROR_INVALID_HANDLE);
    rt_handle_pending_error();
    rt_statement_event();
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_INVALID_HANDLE});
}

TEST_F(ConsoleErrors, NoEndsTheProgram) {
    RecordingHost host;
    host.answer = DialogAnswer::no;
    EXPECT_THROW(rt_raise_error(RT_ERROR_INVALID_HANDLE), ProgramExit);
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_INVALID_HANDLE});
}

TEST_F(ConsoleErrors, AnErrorWhileAStopIsRequestedEndsTheProgramWithoutADialog) {
    RecordingHost host;
    rt_host_request_stop();
    EXPECT_THROW(rt_raise_error(RT_ERROR_SUBSCRIPT), ProgramExit);
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ConsoleErrors, WithoutAHostTheDialogGoesToStandardErrorAndTheProgramGoesOn) {
    ::testing::internal::CaptureStderr();
    const uint32_t line = __LINE__ + 1;
    rt_raise_error(RT_ERROR_PAST_END);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Unhandled Error #62"), std::string::npos) << written;
    EXPECT_NE(written.find(dialog_text(line, "TestBody", "Input past end of file")), std::string::npos)
        << written;
}

TEST_F(ConsoleErrors, CriticalErrorShowsItsMessageAndEndsWithStatus1) {
    RecordingHost host;
    try {
        rt_critical_error("Out of memory");
        FAIL() << "the program went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(host.critical_messages, std::vector<std::string>{"Out of memory"});
    EXPECT_TRUE(host.dialogs.empty());
}

using ConsoleErrorsDeathTest = ConsoleErrors;

TEST_F(ConsoleErrorsDeathTest, CriticalErrorWithoutAHostEndsTheProcess) {
    EXPECT_EXIT(rt_critical_error("Out of memory"), ::testing::ExitedWithCode(1), "Out of memory");
}

TEST_F(ConsoleErrorsDeathTest, ArithmeticSignalEndsTheProcessWithDivisionByZero) {
    EXPECT_EXIT(
        {
            rt_install_start_up_handlers();
            std::raise(SIGFPE);
        },
        ::testing::ExitedWithCode(1), "Division by zero");
}

#if defined(__i386__) || defined(__x86_64__)
TEST_F(ConsoleErrors, StartUpSelectsTheExtendedPrecisionMantissa) {
    fpu_control_t saved;
    _FPU_GETCW(saved);
    fpu_control_t single = static_cast<fpu_control_t>(saved & ~_FPU_EXTENDED);
    _FPU_SETCW(single);
    rt_install_start_up_handlers();
    fpu_control_t control;
    _FPU_GETCW(control);
    _FPU_SETCW(saved);
    signal(SIGFPE, SIG_DFL);
    EXPECT_EQ(control & _FPU_EXTENDED, _FPU_EXTENDED);
}
#endif

}  // namespace

// A loop that raises the same error on every paced pass asks once, not on every pass; a key
// taken, or an error raised at another statement, is asked again.
TEST_F(ConsoleErrors, TheSameErrorOnEveryPassIsAskedOnce) {
    RecordingHost host;
    // The recording host's clock stands still: unpaced passes.
    const auto pass = [] {
        rt_raise_error(RT_ERROR_SUBSCRIPT);
        rt_limit(0);
    };
    for (int i = 0; i < 5; ++i) pass();
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_SUBSCRIPT});

    rt_raise_error(RT_ERROR_SUBSCRIPT);  // another statement
    EXPECT_EQ(host.dialogs.size(), 2u);

    rt_host_push_key("x");
    EXPECT_EQ(rt_inkey(), "x");
    pass();
    pass();
    EXPECT_EQ(host.dialogs.size(), 3u);

    rt_limit(0);  // a pass without the error
    rt_limit(0);
    pass();
    EXPECT_EQ(host.dialogs.size(), 4u);
}

// Once answered, the same error at the same statement is asked again after any input the
// player gave: a key taken, a mouse button pressed (left or right), a wait for a key, even one
// that ran out. A state without a new press (the pointer moved, a button still held) is none.
TEST_F(ConsoleErrors, TheSameErrorIsAskedAgainAfterAnyInputTaken) {
    MouseState held;
    held.left = true;
    MouseState moved_while_held = held;
    moved_while_held.x = 40;
    MouseState right_press;
    right_press.right = true;
    const auto take_mouse = [](const MouseState& state) {
        rt_host_push_mouse(state);
        EXPECT_EQ(rt_mouse_input(), RT_TRUE);
    };
    const struct {
        const char* what;
        bool held_from_before;
        std::function<void()> between;
        size_t dialogs;
    } cases[] = {
        {"nothing", false, [] {}, 1},
        {"a key taken", false,
         [] {
             rt_host_push_key("x");
             rt_inkey();
         },
         2},
        {"a left press", false, [&] { take_mouse(held); }, 2},
        {"a right press", false, [&] { take_mouse(right_press); }, 2},
        {"a button held since before and moved", true, [&] { take_mouse(moved_while_held); }, 1},
        {"a wait for a key that ran out", false, [] { rt_sleep(0); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt_host_reset_runtime();
        RecordingHost host;
        if (c.held_from_before) take_mouse(held);
        const auto pass = [] {
            rt_raise_error(RT_ERROR_SUBSCRIPT);
            rt_limit(0);
        };
        pass();
        pass();
        c.between();
        pass();
        EXPECT_EQ(host.dialogs.size(), c.dialogs);
    }
}

// Within one pass (a command that is no screen loop) every raise is still asked.
TEST_F(ConsoleErrors, RepeatsWithinOnePassAreEachAsked) {
    RecordingHost host;
    for (int i = 0; i < 3; ++i) rt_raise_error(RT_ERROR_SUBSCRIPT);
    EXPECT_EQ(host.dialogs.size(), 3u);
}

// No at the error dialog ends the program, so a key typed before it could be seen answers
// nothing. Keys typed behind a command (a key or a click the program took since the last
// dialog) were meant for what would follow its success, and are dropped. Keys pressed while no
// command was under way (an error raised anew on every pass of a screen) were meant for that
// screen and stay, as they do when the error is not asked again.
TEST_F(ConsoleErrors, KeysTypedAheadOfAFailedCommandAreDropped) {
    const struct {
        const char* what;
        const char* command;  // a key the program takes first; "" for none
        bool asked_on_the_pass_before;
        const char* left_for_the_screen;
    } cases[] = {
        {"typed behind a key command", "s", false, ""},
        {"typed behind a click", "click", false, ""},
        {"no command under way", "", false, "n"},
        {"not asked again", "", true, "n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt_host_reset_runtime();
        RecordingHost host;
        const auto raise = [] { rt_raise_error(RT_ERROR_FILE_NOT_FOUND); };
        if (c.asked_on_the_pass_before) {
            raise();
            rt_limit(0);
        }
        if (std::string(c.command) == "click") {
            rt_host_push_mouse(MouseState{10, 10, true, false, false, 0});
            rt_mouse_input();
        } else if (*c.command != 0) {
            rt_host_push_key(c.command);
            rt_inkey();
        }
        rt_host_push_key("n");
        rt_host_push_key("\0H"s);
        raise();
        EXPECT_EQ(host.dialogs.size(), 1u);
        EXPECT_EQ(rt_inkey(), c.left_for_the_screen);
    }
}

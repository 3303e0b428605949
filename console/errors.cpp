// Numbered errors and their dialog, critical errors, and the handlers installed at start-up.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

#include "console/internal.h"

namespace {

struct PendingError {
    int number = 0;
    uint32_t line = 0;
    std::string function;
};

PendingError pending;

// A screen that raises the same error on every pass would ask on every pass, and the player
// could never get out. Once answered Yes, the same error at the same statement is not asked
// again while each paced pass raises it anew and the player does nothing: a key or a mouse
// button pressed, or a wait for a key, and it is asked again.
struct ErrorPlace {
    int number = 0;
    uint32_t line = 0;
    std::string function;
    bool operator==(const ErrorPlace&) const = default;
};
std::vector<ErrorPlace> answered_this_pass;
std::vector<ErrorPlace> answered_last_pass;

bool answered_in(const std::vector<ErrorPlace>& places, const ErrorPlace& place) {
    return std::find(places.begin(), places.end(), place) != places.end();
}

void remember_answered(const ErrorPlace& place) {
    if (!answered_in(answered_this_pass, place)) answered_this_pass.push_back(place);
}

// source_location gives the whole signature ("void ns::Type<int>::save(int)"); the dialog
// names only the identifier before the parameter list.
std::string bare_function_name(std::string_view signature) {
    size_t open = signature.size();
    int depth = 0;
    for (size_t i = 0; i < signature.size(); ++i) {
        char c = signature[i];
        if (c == '<') ++depth;
        if (c == '>' && depth > 0) --depth;
        if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    std::string_view name = signature.substr(0, open);
    while (!name.empty() && name.back() == '>') {
        size_t template_open = name.rfind('<');
        if (template_open == std::string_view::npos) break;
        name = name.substr(0, template_open);
    }
    size_t start = name.find_last_of(": *&");
    return std::string(start == std::string_view::npos ? name : name.substr(start + 1));
}

std::string dialog_text(const PendingError& error) {
    char head[64];
    std::snprintf(head, sizeof head, "Line: %u (in ", static_cast<unsigned>(error.line));
    return head + error.function + ")\n" + rt_error_text(error.number) + "\nContinue?";
}

// The window has the size of the visible screen, which may have been switched to since the
// last frame: the dialog must stand over that screen, not over a frame of another size.
// No ends the program, so the host lets only a key pressed once the dialog was on the screen
// answer it. While it is open, the host gives it every key; so the keys still queued when it
// closes were typed before it. Those typed ahead of a command were meant for a screen after a
// success the player has not had: none is kept. Those typed while an error recurs on every pass
// of a screen, with no command under way, were meant for that screen, and stay: otherwise no
// key could ever reach it.
DialogAnswer ask_over_visible_screen(Host& host, const std::string& title,
                                     const std::string& text) {
    rt_present_now();
    const DialogAnswer answer = host.ask_error(title, text);
    rt_internal_drop_keys_typed_ahead();
    return answer;
}

void write_to_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void on_arithmetic_signal(int) {
    static const char message[] = "Division by zero";
    if (Host* host = rt_host()) {
        host->show_critical(message);
    } else {
        ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
        (void)written;
    }
    _exit(1);
}

void use_extended_precision() {
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t control;
    _FPU_GETCW(control);
    control = static_cast<fpu_control_t>((control & ~_FPU_EXTENDED) | _FPU_EXTENDED);  // 64-bit mantissa
    _FPU_SETCW(control);
#endif
}

}  // namespace

void rt_raise_error(int number, SourceLocation where) {
    pending = PendingError{number, where.line(), bare_function_name(where.function_name())};
    if (rt_stop_requested()) rt_exit_program();
    rt_handle_pending_error();
}

void rt_handle_pending_error() {
    if (pending.number == 0) return;
    PendingError error = pending;
    pending = PendingError{};
    // Appended: "..." + std::to_string(...) trips GCC 12's -Wrestrict at -O3.
    const std::string title = std::string("Unhandled Error #").append(std::to_string(error.number));
    Host* host = rt_host();
    if (host == nullptr) {
        write_to_stderr(title + "\n" + dialog_text(error));
        return;
    }
    const ErrorPlace place{error.number, error.line, error.function};
    if (!answered_in(answered_last_pass, place) &&
        ask_over_visible_screen(*host, title, dialog_text(error)) == DialogAnswer::no)
        rt_exit_program();
    remember_answered(place);
}

void rt_internal_pass_ended() {
    answered_last_pass = std::move(answered_this_pass);
    answered_this_pass.clear();
}

void rt_internal_input_taken() {
    answered_this_pass.clear();
    answered_last_pass.clear();
}

std::string rt_error_text(int number) {
    switch (number) {
        case RT_ERROR_OUT_OF_DATA: return "Out of DATA";
        case RT_ERROR_ILLEGAL_CALL: return "Illegal function call";
        case RT_ERROR_OVERFLOW: return "Overflow";
        case RT_ERROR_SUBSCRIPT: return "Subscript out of range";
        case RT_ERROR_TYPE_MISMATCH: return "Type mismatch";
        case RT_ERROR_BAD_FILE_NUMBER: return "Bad file name or number";
        case RT_ERROR_FILE_NOT_FOUND: return "File not found";
        case RT_ERROR_BAD_FILE_MODE: return "Bad file mode";
        case RT_ERROR_FILE_ALREADY_OPEN: return "File already open";
        case RT_ERROR_BAD_RECORD_LENGTH: return "Bad record length";
        case RT_ERROR_DISK_FULL: return "Disk full";
        case RT_ERROR_PAST_END: return "Input past end of file";
        case RT_ERROR_BAD_RECORD_NUMBER: return "Bad record number";
        case RT_ERROR_BAD_FILE_NAME: return "Bad file name";
        case RT_ERROR_ACCESS: return "Path/File access error";
        case RT_ERROR_PATH_NOT_FOUND: return "Path not found";
        case RT_ERROR_INVALID_HANDLE: return "Invalid handle";
        default: return "Unprintable error";
    }
}

void rt_critical_error(const std::string& message) {
    if (Host* host = rt_host()) {
        host->show_critical(message);
        throw ProgramExit{1};
    }
    write_to_stderr(message);
    std::_Exit(1);
}

void rt_install_start_up_handlers() {
    use_extended_precision();
    struct sigaction action {};
    action.sa_handler = on_arithmetic_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
}

void rt_internal_reset_errors() {
    pending = PendingError{};
    rt_internal_input_taken();
}

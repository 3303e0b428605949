// The seam between the runtime and a host (the window, or the headless test host).
//
// The runtime owns the key ring, the mouse queue, images, text, files and timing rules; a host
// only translates native events into the shared queues, presents finished frames and keeps the
// clock.
//
// | call               | thread  | what the host does                                              |
// |--------------------|---------|-----------------------------------------------------------------|
// | now                | program | seconds on the host's clock (virtual in the headless host)      |
// | wait_until         | program | sleeps until the time or until input arrives (wake_on_input)   |
// | idle_poll          | program | an input poll found nothing: yields for at most a refresh      |
// | wait_for_input     | program | the program has settled: may sleep until input or a stop       |
// | present            | program | takes a complete frame to show (copied; the caller keeps its);  |
// |                    |         | tells rt_host_frame_shown once the display shows it             |
// | ask_error          | program | shows the error dialog, returns the answer (Yes goes on)       |
// | show_critical      | program | shows a critical message with one OK; the process then ends    |
// | window_request     | program | title, icon, position; applied once the window exists          |
// | program_ended      | program | the program thread has ended with a status                     |
//
// Hosts feed input with the rt_host_* functions below, from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row; shown opaque
    // Moves on whenever the pixels differ from the previous frame's: the same version is the
    // same picture, so a host need not compare (or copy) it again.
    uint64_t version = 0;
    bool requested = false;  // handed over by rt_display, not by automatic presentation
    // Counts the frames handed over (rt_frames_presented): a host names the frame by it when it
    // tells the runtime that the frame is shown.
    int64_t number = 0;
};

enum class DialogAnswer { yes, no };
enum class WakeOn { time_only, input };

struct WindowRequest {
    enum class Kind { title, icon, position } kind;
    std::string title;
    int32_t x = 0, y = 0;
};

class Host {
public:
    virtual ~Host() = default;
    virtual double now() = 0;
    // Returns when `deadline` (on the host clock) is reached, or earlier when wake is `input` and
    // a key or mouse state is queued (or a stop is requested).
    virtual void wait_until(double deadline, WakeOn wake) = 0;
    // An input poll found nothing: the host may yield the processor (or advance a virtual clock).
    virtual void idle_poll() = 0;
    // An input poll found nothing, and the program has settled: for a while it has taken no
    // input, read no clock and shown no change, so nothing changes before input arrives. A host
    // may sleep until input (or a stop); by default it is one more idle poll.
    virtual void wait_for_input() { idle_poll(); }
    virtual void present(const Frame& frame) = 0;
    virtual DialogAnswer ask_error(const std::string& title, const std::string& text) = 0;
    virtual void show_critical(const std::string& message) = 0;
    virtual void window_request(const WindowRequest& request) = 0;
    virtual void program_ended(int status) = 0;
};

// The host the runtime talks to; set once before the program starts.
void rt_host_install(Host* host);
Host* rt_host();

// Runs `program` as the program: catches the orderly end and reports it to the host.
// Returns the exit status. Called on the program thread.
int rt_host_run_program(const std::function<void()>& program);

// Input from a host (any thread).
// A key: one byte, or byte 0 followed by a scan code. A full ring (15 keys) loses the new key.
// A repeat is the keyboard's auto-repeat of a key held down, not a press of its own.
enum class KeyStroke { press, repeat };
void rt_host_push_key(const std::string& key, KeyStroke stroke = KeyStroke::press);
struct MouseState {
    float x = 0, y = 0;       // pixels of the visible screen, clamped by the host
    bool left = false, right = false, middle = false;
    int32_t wheel = 0;        // -1 away from the user, 1 towards, 0 none
};
// A full mouse queue drops its oldest state.
void rt_host_push_mouse(const MouseState& state);
// The frame numbered `number` (Frame::number), or a later one, is on the display, and every key
// and mouse state made before the display showed it has been pushed. A screen that takes only
// input made once it could be seen takes what is pushed from now on. A host that has nothing
// between taking a frame and showing it tells so from `present`. Numbers that go back are
// ignored (any thread).
void rt_host_frame_shown(int64_t number);
// Close button, Alt+F4, Ctrl+Break.
void rt_host_request_stop();
// The Pause key: holds the program thread until pressed again.
void rt_host_toggle_pause();
// Whether anything is queued for the program (key or mouse state).
bool rt_host_input_pending();

// Size of the visible screen, for hosts that size their window after it (0 x 0 before any).
void rt_host_visible_size(int32_t& width, int32_t& height);

// The glyphs of the 8 x 16 font: 16 bytes per code, top row first, bit 7 the leftmost pixel.
const uint8_t* rt_font_glyph(int code);

// The program's own 256 x 256 icon as PNG bytes (a resource linked into the program); `size`
// receives the byte count. The window host decodes it.
const unsigned char* rt_icon_png(unsigned long& size);

// For tests: asked with the file's path before every file operation that can change the disk
// (an open for writing, a write, a rename, asked with the target, a removal, and a flush to the
// disk, asked with the file or the folder flushed: a flush the disk cannot complete is a change
// that did not happen). When it answers false the operation fails as one the system refused
// (75, "Path/File access error"). No gate (the default, and after a runtime reset) lets
// everything through.
using FileChangeGate = std::function<bool(const std::string& path)>;
void rt_host_set_file_change_gate(FileChangeGate gate);

// For tests: with reuse off, an image covered whole by a picture is written whole, every time,
// and keeps no track of its cells; the pixels that anybody sees are the same either way. On by
// default and after a runtime reset.
void rt_host_set_cell_reuse(bool on);

// Resets all runtime state (images, files, queues, presentation, data position) so that a test
// can start a fresh program in the same process.
void rt_host_reset_runtime();

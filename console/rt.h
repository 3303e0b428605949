// The graphics-console runtime: everything the program does outside its own logic goes through
// these operations. The system's code includes only this header.
//
// Conventions used throughout:
// - Texts are byte strings (`StringDescriptor`); every byte 0..255 is a character.
// - Truth values are -1 (true) and 0 (false).
// - Colours are 32-bit 0xAARRGGBB.
// - A failing operation raises a numbered error (see "Execution and errors"), returns a neutral
//   value (0, the empty text, the target unchanged) and the program goes on after the dialog's Yes.
// - Operations that can fail take a trailing `std::source_location` defaulted to the caller, so
//   the error dialog names the caller's line and function.
// - Text rows and columns count from 1; pixels from 0. Rectangles give inclusive corners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

using StringDescriptor = std::string;
using ImageHandle = int32_t;
using Colour = uint32_t;
using SourceLocation = std::source_location;

constexpr ImageHandle RT_INVALID_IMAGE = -1;
constexpr int32_t RT_TRUE = -1;
constexpr int32_t RT_FALSE = 0;

// Error numbers the program relies on.
constexpr int RT_ERROR_ILLEGAL_CALL = 5;         // "Illegal function call"
constexpr int RT_ERROR_OVERFLOW = 6;             // "Overflow"
constexpr int RT_ERROR_SUBSCRIPT = 9;            // "Subscript out of range"
constexpr int RT_ERROR_TYPE_MISMATCH = 13;       // "Type mismatch"
constexpr int RT_ERROR_BAD_FILE_NUMBER = 52;     // "Bad file name or number"
constexpr int RT_ERROR_FILE_NOT_FOUND = 53;      // "File not found"
constexpr int RT_ERROR_BAD_FILE_MODE = 54;       // "Bad file mode"
constexpr int RT_ERROR_FILE_ALREADY_OPEN = 55;   // "File already open"
constexpr int RT_ERROR_BAD_RECORD_LENGTH = 59;   // "Bad record length"
constexpr int RT_ERROR_DISK_FULL = 61;           // "Disk full"
constexpr int RT_ERROR_PAST_END = 62;            // "Input past end of file"
constexpr int RT_ERROR_BAD_RECORD_NUMBER = 63;   // "Bad record number"
constexpr int RT_ERROR_BAD_FILE_NAME = 64;       // "Bad file name"
constexpr int RT_ERROR_ACCESS = 75;              // "Path/File access error"
constexpr int RT_ERROR_PATH_NOT_FOUND = 76;      // "Path not found"
constexpr int RT_ERROR_OUT_OF_DATA = 4;          // "Out of DATA"
constexpr int RT_ERROR_INVALID_HANDLE = 258;     // "Invalid handle"

// ---------------------------------------------------------------------------------------------
// Execution and errors
// ---------------------------------------------------------------------------------------------

// Thrown by rt_exit_program to unwind the program thread; only the runtime catches it.
struct ProgramExit {
    int status = 0;
};

// Records a numbered error; the dialog is shown before the failing operation returns.
void rt_raise_error(int number, SourceLocation where = SourceLocation::current());
// Runs at every statement boundary the runtime sees: pause, stop request, pending error.
void rt_statement_event();
// Shows the error dialog for the pending error: Yes clears it, No ends the program.
void rt_handle_pending_error();
// The text of a numbered error ("Invalid handle" for 258, "Unprintable error" when unknown).
std::string rt_error_text(int number);
// Ends the program in order: files closed, program thread unwound, process ended.
[[noreturn]] void rt_exit_program();
// -1 once the window was closed (close button, Alt+F4, Ctrl+Break) and the program must end.
int32_t rt_stop_requested();
// Shows a critical error ("Division by zero", "Out of memory") with one OK and ends the process.
[[noreturn]] void rt_critical_error(const std::string& message);
// Extended-precision evaluation and the "Division by zero" handler, installed once at start-up.
void rt_install_start_up_handlers();

// ---------------------------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------------------------

// Variable-length target: takes the text as it is.
void rt_str_assign(std::string& target, std::string_view text);
// Fixed-width target of `width` bytes: pads with blanks or cuts.
void rt_str_assign(char* field, size_t width, std::string_view text);
template <size_t N>
void rt_str_assign(char (&field)[N], std::string_view text) {
    rt_str_assign(field, N, text);
}
// All bytes of a fixed-width field, blanks and zero bytes included.
std::string rt_str_fixed_view(const char* field, size_t width);
template <size_t N>
std::string rt_str_fixed_view(const char (&field)[N]) {
    return rt_str_fixed_view(field, N);
}
std::string rt_str_concat(std::string_view a, std::string_view b);
// The first n bytes (all of them when n is larger; "" when n <= 0).
std::string rt_left(std::string_view text, int32_t n);
// From 1-based `start`, `length` bytes (to the end when length < 0).
std::string rt_mid(std::string_view text, int32_t start, int32_t length = -1,
                   SourceLocation where = SourceLocation::current());
std::string rt_ltrim(std::string_view text);  // blanks only
std::string rt_rtrim(std::string_view text);  // blanks only
std::string rt_str_ucase(std::string_view text);  // a-z only
std::string rt_chr(int32_t code, SourceLocation where = SourceLocation::current());
// The byte at 1-based `position`, 0..255.
int32_t rt_asc_at(std::string_view text, int32_t position,
                  SourceLocation where = SourceLocation::current());
// 1-based position of `find` in `text` at or after `start`, 0 when absent.
int32_t rt_instr(int32_t start, std::string_view text, std::string_view find,
                 SourceLocation where = SourceLocation::current());
int32_t rt_str_equal(std::string_view a, std::string_view b);
int32_t rt_str_not_equal(std::string_view a, std::string_view b);

// ---------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------

int64_t rt_round_to_int64(long double value);          // ties to even
int32_t rt_round_single_to_long(long double value);    // ties to even
// Storing into a 16-bit variable: ties to even, saturating at -32768 and 32767.
int16_t rt_store_int16(long double value);
int16_t rt_store_int16(int64_t value);
// Storing into a single-precision variable (rounds to nearest).
float rt_store_single(long double value);
// " 13", "-5": a leading blank when not negative.
std::string rt_str_of_integer(int64_t value);
// At most 7 significant digits, no trailing zeros, leading blank when not negative, no zero
// before the point: 0.5 gives " .5".
std::string rt_str_of_single(float value);

// ---------------------------------------------------------------------------------------------
// Arrays: every element access passes the index check (error 9, neutral element).
// ---------------------------------------------------------------------------------------------

struct ArrayDescriptor {
    struct Dimension {
        int32_t lower = 0;
        int32_t count = 0;
    };
    Dimension dims[2];
    int32_t dimension_count = 1;
    uint32_t flags = 0;
};

// Linear offset of the element, or -1 after raising error 9.
int64_t rt_array_index_check(const ArrayDescriptor& array, int32_t i,
                             SourceLocation where = SourceLocation::current());
int64_t rt_array_index_check(const ArrayDescriptor& array, int32_t i, int32_t j,
                             SourceLocation where = SourceLocation::current());
// "Out of memory" when storage for a table cannot be had.
[[noreturn]] void rt_out_of_memory();

// A checked table of one or two dimensions. The first index varies fastest, so resizing the
// last dimension keeps every element that remains. Storage keeps its capacity when the bound
// shrinks, so growing one slot at a time is linear overall.
template <typename T>
class RtArray {
public:
    RtArray() = default;
    // Dimension 1: lower..upper, every element fresh.
    void redim(int32_t lower, int32_t upper) {
        descriptor_.dimension_count = 1;
        descriptor_.dims[0] = {lower, upper - lower + 1};
        descriptor_.dims[1] = {0, 1};
        storage_.clear();
        resize_storage();
    }
    // Two dimensions: (lower1..upper1, lower2..upper2), every element fresh.
    void redim(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
        descriptor_.dimension_count = 2;
        descriptor_.dims[0] = {lower1, upper1 - lower1 + 1};
        descriptor_.dims[1] = {lower2, upper2 - lower2 + 1};
        storage_.clear();
        resize_storage();
    }
    // Keeps the contents of the elements that remain; new elements are value-initialised.
    // Only the last dimension may change while contents are kept.
    void redim_preserve_last(int32_t upper_last) {
        auto& last = descriptor_.dims[descriptor_.dimension_count - 1];
        last.count = upper_last - last.lower + 1;
        resize_storage();
    }
    T& operator()(int32_t i, SourceLocation where = SourceLocation::current()) {
        return element(rt_array_index_check(descriptor_, i, where));
    }
    const T& operator()(int32_t i, SourceLocation where = SourceLocation::current()) const {
        return const_cast<RtArray*>(this)->element(rt_array_index_check(descriptor_, i, where));
    }
    T& operator()(int32_t i, int32_t j, SourceLocation where = SourceLocation::current()) {
        return element(rt_array_index_check(descriptor_, i, j, where));
    }
    const T& operator()(int32_t i, int32_t j,
                        SourceLocation where = SourceLocation::current()) const {
        return const_cast<RtArray*>(this)->element(rt_array_index_check(descriptor_, i, j, where));
    }
    const ArrayDescriptor& descriptor() const { return descriptor_; }
    int32_t lbound(int32_t dimension) const { return descriptor_.dims[dimension - 1].lower; }
    int32_t ubound(int32_t dimension) const {
        const auto& d = descriptor_.dims[dimension - 1];
        return d.lower + d.count - 1;
    }
    size_t size() const { return element_count(); }
    size_t capacity() const { return storage_.capacity(); }

private:
    size_t element_count() const {
        size_t n = 1;
        for (int32_t d = 0; d < descriptor_.dimension_count; ++d)
            n *= static_cast<size_t>(descriptor_.dims[d].count > 0 ? descriptor_.dims[d].count : 0);
        return n;
    }
    void resize_storage() {
        try {
            storage_.resize(element_count());
        } catch (const std::bad_alloc&) {
            rt_out_of_memory();
        }
    }
    // A failed check gives a fresh neutral element: reads see zero, writes go nowhere.
    T& element(int64_t offset) {
        if (offset < 0) {
            scratch_ = T{};
            return scratch_;
        }
        return storage_[static_cast<size_t>(offset)];
    }
    ArrayDescriptor descriptor_;
    std::vector<T> storage_;
    T scratch_{};
};

template <typename T>
int32_t rt_ubound(const RtArray<T>& array, int32_t dimension) {
    return array.ubound(dimension);
}

// The raw bytes of a variable, for record files.
struct ByteElement {
    void* data;
    size_t length;
};
template <typename T>
ByteElement rt_byte_element(T& variable) {
    return ByteElement{static_cast<void*>(&variable), sizeof(T)};
}

// ---------------------------------------------------------------------------------------------
// Images: 32-bit pixels, 0xAARRGGBB. A bad handle is error 258.
// ---------------------------------------------------------------------------------------------

struct PixelRect {
    int32_t x1, y1, x2, y2;  // inclusive corners
};
struct PixelPoint {
    int32_t x, y;
};

// Pixels 0, foreground opaque white, background opaque black, the 8 x 16 font, print mode 1.
ImageHandle rt_new_image(int32_t width, int32_t height, int32_t bits = 32,
                         SourceLocation where = SourceLocation::current());
// Decodes a PNG with its alpha; -1 (no error) when missing or undecodable.
ImageHandle rt_load_image(std::string_view path, int32_t bits = 32);
ImageHandle rt_copy_image(ImageHandle source, SourceLocation where = SourceLocation::current());
void rt_free_image(ImageHandle image, SourceLocation where = SourceLocation::current());
int32_t rt_image_width(ImageHandle image, SourceLocation where = SourceLocation::current());
int32_t rt_image_height(ImageHandle image, SourceLocation where = SourceLocation::current());
// Read access for tests and hosts: the pixels row by row (empty when the handle is bad).
const std::vector<uint32_t>& rt_image_pixels(ImageHandle image);
uint32_t rt_point(ImageHandle image, int32_t x, int32_t y);  // 0 outside or bad handle

// rt_put_image: every form alpha-blends the source over the destination.
// Whole source stretched by nearest pixel over the whole drawing target.
void rt_put_image(ImageHandle source, SourceLocation where = SourceLocation::current());
// Whole source at its own size with its top-left corner at (x, y) of the drawing target.
void rt_put_image(int32_t x, int32_t y, ImageHandle source,
                  SourceLocation where = SourceLocation::current());
// Whole source stretched over the destination rectangle of `destination`.
void rt_put_image(PixelRect destination_rect, ImageHandle source, ImageHandle destination,
                  SourceLocation where = SourceLocation::current());
// The source rectangle stretched over the destination rectangle of `destination`.
void rt_put_image(PixelRect destination_rect, ImageHandle source, ImageHandle destination,
                  PixelRect source_rect, SourceLocation where = SourceLocation::current());
// Affine mapping of a source triangle onto a destination triangle of the drawing target,
// nearest source pixel, blended. Coordinates beyond +-32767 are error 5.
void rt_map_triangle(const PixelPoint (&source_triangle)[3], ImageHandle source,
                     const PixelPoint (&destination_triangle)[3],
                     SourceLocation where = SourceLocation::current());
enum class LineKind { line, box, filled_box };
void rt_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour, LineKind kind,
             SourceLocation where = SourceLocation::current());
// Every pixel of `image` whose RGB equals the colour's RGB gets alpha 0.
void rt_set_clear_color(Colour colour, ImageHandle image,
                        SourceLocation where = SourceLocation::current());
Colour rt_rgb(int32_t red, int32_t green, int32_t blue);    // opaque, clamped
Colour rt_rgb32(int32_t red, int32_t green, int32_t blue);  // opaque, clamped
Colour rt_rgba32(int32_t red, int32_t green, int32_t blue, int32_t alpha);  // clamped

// ---------------------------------------------------------------------------------------------
// Screens and text: 8 x 16 cells; every image keeps its own cursor, colours and print mode.
// ---------------------------------------------------------------------------------------------

// Makes the image the visible screen (the window takes its size) and the drawing target.
void rt_screen(ImageHandle image, SourceLocation where = SourceLocation::current());
// The image shown in the window (what rt_screen last chose), -1 before any.
ImageHandle rt_visible_screen();
void rt_set_dest(ImageHandle image, SourceLocation where = SourceLocation::current());
ImageHandle rt_dest();
// No method: whole image in the background colour, cursor to (1, 1). Method 2: the text view
// (rows 1 .. rows - 1) in the background colour, cursor to (1, 1).
void rt_cls(SourceLocation where = SourceLocation::current());
void rt_cls(int32_t method, SourceLocation where = SourceLocation::current());
void rt_cls(int32_t method, Colour background, SourceLocation where = SourceLocation::current());
void rt_locate(int32_t row, int32_t column, SourceLocation where = SourceLocation::current());
int32_t rt_cursor_row();
// Columns + 1 right after a text that exactly filled its row (the next byte wraps first).
int32_t rt_cursor_column();
void rt_color(Colour foreground);
void rt_color(Colour foreground, Colour background);
// 1: each printed cell is filled with the background colour; 2: only glyph pixels are drawn.
void rt_set_print_mode(int32_t mode, SourceLocation where = SourceLocation::current());
enum class EndLine { no, yes };
// Starts a new line first when the text does not fit on the rest of the row.
void rt_print_make_fit(std::string_view text);
// Prints at the cursor; a line end past the text view's last row scrolls the view up a row.
void rt_print_string(std::string_view text, EndLine end_line);
// The fields "##" and "###" right-aligned; a value too wide prints whole behind "%".
void rt_print_using_int64(std::string_view format, int64_t value, EndLine end_line);
void rt_print_using_single(std::string_view format, float value, EndLine end_line);
// Every byte as its glyph, top-left corner at a pixel of the drawing target; cursor unchanged.
void rt_print_string_at(int32_t x, int32_t y, std::string_view text);

// Presentation. Automatic: the visible screen is shown by the runtime whenever the program
// waits. rt_display: manual presentation, one complete frame per call.
void rt_display();
void rt_auto_display_on();
int32_t rt_auto_display_is_on();
// Frames handed to the host so far, automatic and rt_display alike; the count only grows.
int64_t rt_frames_presented();
// Automatic presentation shows the visible screen at the program's next wait, without waiting
// for the display's next refresh.
void rt_present_at_next_wait();
// Shows the visible screen now, whatever the presentation mode, which stays as it was. Returns
// rt_frames_presented with that frame counted.
int64_t rt_present_now();

// ---------------------------------------------------------------------------------------------
// Keyboard and mouse
// ---------------------------------------------------------------------------------------------

// Scan codes of the extended keys (sent as byte 0 followed by the code).
constexpr char RT_KEY_UP = 'H';
constexpr char RT_KEY_DOWN = 'P';
constexpr char RT_KEY_LEFT = 'K';
constexpr char RT_KEY_RIGHT = 'M';
constexpr char RT_KEY_HOME = 'G';
constexpr char RT_KEY_END = 'O';
constexpr char RT_KEY_PAGE_UP = 'I';
constexpr char RT_KEY_PAGE_DOWN = 'Q';
constexpr char RT_KEY_DELETE = 'S';
constexpr char RT_KEY_F1 = ';';

// One key without waiting: "" when none, one byte, or byte 0 and a scan code.
std::string rt_inkey();
// As rt_inkey, but only a key pressed once the display had shown frame `frames` (counted as
// rt_frames_presented) or a later one: keys pressed before, while the frame was only on its way
// to the display, and the auto-repeats of a key held down, are taken and dropped.
std::string rt_inkey_pressed_since(int64_t frames);
// A mark after every key queued so far.
int64_t rt_keys_mark();
// Drops the queued keys that arrived after `mark`, without a poll; the keys queued before it
// and the mouse states stay queued.
void rt_clear_keys_after(int64_t mark);
// What an edited line may hold beyond the rules of its target.
enum class InputRule {
    text,       // any printable byte but a bare comma
    file_stem,  // as text, and no "/", "\" or double quote: the line names a file in data
};
// Edits a line at the cursor (at most 255 bytes; Backspace; Enter ends). Returns at once on a
// stop request (check rt_stop_requested). Keys that would make the line invalid are refused.
void rt_input(int16_t& target);
void rt_input(std::string& target, InputRule rule = InputRule::text);
void rt_input(char* field, size_t width, InputRule rule = InputRule::text);
template <size_t N>
void rt_input(char (&field)[N], InputRule rule = InputRule::text) {
    rt_input(field, N, rule);
}
// Takes the next queued mouse state: -1 when there was one, 0 when the queue is empty. A poll
// (the states taken up to a 0) that has taken a press also gives 0 before the state releasing
// that button: the release is taken by the next poll, so no click goes unseen.
int32_t rt_mouse_input();
float rt_mouse_x();
float rt_mouse_y();
int32_t rt_mouse_button(int32_t button);  // 1 left, 2 right: -1 while down
int32_t rt_mouse_wheel();                 // -1 away from the user, 1 towards, 0 none
// The newest frame (counted as rt_frames_presented) the display had shown when the current mouse
// state was queued: what the player could have seen when making it.
int64_t rt_mouse_frame();

// ---------------------------------------------------------------------------------------------
// Files by number. A path written with "\" is the same path with "/".
// ---------------------------------------------------------------------------------------------

// `records` creates a missing file and never truncates; `records_read` only reads records (a
// missing file is error 53, a put error 54), so read-only files can be read.
enum class FileMode { input, output, append, records, records_read };
// Returns -1 when open, 0 after raising an error.
int32_t rt_open_file(int32_t number, std::string_view path, FileMode mode,
                     int32_t record_length = 0, SourceLocation where = SourceLocation::current());
// Opens a new output or records file (any other mode is error 54) without writing through
// what stood at `path`: a file, symbolic link, named pipe or socket there is removed first, and
// the file is created exclusively, never through a link. A folder there raises 75.
int32_t rt_create_file(int32_t number, std::string_view path, FileMode mode,
                       int32_t record_length = 0, SourceLocation where = SourceLocation::current());
void rt_close_file(int32_t number, SourceLocation where = SourceLocation::current());
// Closes every open file (the orderly end does it too).
void rt_close_all_files();
// Writes the text and CR LF. Returns -1 when written, 0 after raising an error.
int32_t rt_file_print(int32_t number, std::string_view text,
                      SourceLocation where = SourceLocation::current());
// Comma-separated fields: a quoted field runs to its closing quote with blanks and commas;
// an unquoted one to the next comma or line end, blanks around it removed. Past the end: 62.
void rt_file_input_string(int32_t number, std::string& target,
                          SourceLocation where = SourceLocation::current());
void rt_file_input_string(int32_t number, char* field, size_t width,
                          SourceLocation where = SourceLocation::current());
template <size_t N>
void rt_file_input_string(int32_t number, char (&field)[N],
                          SourceLocation where = SourceLocation::current()) {
    rt_file_input_string(number, field, N, where);
}
void rt_file_input_number(int32_t number, int16_t& target,
                          SourceLocation where = SourceLocation::current());
// A whole line as it stands, without its line end (CR LF, LF or CR). Past the end: 62.
void rt_line_input(int32_t number, std::string& target,
                   SourceLocation where = SourceLocation::current());
// The length of an open file in bytes.
int64_t rt_lof(int32_t number, SourceLocation where = SourceLocation::current());
// -1 when no further field can be read.
int32_t rt_eof(int32_t number, SourceLocation where = SourceLocation::current());
// Record r at (r - 1) x record length; records past the end read as zero bytes.
int32_t rt_get_record(int32_t number, int32_t record, ByteElement bytes,
                      SourceLocation where = SourceLocation::current());
int32_t rt_put_record(int32_t number, int32_t record, ByteElement bytes,
                      SourceLocation where = SourceLocation::current());
// -1 for an existing file; 0 for a folder or nothing.
int32_t rt_file_exists(std::string_view path);
// As rt_file_exists, but a symbolic link is no file, whatever it points to.
int32_t rt_plain_file_exists(std::string_view path);
int32_t rt_folder_exists(std::string_view path);
// Renames a file, replacing the target. Returns -1 when done, 0 after raising an error.
int32_t rt_rename_file(std::string_view from, std::string_view to,
                       SourceLocation where = SourceLocation::current());
// Removes a file. Returns -1 when done, 0 after raising an error.
int32_t rt_kill_file(std::string_view path, SourceLocation where = SourceLocation::current());
// As rt_rename_file and rt_kill_file, but a refusal raises no error: 0 when not done. For changes
// the program can go on without.
int32_t rt_try_rename_file(std::string_view from, std::string_view to);
int32_t rt_try_kill_file(std::string_view path);
// Flushes what was written to an open output, append or records file to the disk (fsync).
// Returns -1 when done, 0 after raising an error.
int32_t rt_flush_file(int32_t number, SourceLocation where = SourceLocation::current());
// Flushes the folder holding `path` (its creations, renames and removals) to the disk; a path
// without a folder part names a file of the working folder. Returns -1 when done, 0 after
// raising an error.
int32_t rt_flush_folder_of(std::string_view path, SourceLocation where = SourceLocation::current());

// ---------------------------------------------------------------------------------------------
// Reference data: one constant sequence of items with one shared read position.
// ---------------------------------------------------------------------------------------------

enum class DataKind { text, number };
struct DataItem {
    DataKind kind;
    const char* literal;  // a text without its quotes, or a number as written (".33", "-5")
};
// Installs the program's data (once, at start-up, before any read).
void rt_set_reference_data(const DataItem* items, size_t count);
// The position of the next item to be read, and setting it.
int32_t rt_data_position();
void rt_restore_data(int32_t position, SourceLocation where = SourceLocation::current());
// A text into a variable or fixed-width field (padded or cut).
void rt_read_data_string(std::string& target, SourceLocation where = SourceLocation::current());
void rt_read_data_string(char* field, size_t width,
                         SourceLocation where = SourceLocation::current());
template <size_t N>
void rt_read_data_string(char (&field)[N], SourceLocation where = SourceLocation::current()) {
    rt_read_data_string(field, N, where);
}
// A number into a 16-bit integer (ties to even; too large: error 6) or a single.
void rt_read_data_number(int16_t& target, SourceLocation where = SourceLocation::current());
void rt_read_data_number(float& target, SourceLocation where = SourceLocation::current());

// ---------------------------------------------------------------------------------------------
// Timing
// ---------------------------------------------------------------------------------------------

// Paces a loop: returns when 1/passes seconds have gone since the previous return.
void rt_limit(int32_t passes_per_second);
void rt_delay(double seconds);
// Waits until a key is queued or the time has gone; the key stays queued.
void rt_sleep(double seconds);
// Seconds on the runtime's clock (virtual under the headless host).
double rt_timer();

// ---------------------------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------------------------

void rt_set_window_title(std::string_view title);
// The program's own 256 x 256 icon; applied as soon as the window exists.
void rt_set_window_icon();
// Moves the window's top-left corner to a desktop position; applied as soon as the window exists.
void rt_move_window(int32_t x, int32_t y);

// What the runtime's own modules share with each other; never included outside console/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/rt.h"

// A clear of an image's top rows, whole width, that is not written yet.
struct DeferredClear {
    int64_t rows = 0;
    Colour colour = 0;
};

// What one 8 x 16 cell of an image holds, for an image covered whole by an opaque picture
// (console/image_cells.cpp): the picture's pixels (clean), those with one glyph printed on them
// without a cell fill (glyph), or something else (dirty). A pending cell still holds its glyph
// but stands for the picture's pixels: a cover put the picture back and the same glyph is
// expected again. It is written back from the picture before anything else touches it.
struct CellState {
    enum Kind : uint8_t { clean, glyph, pending, dirty };
    Kind kind = clean;
    uint8_t code = 0;
    Colour colour = 0;
};

// An image owns its pixels and its text state. A clear is recorded instead of written, so that
// a picture drawn over it next can write each pixel once (console/images.cpp); an image covered
// whole by a picture keeps track of the cells it still shares with it, so that the same picture
// and the same text again rewrite only what changed (console/image_cells.cpp). Every access to
// the pixels goes through the members below, which keep both up to date: whatever they hand
// out is the image as if everything had been written at once.
struct Image {
    Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();
    // A new image with the pixels of `original` (and its size and text state).
    static std::unique_ptr<Image> copy_of(Image& original);

    int32_t width = 0;
    int32_t height = 0;
    // The pixels to change anywhere, 0xAARRGGBB row by row.
    std::vector<uint32_t>& pixels();
    const std::vector<uint32_t>& pixels_to_read();
    // All the pixels, of which only the area given (inside the image) is to change.
    uint32_t* pixels_in(int64_t x, int64_t y, int64_t width, int64_t height);
    // For one glyph printed without a cell fill in the foreground colour: nullptr when its cell
    // holds that glyph already (nothing to draw), else the pixels to draw it on. `x`, `y`,
    // `width` and `height` give the cell's part inside the image.
    uint32_t* pixels_for_glyph(int64_t x, int64_t y, int64_t width, int64_t height, uint8_t code,
                               Colour foreground, bool fill_cell);
    // The whole image becomes `picture`: an opaque image of the same size, not this one.
    void cover_with(Image& picture);
    // Whether every pixel has alpha 255; worked out once and kept until the pixels change.
    bool is_opaque();
    // Clears the top `rows` rows, whole width, in `colour`: recorded now, written later.
    void defer_clear(int64_t rows, Colour colour);
    // For a drawing that writes the recorded clear itself: hands the clear over and forgets
    // it; the pixels as stored, without a clear still recorded.
    DeferredClear take_deferred_clear();
    std::vector<uint32_t>& pixels_without_clear();
    Colour foreground = 0xFFFFFFFFu;
    Colour background = 0xFF000000u;
    int32_t print_mode = 1;
    int32_t cursor_row = 1;     // 1-based text row
    int32_t cursor_column = 1;  // 1-based text column
    uint64_t last_change = 0;   // stamp of the last operation that may have changed it

    int32_t text_rows() const { return height / 16; }
    int32_t text_columns() const { return width / 8; }

private:
    enum class Opacity { unknown, opaque, not_opaque };
    // The picture the image was last covered with, and what each cell shares with it.
    struct Cells {
        std::vector<CellState> states;  // empty: nothing is tracked
        int64_t columns = 0;
        uint64_t picture_serial = 0;
        uint64_t picture_version = 0;
        Image* picture = nullptr;  // kept alive and unchanged while cells are pending
        size_t pending = 0;
    };

    void write_deferred_clear();
    // Every change of the pixels as they are seen: images whose pending cells need this one's
    // pixels take them first, and the version moves on.
    void before_change();
    void note_opaque_ink();
    void note_clear_opacity(int64_t rows, Colour colour);
    bool tracks_cells() const { return !cells_.states.empty(); }
    void write_back_pending_cells();
    void stop_tracking_cells();
    void write_back(size_t cell);
    void mark_dirty(int64_t x, int64_t y, int64_t width, int64_t height);
    void start_tracking_cells(Image& picture);
    void put_back_picture();
    static void write_back_cells_depending_on(const Image& picture);
    void set_pending(size_t count);

    std::vector<uint32_t> pixels_;
    DeferredClear deferred_;
    Opacity opacity_ = Opacity::unknown;
    Cells cells_;
    uint64_t serial_ = 0;   // never repeated, not even by a new image at the same address
    uint64_t version_ = 0;  // moves on with every change of the pixels as they are seen
};

// The image behind a handle, or nullptr after raising error 258. Every operation that draws
// finds its images this way, so the lookup counts as a change of the image (a cheap, sure
// over-estimate: presentation compares pixels only after one).
Image* rt_internal_image(ImageHandle handle, SourceLocation where);
// The image behind a handle without raising anything (nullptr when bad) and without counting a
// change: for reading, or for code that notes its own changes.
Image* rt_internal_image_quiet(ImageHandle handle);
// Stamps the image as changed (stamps are never repeated, not even by a new image).
void rt_internal_note_change(Image& image);

// Where the program waits (timing calls, empty input polls, line entry): automatic
// presentation shows the visible screen here, at most once per display refresh.
void rt_internal_present_if_automatic();
// Whether the visible screen holds drawing that automatic presentation has yet to show.
bool rt_internal_presentation_pending();
// An input poll found nothing: shows the screen (automatically) and lets the host have the
// processor, until input arrives once the program has settled.
void rt_internal_wait_after_empty_poll();
// Something the program may react to on its next pass: input taken, a changed frame shown,
// the clock read. Without any for a while, the program has settled.
void rt_internal_note_activity();
// A frame is being handed to the host: returns its number (rt_frames_presented with it counted).
// Input counts as made after it only once the host tells that it is shown (rt_host_frame_shown).
int64_t rt_internal_frame_presented();

// The decimal number a text begins with (sign, digits, point, exponent), "" when it begins with
// none: the field reader and the reference data take numbers this way.
std::string rt_internal_number_prefix(std::string_view text);
// The number a text begins with into a 16-bit target, ties to even; 0 when it begins with none.
// False, target unchanged, when the rounded value does not fit.
bool rt_internal_number_to_int16(std::string_view text, int16_t& target);

// The installed host, or a quiet stand-in (the real clock, no window, nothing shown) while none
// is installed, so that runtime code never needs to test for a missing host.
Host& rt_internal_host();
// Holds the program thread while the program is paused; returns at once on a stop request.
void rt_internal_hold_while_paused();
// Takes one queued key without waiting ("" when none); line entry polls keys with it because
// it must return on a stop request instead of ending the program.
std::string rt_internal_take_key();
// Whether a key is queued (rt_sleep leaves it queued).
bool rt_internal_key_queued();
// After an error dialog: drops every queued key when the program took a key or a button press
// since the dialog before (the keys were typed ahead of the command that failed); keys pressed
// while the program took none (an error raised anew on every pass) stay for the screen. The
// mouse queue stays as it is.
void rt_internal_drop_keys_typed_ahead();

// The end of a paced pass (rt_limit), and input taken by the program (a key, a mouse button
// pressed, a wait for a key): an error answered in the previous pass is not asked again, unless
// input was taken since.
void rt_internal_pass_ended();
void rt_internal_input_taken();

// Per-module resets for rt_host_reset_runtime.
void rt_internal_reset_errors();
void rt_internal_reset_files();
void rt_internal_reset_data();
void rt_internal_reset_images();
void rt_internal_reset_cells();
void rt_internal_reset_input();
void rt_internal_reset_presentation();
void rt_internal_reset_timing();

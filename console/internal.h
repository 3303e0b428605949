// What the runtime's own modules share with each other; never included outside console/.
#pragma once

#include <cstdint>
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

// An image owns its pixels and its text state. A clear is recorded instead of written, so that
// a picture drawn over it next can write each pixel once (console/images.cpp); pixels() writes
// such a clear first, so everything else sees the image as if it had been written at once.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    // The pixels to change, 0xAARRGGBB row by row.
    std::vector<uint32_t>& pixels() {
        if (deferred_.rows != 0) write_deferred_clear();
        opacity_ = Opacity::unknown;
        return pixels_;
    }
    const std::vector<uint32_t>& pixels_to_read() {
        if (deferred_.rows != 0) write_deferred_clear();
        return pixels_;
    }
    // Whether every pixel has alpha 255; worked out once and kept until the pixels change.
    bool is_opaque();
    // Clears the top `rows` rows, whole width, in `colour`: recorded now, written later.
    void defer_clear(int64_t rows, Colour colour);
    // For a drawing that writes the recorded clear itself: hands the clear over and forgets
    // it; the pixels as stored, without a clear still recorded.
    DeferredClear take_deferred_clear();
    std::vector<uint32_t>& pixels_without_clear() {
        opacity_ = Opacity::unknown;
        return pixels_;
    }
    Colour foreground = 0xFFFFFFFFu;
    Colour background = 0xFF000000u;
    int32_t print_mode = 1;
    int32_t cursor_row = 1;     // 1-based text row
    int32_t cursor_column = 1;  // 1-based text column
    uint64_t last_change = 0;   // stamp of the last operation that may have changed it
    int32_t text_rows() const { return height / 16; }
    int32_t text_columns() const { return width / 8; }

private:
    void write_deferred_clear();
    enum class Opacity { unknown, opaque, not_opaque };
    std::vector<uint32_t> pixels_;
    DeferredClear deferred_;
    Opacity opacity_ = Opacity::unknown;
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

// The end of a paced pass (rt_limit), and a key taken by the program: an error answered in the
// previous pass is not asked again, unless a key was taken since.
void rt_internal_pass_ended();
void rt_internal_key_taken();

// Per-module resets for rt_host_reset_runtime.
void rt_internal_reset_errors();
void rt_internal_reset_files();
void rt_internal_reset_data();
void rt_internal_reset_images();
void rt_internal_reset_input();
void rt_internal_reset_presentation();
void rt_internal_reset_timing();

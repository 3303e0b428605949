// Presentation: handing the visible screen to the host as complete frames, automatically
// wherever the program waits, or one frame per rt_display in manual mode.
#include <cstring>
#include <limits>
#include <vector>

#include "console/internal.h"

namespace {

constexpr double AUTOMATIC_FRAME_INTERVAL = 1.0 / 60.0;
// A virtual clock that adds 1/60 many times lands a hair short of the interval.
constexpr double CLOCK_SLACK = 1e-6;

struct Presentation {
    bool automatic = true;
    double last_frame_time = -std::numeric_limits<double>::infinity();
    Frame frame;  // reused, so that presenting does not allocate once sized
    uint64_t frame_change = 0;  // the visible screen's change stamp that `frame` shows
};

Presentation presentation;

// Brings the frame up to the screen. Nothing is compared or copied when nothing was drawn
// since; after drawing, only the rows that differ are copied. True when a pixel changed.
bool follow_screen(Image& screen) {
    const std::vector<uint32_t>& pixels = screen.pixels_to_read();
    Frame& frame = presentation.frame;
    if (screen.last_change == presentation.frame_change) return false;
    presentation.frame_change = screen.last_change;
    if (frame.width != screen.width || frame.height != screen.height) {
        frame.width = screen.width;
        frame.height = screen.height;
        frame.pixels.assign(pixels.begin(), pixels.end());
        return true;
    }
    bool changed = false;
    const size_t row_bytes = static_cast<size_t>(screen.width) * sizeof(uint32_t);
    for (size_t y = 0; y < static_cast<size_t>(screen.height); ++y) {
        const uint32_t* from = &pixels[y * screen.width];
        uint32_t* to = &frame.pixels[y * screen.width];
        if (std::memcmp(from, to, row_bytes) == 0) continue;
        std::memcpy(to, from, row_bytes);
        changed = true;
    }
    return changed;
}

void present_visible_screen(bool requested) {
    Image* screen = rt_internal_image_quiet(rt_visible_screen());
    if (!screen) return;  // nothing chosen yet: the host keeps its initial screen
    Host& host = rt_internal_host();
    if (follow_screen(*screen)) {
        ++presentation.frame.version;
        rt_internal_note_activity();
    }
    presentation.frame.requested = requested;
    presentation.frame.number = rt_internal_frame_presented();
    host.present(presentation.frame);
    presentation.last_frame_time = host.now();
}

}  // namespace

void rt_display() {
    presentation.automatic = false;
    present_visible_screen(true);
}

void rt_auto_display_on() { presentation.automatic = true; }

int32_t rt_auto_display_is_on() { return presentation.automatic ? RT_TRUE : RT_FALSE; }

void rt_present_at_next_wait() {
    presentation.last_frame_time = -std::numeric_limits<double>::infinity();
}

// Also in manual mode and within the interval: what the player is asked must be on the screen
// (a dialog, too, needs the window at the size of a screen switched to since the last frame).
int64_t rt_present_now() {
    present_visible_screen(false);
    return rt_frames_presented();
}

void rt_internal_present_if_automatic() {
    if (!presentation.automatic) return;
    const double since = rt_internal_host().now() - presentation.last_frame_time;
    if (since >= AUTOMATIC_FRAME_INTERVAL - CLOCK_SLACK) present_visible_screen(false);
}


bool rt_internal_presentation_pending() {
    if (!presentation.automatic) return false;
    const Image* screen = rt_internal_image_quiet(rt_visible_screen());
    return screen && screen->last_change != presentation.frame_change;
}

void rt_internal_reset_presentation() {
    const uint64_t version = presentation.frame.version;
    presentation = Presentation{};
    presentation.frame.version = version + 1;  // whatever a host holds, this is new
}

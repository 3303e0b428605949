// Presentation: handing the visible screen to the host as complete frames, automatically
// wherever the program waits, or one frame per rt_display in manual mode.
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
};

Presentation presentation;

void present_visible_screen() {
    Image* screen = rt_internal_image_quiet(rt_visible_screen());
    if (!screen) return;  // nothing chosen yet: the host keeps its initial screen
    Host& host = rt_internal_host();
    presentation.frame.width = screen->width;
    presentation.frame.height = screen->height;
    const std::vector<uint32_t>& pixels = screen->pixels_to_read();
    presentation.frame.pixels.assign(pixels.begin(), pixels.end());
    host.present(presentation.frame);
    presentation.last_frame_time = host.now();
}

}  // namespace

void rt_display() {
    presentation.automatic = false;
    present_visible_screen();
}

void rt_auto_display_on() { presentation.automatic = true; }

int32_t rt_auto_display_is_on() { return presentation.automatic ? RT_TRUE : RT_FALSE; }

void rt_internal_present_if_automatic() {
    if (!presentation.automatic) return;
    const double since = rt_internal_host().now() - presentation.last_frame_time;
    if (since >= AUTOMATIC_FRAME_INTERVAL - CLOCK_SLACK) present_visible_screen();
}


void rt_internal_reset_presentation() {
    presentation.automatic = true;
    presentation.last_frame_time = -std::numeric_limits<double>::infinity();
}

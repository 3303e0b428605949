/*
 * Hands out a character's sixteen glyph bytes from a 256-entry font table.
 */
#include <cstdint>

#include "console/host.h"

extern const uint8_t vellicor_font_glyphs[256][16];

const uint8_t* rt_font_glyph(int code) {
    // The cast wraps any code into 0..255: -1 takes entry 255, and 256 takes entry 0.
    return vellicor_font_glyphs[static_cast<uint8_t>(code)];
}

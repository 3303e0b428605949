// Enlarged text from the glyph pictures, rotated pictures, and rounding halves upward.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/rt.h"

// Draws `text` enlarged `scale` times onto the visible screen: character k at x + k x `advance`,
// black see-through (the glyph pictures drawn keep their transparent black for good).
void draw_scaled_text(std::string_view text, int16_t scale, int16_t x, int16_t y, int16_t advance);

// Draws `image` turned by `angle` degrees (clockwise on screen) and scaled about its centre
// (`x`, `y`) onto the drawing target, as two mapped triangles.
void draw_rotated_image(int32_t x, int32_t y, ImageHandle image, float x_scale, float y_scale,
                        float angle);

// Rounds halves upward: 2.5 gives 3, -2.5 gives -2.
float round_half_up(float value);

// Reading text back from a picture: which character each 8 x 16 cell shows in given colours.
// Tests of screens check what the player reads, and where, without a golden picture per case.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"

// The pixels of an image as a frame (empty when the handle is bad).
Frame image_frame(ImageHandle image);

// The text rows of a picture (row r of the result is text row r + 1). A cell reads as the
// character whose glyph is exactly the set of the cell's pixels in any of the colours; a blank
// when none of its pixels has them; '?' when no glyph fits (glyphs drawn over each other, or
// pixels of the colour that are no glyph). Printable ASCII is preferred where glyphs coincide.
std::vector<std::string> read_screen_text(const Frame& picture, std::initializer_list<Colour> colours);

// `length` cells of text row `row` from text column `column` (both 1-based).
std::string text_at(const std::vector<std::string>& lines, int row, int column, int length);

// The 1-based text rows on which any cell of the columns first..last is not blank.
std::vector<int> rows_with_text(const std::vector<std::string>& lines, int first_column,
                                int last_column);

// Whether the text stands anywhere on the picture in any of the colours.
bool frame_shows_text(const Frame& picture, const std::string& text,
                      std::initializer_list<Colour> colours);

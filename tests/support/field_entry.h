// Typing into one field of an editor's row (skill editor, weapon editor) and reading back what
// the row then shows in the field's place.
#pragma once

#include <initializer_list>
#include <string>

#include "console/headless_host.h"
#include "console/rt.h"

// An entry typed into a field, and the cells the field's row then shows from the field's first
// text column on.
struct FieldEntry {
    const char* field;
    float x;  // a pixel column inside the field
    const char* typed;
    int first_column;
    std::string shown;
};

// Clicks the field at (entry.x, y), types entry.typed without Enter, and reads text row `row` of
// the newest frame in any of `colours`: as many cells as entry.shown, from its first column.
std::string cells_after_typing(HeadlessHost& host, const FieldEntry& entry, float y, int row,
                               std::initializer_list<Colour> colours);

/*
 * Clicks a field, types into it and reads back as many cells of its row as the expected text is
 * long.
 */
#include "support/field_entry.h"

#include "support/screen_cells.h"

std::string cells_after_typing(HeadlessHost& host, const FieldEntry& entry, float y, int row,
                               std::initializer_list<Colour> colours) {
    host.click(entry.x, y);
    host.type(entry.typed);
    return text_at(read_screen_text(host.last_frame(), colours), row, entry.first_column,
                   static_cast<int>(entry.shown.size()));
}

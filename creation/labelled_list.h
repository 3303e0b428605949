// Lists whose rows are the labels of a counted reference list: shown exactly as held on the wide
// dialog screen (the occupation list, the unit weapon lists), or numbered on the dialog screen
// (the service list).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "creation/choice_list.h"

// Reads a count at the reference read position, then that many labels.
std::vector<std::string> read_counted_labels();

// Reads the labels at the reference read position, shows them on the wide dialog screen under
// `title` (text row 1, column 15, palette entry 14) and returns the clicked row. The rows stand
// at `layout.column`; the one under the pointer shows in entry 12, the others in entry 15.
int16_t choose_labelled_row(std::string_view title, const ChoiceLayout& layout);

// Reads the labels at the reference read position, shows them on the dialog screen under `title`
// (text row 1, `title_column`, palette entry 14), each row as its number prints (a blank, the
// digits, a blank), one more blank and the label, and returns the clicked row.
int16_t choose_numbered_row(std::string_view title, int32_t title_column,
                            const ChoiceLayout& layout);

// The program's built-in reference data: one sequence of items read in order from a position.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/internal.h"

namespace {

const DataItem* data_items = nullptr;
size_t data_count = 0;
size_t data_position = 0;

// The next item, moving the position past it; nullptr after raising 4 at the end.
const DataItem* next_item(SourceLocation where) {
    if (data_position >= data_count) {
        rt_raise_error(RT_ERROR_OUT_OF_DATA, where);
        return nullptr;
    }
    return &data_items[data_position++];
}

std::string_view literal_of(const DataItem& item) {
    return item.literal == nullptr ? std::string_view() : std::string_view(item.literal);
}

// The next item when it is a number; a text item raises 13 and is passed over all the same.
const DataItem* next_number(SourceLocation where) {
    const DataItem* item = next_item(where);
    if (item != nullptr && item->kind != DataKind::number) {
        rt_raise_error(RT_ERROR_TYPE_MISMATCH, where);
        return nullptr;
    }
    return item;
}

}  // namespace

void rt_set_reference_data(const DataItem* items, size_t count) {
    data_items = items;
    data_count = items == nullptr ? 0 : count;
    data_position = 0;
}

int32_t rt_data_position() {
    return static_cast<int32_t>(data_position);
}

void rt_restore_data(int32_t position, SourceLocation where) {
    if (position < 0 || static_cast<size_t>(position) > data_count) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return;
    }
    data_position = static_cast<size_t>(position);
}

void rt_read_data_string(std::string& target, SourceLocation where) {
    if (const DataItem* item = next_item(where)) target.assign(literal_of(*item));
}

void rt_read_data_string(char* field, size_t width, SourceLocation where) {
    if (const DataItem* item = next_item(where)) rt_str_assign(field, width, literal_of(*item));
}

void rt_read_data_number(int16_t& target, SourceLocation where) {
    const DataItem* item = next_number(where);
    if (item != nullptr && !rt_internal_number_to_int16(literal_of(*item), target))
        rt_raise_error(RT_ERROR_OVERFLOW, where);
}

// strtof rounds the decimal literal straight to the nearest float: going through a wider type
// first could round twice.
void rt_read_data_number(float& target, SourceLocation where) {
    const DataItem* item = next_number(where);
    if (item == nullptr) return;
    std::string number = rt_internal_number_prefix(literal_of(*item));
    errno = 0;
    float value = number.empty() ? 0.0f : std::strtof(number.c_str(), nullptr);
    if (std::isinf(value) && errno == ERANGE) {
        rt_raise_error(RT_ERROR_OVERFLOW, where);
        return;
    }
    target = value;
}

void rt_internal_reset_data() {
    data_position = 0;
}

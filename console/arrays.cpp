// The index check behind every table access.
#include "console/internal.h"

namespace {

// Offset of `index` within one dimension, or -1 when outside it.
int64_t offset_in(const ArrayDescriptor::Dimension& dimension, int32_t index) {
    // Subtracted in 64 bits, so an index and a lower bound of opposite extremes cannot overflow;
    // an index below the lower bound gives a negative offset.
    int64_t offset = static_cast<int64_t>(index) - dimension.lower;
    return offset >= 0 && offset < dimension.count ? offset : -1;
}

int64_t subscript_error(SourceLocation where) {
    rt_raise_error(RT_ERROR_SUBSCRIPT, where);
    // The error can return when the player continues or no host is running, so callers still
    // receive -1.
    return -1;
}

}  // namespace

int64_t rt_array_index_check(const ArrayDescriptor& array, int32_t i, SourceLocation where) {
    int64_t offset = offset_in(array.dims[0], i);
    if (array.dimension_count != 1 || offset < 0) return subscript_error(where);
    return offset;
}

int64_t rt_array_index_check(const ArrayDescriptor& array, int32_t i, int32_t j,
                             SourceLocation where) {
    int64_t first = offset_in(array.dims[0], i);
    int64_t second = offset_in(array.dims[1], j);
    if (array.dimension_count != 2 || first < 0 || second < 0) return subscript_error(where);
    // The first subscript varies fastest: with dims[0] counting 3, offsets 1 and 1 give 1 + 1 * 3
    // = 4.
    return first + second * array.dims[0].count;
}

void rt_out_of_memory() {
    rt_critical_error("Out of memory");
}

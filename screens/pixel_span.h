// A range of pixel coordinates, both ends included: the click and hover zones of the screens.
#pragma once

#include <cstdint>

struct Span {
    int32_t low, high;
    constexpr bool holds(int32_t v) const { return v >= low && v <= high; }
};

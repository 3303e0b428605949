// Byte strings: assignment into fixed-width fields, slicing, trimming, comparison.
#include <algorithm>
#include <string>

#include "console/internal.h"

void rt_str_assign(std::string& target, std::string_view text) {
    target.assign(text);
}

// Copies at most width bytes and pads the rest of the field with spaces, without writing a
// terminator: width 5 with "ab" gives "ab   ", and with "abcdefg" gives "abcde".
void rt_str_assign(char* field, size_t width, std::string_view text) {
    size_t kept = std::min(width, text.size());
    std::copy_n(text.data(), kept, field);
    std::fill(field + kept, field + width, ' ');
}

// The result keeps all width bytes, including any trailing padding spaces.
std::string rt_str_fixed_view(const char* field, size_t width) {
    return std::string(field, width);
}

std::string rt_str_concat(std::string_view a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a).append(b);
    return joined;
}

// A count past the end returns the whole text, because substr clamps the count.
std::string rt_left(std::string_view text, int32_t n) {
    if (n <= 0) return "";
    return std::string(text.substr(0, static_cast<size_t>(n)));
}

// start is 1-based, and a negative length takes the rest of the text: ("hello", 2, 3) gives first
// 1 and "ell". A start past the end gives "" without raising an error.
std::string rt_mid(std::string_view text, int32_t start, int32_t length, SourceLocation where) {
    if (start < 1) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return "";
    }
    size_t first = static_cast<size_t>(start) - 1;
    if (first >= text.size()) return "";
    size_t count = length < 0 ? std::string_view::npos : static_cast<size_t>(length);
    return std::string(text.substr(first, count));
}

// Only the space byte is trimmed, and text made only of spaces becomes "".
std::string rt_ltrim(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? "" : std::string(text.substr(first));
}

std::string rt_rtrim(std::string_view text) {
    size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? "" : std::string(text.substr(0, last + 1));
}

std::string rt_str_ucase(std::string_view text) {
    std::string upper(text);
    // Only ASCII a to z change; every other byte, including those above 127, stays as it is.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string rt_chr(int32_t code, SourceLocation where) {
    if (code < 0 || code > 255) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return "";
    }
    // The cast through unsigned char keeps codes 128 to 255 as single bytes.
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int32_t rt_asc_at(std::string_view text, int32_t position, SourceLocation where) {
    if (position < 1 || static_cast<size_t>(position) > text.size()) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return 0;
    }
    // The unsigned char cast keeps the result in 0 to 255.
    return static_cast<unsigned char>(text[static_cast<size_t>(position) - 1]);
}

// Returns a 1-based position, or 0 when nothing is found: ("abcabc", start 2, "c") searches from
// index 1, finds index 2 and returns 3.
int32_t rt_instr(int32_t start, std::string_view text, std::string_view find, SourceLocation where) {
    if (start < 1) {
        rt_raise_error(RT_ERROR_ILLEGAL_CALL, where);
        return 0;
    }
    size_t first = static_cast<size_t>(start) - 1;
    if (first >= text.size()) return 0;
    size_t found = text.find(find, first);
    return found == std::string_view::npos ? 0 : static_cast<int32_t>(found) + 1;
}

int32_t rt_str_equal(std::string_view a, std::string_view b) {
    return a == b ? RT_TRUE : RT_FALSE;
}

int32_t rt_str_not_equal(std::string_view a, std::string_view b) {
    return a != b ? RT_TRUE : RT_FALSE;
}

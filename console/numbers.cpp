// Rounding, stores into narrow variables, and numbers written as text.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "console/internal.h"

namespace {

// The program never changes the rounding mode, so nearbyint rounds ties to even. Clamping
// before the conversion keeps an out-of-range value from being undefined behaviour.
long double round_clamped(long double value, long double low, long double high) {
    // NaN has no order, so clamp would hand it back unchanged; it is stored as 0 instead.
    if (std::isnan(value)) return 0;
    return std::clamp(std::nearbyint(value), low, high);
}

template <typename Int>
Int round_to(long double value) {
    // The target type's limits become the clamp bounds, e.g. round_to<int16_t>(2.5) gives 2 (tie
    // to even) and round_to<int16_t>(40000.0) gives 32767.
    return static_cast<Int>(round_clamped(value, static_cast<long double>(std::numeric_limits<Int>::min()),
                                          static_cast<long double>(std::numeric_limits<Int>::max())));
}

// Returns the index of the first non-digit at or after i, or text.size() when the digits run to
// the end.
size_t skip_digits(std::string_view text, size_t i) {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i;
}

size_t skip_sign(std::string_view text, size_t i) {
    // Passes over at most one sign.
    return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

// Seven significant digits, trailing zeros dropped: the digits and the decimal exponent of
// the first one.
void significant_digits(float magnitude, std::string& digits, int& exponent) {
    char buffer[32];
    // "%.6e" writes one digit, a point, six digits, 'e' and a signed exponent, e.g. 0.5 gives
    // "5.000000e-01".
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(magnitude));
    // The leading digit and the six after the point; for 0.5 that is "5000000", trimmed to "5" on
    // the next line.
    digits = std::string(1, buffer[0]) + std::string(buffer + 2, 6);
    digits.erase(digits.find_last_not_of('0') + 1);
    // The exponent starts at offset 9, after the eight mantissa characters and the 'e'; for 0.5 it
    // reads "-01" as -1.
    exponent = std::atoi(buffer + 9);
}

bool fits_seven_digits(const std::string& digits, int exponent) {
    // Counts the digits the fixed form would show: "123" at exponent 1 shows 12.3, three digits;
    // "5" at exponent -3 shows .005, three digits; "1" at exponent 7 needs eight, so the exponent
    // form is used.
    int shown = exponent >= 0 ? std::max(exponent + 1, static_cast<int>(digits.size()))
                              : -exponent - 1 + static_cast<int>(digits.size());
    return shown <= 7;
}

std::string fixed_form(const std::string& digits, int exponent) {
    if (exponent < 0) {
        // No zero before the point, so 0.005 becomes ".005".
        std::string text(".");
        text.append(static_cast<size_t>(-exponent - 1), '0');
        return text.append(digits);
    }
    size_t whole = static_cast<size_t>(exponent) + 1;
    // Whole numbers are padded with zeros, e.g. "12" at exponent 3 gives "1200".
    if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string exponent_form(const std::string& digits, int exponent) {
    char tail[16];
    // At least two exponent digits with an explicit sign, e.g. "E+07".
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa.append(".").append(digits, 1);
    return mantissa.append(tail);
}

}  // namespace

int64_t rt_round_to_int64(long double value) {
    return round_to<int64_t>(value);
}

int32_t rt_round_single_to_long(long double value) {
    return round_to<int32_t>(value);
}

int16_t rt_store_int16(long double value) {
    return round_to<int16_t>(value);
}

int16_t rt_store_int16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Converting a value beyond the float range is undefined in C++; IEEE rounding sends values
// below FLT_MAX + half an ulp to FLT_MAX and the rest to infinity, and so does this.
float rt_store_single(long double value) {
    // The ulp of FLT_MAX is 2^104, so this is the halfway point to the next power. FLT_MAX has an
    // odd last bit, so a tie rounds to infinity, which the strict comparison below matches.
    const long double half_ulp_above = static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, 103);
    if (std::isnan(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
    float limit = std::fabs(value) < half_ulp_above ? FLT_MAX : std::numeric_limits<float>::infinity();
    return value < 0 ? -limit : limit;
}

std::string rt_str_of_integer(int64_t value) {
    std::string text(value < 0 ? "" : " ");
    return text.append(std::to_string(value));
}

std::string rt_str_of_single(float value) {
    // Both +0 and -0 print as " 0".
    if (value == 0) return " 0";
    std::string sign = value < 0 ? "-" : " ";
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return sign + "Inf";
    std::string digits;
    int exponent = 0;
    significant_digits(std::fabs(value), digits, exponent);
    return sign.append(fits_seven_digits(digits, exponent) ? fixed_form(digits, exponent)
                                                           : exponent_form(digits, exponent));
}

std::string rt_internal_number_prefix(std::string_view text) {
    // Leading blanks are skipped; an all-blank text has no number.
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return "";
    size_t digits_start = skip_sign(text, start);
    size_t integer_end = skip_digits(text, digits_start);
    size_t digit_count = integer_end - digits_start;
    size_t end = integer_end;
    if (end < text.size() && text[end] == '.') {
        end = skip_digits(text, end + 1);
        // The difference counts the point as well, hence the minus one.
        digit_count += end - integer_end - 1;
    }
    // A sign or point alone is no number, e.g. "-." gives "".
    if (digit_count == 0) return "";
    if (end < text.size() && (text[end] == 'E' || text[end] == 'e')) {
        size_t exponent_digits = skip_sign(text, end + 1);
        size_t exponent_end = skip_digits(text, exponent_digits);
        // An 'E' without digits after it is left out, so "1.5E" gives "1.5".
        if (exponent_end > exponent_digits) end = exponent_end;
    }
    return std::string(text.substr(start, end - start));
}

bool rt_internal_number_to_int16(std::string_view text, int16_t& target) {
    std::string number = rt_internal_number_prefix(text);
    long double value = number.empty() ? 0.0L : std::strtold(number.c_str(), nullptr);
    long double rounded = std::nearbyint(value);
    // The negated test also rejects infinity from a huge literal; the target stays unchanged.
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) return false;
    target = static_cast<int16_t>(rounded);
    return true;
}

/*
 * Writes numbers as label text and turns floats into ints, with a defined result for NaN and
 * out-of-range values.
 */
#include "platform/text.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace zd {

std::string label(int value) {
    return std::to_string(value);
}

void set_label(std::string& out, std::string_view before, int value, std::string_view after) {
    // The longest int, "-2147483648", takes 11 characters.
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.assign(before);
    out.append(buf, res.ptr);
    out.append(after);
}

std::string label(float value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

int trunc_to_int(float value) {
    if (std::isnan(value)) return 0;
    // The literal rounds to 2147483648 as a float, and casting that to int would be undefined.
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

int round_half_even(float value) {
    if (std::isnan(value)) return 0;
    // 2.5 gives 2 and 3.5 gives 4.
    return trunc_to_int(std::nearbyint(value));  // the default rounding mode is to nearest-even
}

}  // namespace zd

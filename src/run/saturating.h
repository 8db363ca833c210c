// Arithmetic on the counts that come from saved progress and content (money, resources, tallies,
// quotas): a value near the int limit, a hand-edited store or a huge content number must not
// wrap around to a negative wallet. Sums stop at the limits instead.
#pragma once

#include <cstdint>
#include <limits>

namespace zd {

inline int saturate(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// a + b, stopping at the int limits.
inline int add_saturated(int a, int64_t b) {
    // b itself is within int64; clamp it first so the sum cannot overflow int64 either.
    constexpr int64_t big = int64_t{1} << 40;
    if (b > big) b = big;
    if (b < -big) b = -big;
    return saturate(int64_t{a} + b);
}

// a += b, stopping at the int limits.
inline void add_to(int& a, int64_t b) {
    a = add_saturated(a, b);
}

}  // namespace zd

/*
 * Turns a 64-bit state into repeatable numbers. Each draw goes through next_u32, which advances
 * the state, so the number and order of calls decide later results. The integer range may take
 * several draws, the float functions one.
 */
#include "platform/random.h"

namespace zd {

void Random::reseed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    next_u32();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    next_u32();
}

uint32_t Random::next_u32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first because hi - lo can overflow int. For a span of 10, limit is 4294967290, so
    // the six highest draws are rejected.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do r = next_u32();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>(next_u32() / 4294967295.0);
}

float Random::range(float lo, float hi) {
    float v = lo + (hi - lo) * value();
    // Guard the float rounding so the result never leaves [lo, hi].
    if (lo <= hi) return v < lo ? lo : (v > hi ? hi : v);
    return v > lo ? lo : (v < hi ? hi : v);
}

}  // namespace zd

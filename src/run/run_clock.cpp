#include "run/run_clock.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zd {

namespace {

constexpr double kTicksPerSecond = 1e9;

// The shortest decimal that reads back as `dt` (0.02f is 0.0199999995..., and reads as 0.02).
double as_decimal(float dt) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, dt);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace

double add_frame_time(double seconds, float dt) {
    if (!std::isfinite(dt) || dt <= 0) return seconds;
    if (!std::isfinite(seconds)) return seconds;
    const double ticks =
        std::round(seconds * kTicksPerSecond) + std::round(as_decimal(dt) * kTicksPerSecond);
    return ticks / kTicksPerSecond;
}

}  // namespace zd

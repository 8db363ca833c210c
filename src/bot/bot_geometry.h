// Small geometry of the bot's view of the yard: headings and pitches in degrees, distances on
// the ground.
#pragma once

#include <cmath>

#include "platform/math.h"

namespace zd::bot_geometry {

inline constexpr float kDeg = 180.0f / 3.14159265358979f;

inline float wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

inline float yaw_of(Vec3 d) {
    return std::atan2(d.x, d.z) * kDeg;
}

// Positive looks down, as the view's pitch does.
inline float pitch_of(Vec3 d) {
    const float horiz = std::sqrt(d.x * d.x + d.z * d.z);
    return -std::atan2(d.y, horiz) * kDeg;
}

inline Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

inline float flat_distance(Vec3 a, Vec3 b) {
    return length(flat(a - b));
}

}  // namespace zd::bot_geometry

// Small readers and maths shared by the figures' poses and parts.
#pragma once

#include <cmath>

#include "platform/anim/animation_controller.h"
#include "platform/math.h"

namespace zd::gfx::figure {

constexpr float kPi = 3.14159265f;

inline bool flag(const AnimationController* a, const char* n) {
    return a && a->get_bool(n);
}
inline int number(const AnimationController* a, const char* n) {
    return a ? a->get_int(n) : 0;
}
inline float since(const AnimationController* a, const char* n) {
    return a ? a->since_trigger(n) : 1e9f;
}
// A smooth bump from 0 up to 1 and back over `len` seconds after a trigger.
inline float hump(float t, float len) {
    return t >= 0 && t < len ? std::sin(kPi * t / len) : 0.0f;
}
inline float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
inline bool is_humanoid_dead(const AnimationController* a) {
    return flag(a, "isdie") || flag(a, "isdead");
}

inline Vec3 rot_x(Vec3 v, float deg) {
    return Quat::axis_angle({1, 0, 0}, deg) * v;
}
inline Vec3 rot_z(Vec3 v, float deg) {
    return Quat::axis_angle({0, 0, 1}, deg) * v;
}

}  // namespace zd::gfx::figure

#include "platform/math.h"

namespace zd {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vec3 v) {
    return std::sqrt(dot(v, v));
}
float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}
Vec3 normalized(Vec3 v) {
    float len = length(v);
    return len > 1e-6f ? v / len : Vec3{};
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Quat Quat::axis_angle(Vec3 axis, float degrees) {
    Vec3 n = normalized(axis);
    // A quaternion holds half the angle: 90 degrees about y gives y = sin 45 = 0.707 and w = cos
    // 45 = 0.707.
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// axis_angle about a unit axis, which normalising leaves as it is. Most turns leave two of the
// three angles at zero, whose sine is the zero itself (its sign kept) and cosine one.
Quat about_unit_axis(Vec3 n, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float s = half == 0 ? half : std::sin(half);
    float c = half == 0 ? 1.0f : std::cos(half);
    return {n.x * s, n.y * s, n.z * s, c};
}
}  // namespace

Quat Quat::euler(Vec3 d) {
    return about_unit_axis({0, 1, 0}, d.y) * about_unit_axis({1, 0, 0}, d.x) *
           about_unit_axis({0, 0, 1}, d.z);
}

namespace {
// The cosine and sine of half the angle whose cosine and sine are c / r and s / r (r > 0), with
// the cosine at or above zero: from the half-way vector, taken on the side that does not cancel.
void half_angle(float c, float s, float& half_cos, float& half_sin) {
    float r = std::sqrt(c * c + s * s);
    float u, v;  // proportional to the half angle's cosine and sine
    if (c >= 0) {
        u = r + c, v = s;
    } else if (s != 0) {
        u = std::fabs(s), v = std::copysign(r - c, s);
    } else {
        u = 0, v = 1;  // half a turn
    }
    const float n = std::sqrt(u * u + v * v);
    half_cos = u / n;
    half_sin = v / n;
}
}  // namespace

// Yaw about +y, then pitch about +x (as euler(pitch, yaw, 0)), worked out from the direction
// itself rather than through its angles.
Quat Quat::look_rotation(Vec3 dir, Vec3 up) {
    (void)up;
    if (!(length(dir) > 1e-6f)) return identity();
    const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    float cy = 1, sy = 0, cp = 1, sp = 0;
    if (flat > 0) half_angle(dir.z, dir.x, cy, sy);
    half_angle(flat, -dir.y, cp, sp);
    // (0, sy, 0, cy) * (sp, 0, 0, cp)
    return {cy * sp, sy * cp, -sy * sp, cy * cp};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    // Shortcut for q * v * inverse(q); it holds only for a unit quaternion.
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

float wrap_degrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in a float, so it is brought to
    // 0 here.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 Quat::to_euler() const {
    // Inverse of yaw * pitch * roll.
    float sinp = 2.0f * (w * x - y * z);
    float pitch;
    // Near straight up or down, yaw and roll turn about the same axis, so roll is reported as 0
    // and yaw takes the whole turn. This also keeps a sinp rounded past 1 out of asin(), which
    // would return NaN.
    if (std::fabs(sinp) >= 0.99999f) {
        pitch = std::copysign(90.0f, sinp);
        float yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        return {wrap_degrees(pitch), wrap_degrees(yaw), 0};
    }
    pitch = std::asin(sinp) * kRadToDeg;
    float yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    float roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    return {wrap_degrees(pitch), wrap_degrees(yaw), wrap_degrees(roll)};
}

Quat slerp(Quat a, Quat b, float t) {
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation; the sign with the positive dot product gives the shorter way
    // round.
    if (c < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    float ka = 1 - t, kb = t;
    // For nearly equal rotations sin(th) nears zero, so the linear weights stay and the division
    // by n restores unit length.
    if (c < 0.9995f) {
        float th = std::acos(c);
        float s = std::sin(th);
        ka = std::sin((1 - t) * th) / s;
        kb = std::sin(t * th) / s;
    }
    Quat r{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

}  // namespace zd

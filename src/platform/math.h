// Vectors, rotations and colours of the game world.
//
// Space is y up, left-handed: +x right, +y up, +z forward, in metres. Euler angles are in degrees
// and are applied roll (z), then pitch (x), then yaw (y). A positive pitch tilts the view down.
#pragma once

#include <cmath>

namespace zd {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vec3&) const = default;
};
inline Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
float length(Vec3 v);
float distance(Vec3 a, Vec3 b);
// The unit vector along v, or zero for a vector too short to have a direction.
Vec3 normalized(Vec3 v);
Vec3 lerp(Vec3 a, Vec3 b, float t);

// A rotation as a unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat axis_angle(Vec3 axis, float degrees);
    // Roll about z, then pitch about x, then yaw about y.
    static Quat euler(Vec3 degrees);
    static Quat euler(float pitch, float yaw, float roll) { return euler(Vec3{pitch, yaw, roll}); }
    // The rotation whose forward (+z) points along dir, keeping up near +y.
    static Quat look_rotation(Vec3 dir, Vec3 up = {0, 1, 0});

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    // Euler angles in degrees, each read back in [0, 360).
    Vec3 to_euler() const;
    bool operator==(const Quat&) const = default;
};

Quat slerp(Quat a, Quat b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// An angle in degrees brought into [0, 360).
float wrap_degrees(float degrees);

}  // namespace zd

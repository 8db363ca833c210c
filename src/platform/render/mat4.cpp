/*
 * Builds, multiplies and inverts the matrices that carry points from model to world, view, clip
 * and finally window space. Matrices act on column vectors, so in a product the right-hand factor
 * applies first and a view-projection is perspective * view. View space looks along +z, and
 * perspective copies that depth into clip w, which project_to_window then relies on. The functions
 * keep no state between calls.
 */
#include "platform/render/mat4.h"

#include <cmath>

namespace zd::gfx {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

// Takes w as 1 and leaves out the bottom row, so it suits poses and their products but not a
// perspective matrix.
Vec3 transform_point(const Mat4& a, Vec3 p) {
    float x = a.at(0, 0) * p.x + a.at(0, 1) * p.y + a.at(0, 2) * p.z + a.at(0, 3);
    float y = a.at(1, 0) * p.x + a.at(1, 1) * p.y + a.at(1, 2) * p.z + a.at(1, 3);
    float z = a.at(2, 0) * p.x + a.at(2, 1) * p.y + a.at(2, 2) * p.z + a.at(2, 3);
    return {x, y, z};
}

// Each rotated axis, times its scale, becomes a column. The scale therefore acts along the
// object's own axes before the rotation, and the position is added last.
Mat4 pose_matrix(Vec3 position, Quat q, Vec3 s) {
    Vec3 cx = q * Vec3{1, 0, 0}, cy = q * Vec3{0, 1, 0}, cz = q * Vec3{0, 0, 1};
    Mat4 r;
    r.at(0, 0) = cx.x * s.x, r.at(1, 0) = cx.y * s.x, r.at(2, 0) = cx.z * s.x;
    r.at(0, 1) = cy.x * s.y, r.at(1, 1) = cy.y * s.y, r.at(2, 1) = cy.z * s.y;
    r.at(0, 2) = cz.x * s.z, r.at(1, 2) = cz.y * s.z, r.at(2, 2) = cz.z * s.z;
    r.at(0, 3) = position.x, r.at(1, 3) = position.y, r.at(2, 3) = position.z;
    return r;
}

// Inverts a rigid pose without a general inverse: the rotated axes become rows and the eye is
// projected onto each. With no rotation and the eye at z = 5, a world point at z = 8 gets view z =
// 3. This needs a unit quaternion.
Mat4 view_matrix(Vec3 eye, Quat q) {
    Vec3 rx = q * Vec3{1, 0, 0}, ry = q * Vec3{0, 1, 0}, rz = q * Vec3{0, 0, 1};
    Mat4 v;
    const Vec3 rows[3] = {rx, ry, rz};
    for (int i = 0; i < 3; ++i) {
        v.at(i, 0) = rows[i].x, v.at(i, 1) = rows[i].y, v.at(i, 2) = rows[i].z;
        v.at(i, 3) = -dot(rows[i], eye);
    }
    return v;
}

Mat4 perspective(float fov_deg, float aspect, float n, float f) {
    // Dividing by 360 instead of 180 gives half the angle in radians; a 90 degree view gives t =
    // 1.
    float t = 1.0f / std::tan(fov_deg * 3.14159265f / 360.0f);
    Mat4 p;
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    // Maps near to -1 and far to 1 after the divide by w. With n = 1 and f = 3 the terms are 2 and
    // -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;
    // A new Mat4 is the identity, so this 1 must be cleared or w would be depth plus one.
    p.at(3, 3) = 0;
    return p;
}

// Uses cofactors: inv collects the transposed cofactor matrix, and dividing it by the determinant
// gives the inverse.
Mat4 inverse(const Mat4& a) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    // A singular matrix yields the identity, so callers get no error signal. Only an exact zero is
    // caught.
    if (det == 0) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

bool project_to_window(const Mat4& vp, Vec3 p, float width, float height, Vec2& out, float* depth) {
    float x = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
    float y = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
    float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
    // Rejects points behind or almost at the eye before dividing by w; out and depth are then left
    // untouched.
    if (w <= 0.01f) return false;
    if (depth) *depth = w;
    out.x = (x / w * 0.5f + 0.5f) * width;
    // Clip y points up and window y down, hence the flip: y / w = 1 lands on row 0, and -1 on
    // `height`.
    out.y = (1 - (y / w * 0.5f + 0.5f)) * height;
    return true;
}

}  // namespace zd::gfx

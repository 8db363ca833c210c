// 4x4 matrices for the renderer and the animator, column-major as OpenGL reads them.
#pragma once

#include "platform/math.h"

namespace zd::gfx {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec3 transform_point(const Mat4& a, Vec3 p);
// Translation * rotation * scale.
Mat4 pose_matrix(Vec3 position, Quat rotation, Vec3 scale = {1, 1, 1});
// World to view: +x right, +y up, +z into the screen (the world's left-handed axes).
Mat4 view_matrix(Vec3 eye, Quat rotation);
// View to clip for a left-handed view space; vertical field of view in degrees.
Mat4 perspective(float fov_deg, float aspect, float near_clip, float far_clip);
Mat4 inverse(const Mat4& a);

// Projects a world point with a view-projection matrix to window pixels (+y down), with its
// distance along the view in `depth` if given. Returns false when the point lies behind the camera.
bool project_to_window(const Mat4& view_proj, Vec3 p, float width, float height, Vec2& out,
                       float* depth = nullptr);

}  // namespace zd::gfx

/*
 * Generates unit shapes as flat triangle lists without an index buffer. Each shape function hands
 * corners to Builder, which settles winding and face normals, so callers need not track
 * orientation. Corners are repeated per triangle because neighbouring faces have different
 * normals.
 */
#include "platform/desktop/meshes.h"

#include <cmath>

namespace zd::gfx {

namespace {

constexpr float kPi = 3.14159265f;

struct Builder {
    std::vector<MeshVertex> out;
    // Adds a triangle facing away from `inside`.
    void tri(Vec3 a, Vec3 b, Vec3 c, Vec3 inside = {}) {
        // If the normal points toward `inside`, swapping two corners reverses the winding and the
        // normal together. `inside` must lie off the triangle's plane, otherwise the dot product
        // is 0 and the given order stands.
        Vec3 n = cross(b - a, c - a);
        Vec3 centroid = (a + b + c) / 3.0f;
        if (dot(n, centroid - inside) < 0) std::swap(b, c), n = -n;
        n = normalized(n);
        out.push_back({a, n});
        out.push_back({b, n});
        out.push_back({c, n});
    }
    // Corners must run around the perimeter, since the split is along a-c.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside = {}) {
        tri(a, b, c, inside);
        tri(a, c, d, inside);
    }
};

Vec3 ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

void box(Builder& b) {
    const float h = 0.5f;
    Vec3 p[8];
    // Bits 0, 1 and 2 of the index choose the x, y and z sign: p[5] is (h, -h, h).
    for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h};
    b.quad(p[0], p[1], p[3], p[2]);  // -z
    b.quad(p[4], p[5], p[7], p[6]);  // +z
    b.quad(p[0], p[2], p[6], p[4]);  // -x
    b.quad(p[1], p[3], p[7], p[5]);  // +x
    b.quad(p[0], p[1], p[5], p[4]);  // -y
    b.quad(p[2], p[3], p[7], p[6]);  // +y
}

void sphere(Builder& b) {
    const int slices = 10, stacks = 6;
    for (int i = 0; i < stacks; ++i) {
        float t0 = kPi * i / stacks - kPi / 2, t1 = kPi * (i + 1) / stacks - kPi / 2;
        for (int j = 0; j < slices; ++j) {
            float a0 = 2 * kPi * j / slices, a1 = 2 * kPi * (j + 1) / slices;
            Vec3 p00 = ring(a0, 0.5f * std::cos(t0), 0.5f * std::sin(t0));
            Vec3 p01 = ring(a1, 0.5f * std::cos(t0), 0.5f * std::sin(t0));
            Vec3 p10 = ring(a0, 0.5f * std::cos(t1), 0.5f * std::sin(t1));
            Vec3 p11 = ring(a1, 0.5f * std::cos(t1), 0.5f * std::sin(t1));
            // At the poles one edge of the patch shrinks to a point, so a quad would add a
            // triangle with no usable normal. The result is 100 triangles: 10 at each pole and 80
            // between.
            if (i == 0)
                b.tri(p00, p10, p11);
            else if (i == stacks - 1)
                b.tri(p00, p01, p10);
            else
                b.quad(p00, p01, p11, p10);
        }
    }
}

void cylinder(Builder& b, bool cone) {
    const int sides = 10;
    Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int j = 0; j < sides; ++j) {
        float a0 = 2 * kPi * j / sides, a1 = 2 * kPi * (j + 1) / sides;
        Vec3 b0 = ring(a0, 0.5f, -0.5f), b1 = ring(a1, 0.5f, -0.5f);
        if (cone) {
            b.tri(b0, b1, top);
        } else {
            Vec3 t0 = ring(a0, 0.5f, 0.5f), t1 = ring(a1, 0.5f, 0.5f);
            b.quad(b0, b1, t1, t0);
            b.tri(t0, t1, top, {0, 0, 0});
        }
        // Cylinder and cone share this base; with sides and caps they come to 40 and 20 triangles.
        b.tri(b0, b1, bottom, {0, 0, 0});
    }
}

}  // namespace

std::vector<MeshVertex> build_unit_mesh(UnitMesh kind) {
    Builder b;
    switch (kind) {
        case UnitMesh::Box:
            box(b);
            break;
        case UnitMesh::Sphere:
            sphere(b);
            break;
        case UnitMesh::Cylinder:
            cylinder(b, false);
            break;
        case UnitMesh::Cone:
            cylinder(b, true);
            break;
        case UnitMesh::Plane:
            // The plane passes through the origin, so the default inside point could not tell its
            // sides apart. From a point below, the first triangle's normal (0,-1,0) gives a dot
            // product of -1 and is flipped to face up.
            b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                   {0, -1, 0});
            break;
        case UnitMesh::Count:
            break;
    }
    return std::move(b.out);
}

}  // namespace zd::gfx

// The low-poly unit meshes every MeshShape is drawn with, built in code and flat-shaded.
// Each fits the unit cube centred at the origin (the plane lies in it at y = 0, facing up), so an
// instance's scale is its size. A capsule is drawn as a cylinder and two spheres (see renderer).
#pragma once

#include <vector>

#include "platform/math.h"

namespace zd::gfx {

enum class UnitMesh { Box, Sphere, Cylinder, Cone, Plane, Count };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Triangles (three vertices each), wound clockwise when seen from outside, normal per face.
std::vector<MeshVertex> build_unit_mesh(UnitMesh kind);

}  // namespace zd::gfx

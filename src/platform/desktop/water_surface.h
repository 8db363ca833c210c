// One water surface of the frame (an object with a Water component): where its top face lies
// and how it looks. Gathered by the scene collector, drawn by the WaterRenderer. CPU only.
#pragma once

#include "platform/render/mat4.h"
#include "platform/render/render.h"
#include "platform/render/water.h"

namespace zd::gfx {

struct WaterSurface {
    Mat4 world;   // the object's pose times its mesh's size and offset: the unit box's top face
    Vec3 center;  // the shore ring's centre (the object's place)
    Color deep;   // the mesh material's colour
    float emissive = 0;  // the material's glow, kept so the sea reads in the dark
    Color shallow;
    float shore_radius = 0, shallows = 0, waves = 0;  // as the Water component gives them
};

// The surface an object's water and mesh make, drawn at `world` (the object's pose).
inline WaterSurface water_surface(const Mat4& world, Vec3 center, const MeshRenderer& mesh,
                                  const Water& water) {
    WaterSurface s;
    Mat4 local;
    local.at(0, 0) = mesh.size.x, local.at(1, 1) = mesh.size.y, local.at(2, 2) = mesh.size.z;
    local.at(0, 3) = mesh.offset.x, local.at(1, 3) = mesh.offset.y, local.at(2, 3) = mesh.offset.z;
    s.world = world * local;
    s.center = center;
    s.deep = mesh.material.color;
    s.emissive = mesh.material.emissive;
    s.shallow = water.shallow_color;
    s.shore_radius = water.shore_radius;
    s.shallows = water.shallows;
    s.waves = water.waves;
    return s;
}

}  // namespace zd::gfx

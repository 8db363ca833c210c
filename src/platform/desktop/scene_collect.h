// Gathers what one frame draws from the scene: instances grouped by unit mesh (one draw call per
// mesh however many zombies there are), the lights nearest the view, the camera and the
// overlay states. Pure CPU work, testable without a window.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/desktop/figures.h"
#include "platform/render/mat4.h"
#include "platform/desktop/meshes.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace zd::gfx {

struct Instance {
    Mat4 model;
    Color color;
    float emissive = 0;
};

struct PointLight {
    Vec3 position;
    float range = 10;
    Color color;  // premultiplied by intensity
};

constexpr int kMaxPointLights = 8;

struct FrameScene {
    std::array<std::vector<Instance>, static_cast<size_t>(UnitMesh::Count)> instances;
    std::vector<PointLight> lights;       // nearest first, at most kMaxPointLights
    Vec3 moon_dir{0.35f, -0.75f, 0.55f};  // the way the moonlight travels
    Color moon_color{0.32f, 0.36f, 0.5f, 1};
    bool has_camera = false;
    Vec3 eye{0, 1.7f, -6};
    Quat rotation;
    float fov = 60, near_clip = 0.05f, far_clip = 400;
    Mat4 view_proj;
    // Overlays.
    bool night_vision = false;  // an object named "night_vision" is active
    bool sniper_scope = false;  // an object named "cam_sniper" is active
    float hit_flash = 0;        // 0..1, the HUD's "is_get_hit" fading out
    // Enemies for the radar: world positions of active objects tagged "enemy" or "police".
    struct Blip {
        Vec3 position;
        bool police = false;
    };
    std::vector<Blip> enemies;
    size_t instance_count() const;
};

// Remembers each figure's pose between frames; cleared when the scene changes.
class SceneCollector {
  public:
    // dt: scaled seconds since the last collect (figures' motion and blending). `aspect` is
    // width / height of the view. `lead`: scaled seconds of the frame that the physics has not
    // stepped yet (the clock's leftover); moving bodies, and everything they carry, are drawn
    // that far along their velocity so motion stays smooth when frames and physics steps
    // do not line up.
    void collect(Scene& scene, float dt, float aspect, FrameScene& out, float lead = 0);

  private:
    const Scene* scene_ = nullptr;
    std::map<const void*, FigureState> figures_;
    std::map<const SceneObject*, Vec3> lead_;
    float bob_phase_ = 0;
};

}  // namespace zd::gfx

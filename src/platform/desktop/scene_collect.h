// Gathers what one frame draws from the scene: instances grouped by unit mesh (one draw call per
// mesh however many zombies there are), the lights nearest the view, the camera and the
// overlay states. Pure CPU work, testable without a window.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/desktop/meshes.h"
#include "platform/desktop/object_parts.h"
#include "platform/desktop/particle_sprites.h"
#include "platform/desktop/water_surface.h"
#include "platform/physics/physics.h"
#include "platform/render/mat4.h"
#include "platform/render/model.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace zd::gfx {

struct Instance {
    Mat4 model;
    Color color;
    float emissive = 0;
    float rim = 0;
};

// One drawn model: all instances of a model go out in one instanced call.
struct ModelInstance {
    const Model* model = nullptr;
    Mat4 world;
    Color tint{1, 1, 1, 1};
    float emissive = 0;
    float rim = 0;        // 0..1: the cold edge light that keeps figures off the night
    int joint_base = -1;  // first of its skin matrices in FrameScene::joints; -1: none there
    // Or its pose stored with its clip: the first of its matrices in FrameScene::baked, and
    // `baked_mix` of the way to the pose stored next (the next matrices, one skin further on).
    int baked_base = -1;
    float baked_mix = 0;
    const Clip* clip = nullptr;           // the clip it plays (null: the rest pose or static)
    const SceneObject* object = nullptr;  // the object carrying the mesh
};

struct PointLight {
    Vec3 position;
    float range = 10;
    Color color;  // premultiplied by intensity
};

// The frame keeps this many lights, the nearest; each pixel adds those of its screen tile.
constexpr int kMaxPointLights = 256;

// The skin matrices a frame's figures are drawn with: the poses made for this frame alone and
// the clips' stored poses (`baked_store` tells one store from another).
struct SkinPalettes {
    const std::vector<Mat4>* live = nullptr;
    const std::vector<Mat4>* baked = nullptr;
    unsigned baked_store = 0;
};

struct FrameScene {
    std::array<std::vector<Instance>, static_cast<size_t>(UnitMesh::Count)> instances;
    std::vector<ModelInstance> models;
    std::vector<WaterSurface> water;  // meshes drawn as water (a Water component), not as shapes
    std::vector<Mat4> joints;         // skin matrices of the figures posed for this frame alone
    // The clips' poses stored at kBakeRate a second, kept by the collector; most figures are
    // drawn from these (see ModelInstance).
    const std::vector<Mat4>* baked = nullptr;
    unsigned baked_store = 0;
    SkinPalettes palettes() const { return {&joints, baked, baked_store}; }
    // The skin matrices a figure is drawn with, wherever they are kept.
    std::vector<Mat4> skin_of(const ModelInstance& figure) const;
    // Models shown inside a UI panel (an object with both a UI rectangle and a skinned mesh),
    // each drawn turning in its own picture; `world` turns it about its feet.
    std::vector<ModelInstance> previews;
    std::vector<PointLight> lights;       // nearest first, at most kMaxPointLights
    Vec3 moon_dir{0.35f, -0.75f, 0.55f};  // the way the moonlight travels
    Color moon_color{0.32f, 0.36f, 0.5f, 1};
    bool has_camera = false;
    Vec3 eye{0, 1.7f, -6};
    Quat rotation;
    float fov = 60, near_clip = 0.05f, far_clip = 400;
    Mat4 view_proj;
    // Overlays.
    bool night_vision = false;  // an active ScreenOverlay of that effect
    bool sniper_scope = false;  // an active ScreenOverlay of the scope
    float hit_flash = 0;        // 0..1, the strongest ScreenFlash fading out
    // The radar's dots: world positions and colours of the active RadarMarkers.
    struct Blip {
        Vec3 position;
        Color color;
        std::optional<Color> safe_color;  // under the colour-blind-safe palette
    };
    std::vector<Blip> enemies;
    // The effects' sprites (ParticleEffect), kept from frame to frame so they never reallocate.
    SpritePool sprites;
    float shake = 0;  // 0..1, the strongest explosion shake felt at the eye
    size_t instance_count() const;
};

// Poses stored per second of each clip a figure plays; a figure between two of them is drawn
// with the two blended.
constexpr float kBakeRate = 60;

// Remembers each figure's pose between frames; cleared when the scene changes.
class SceneCollector {
  public:
    SceneCollector();
    // dt: scaled seconds since the last collect (figures' motion and blending). `aspect` is
    // width / height of the view. `lead`: scaled seconds of the frame that the physics has not
    // stepped yet (the clock's leftover); moving bodies, and everything they carry, are drawn
    // that far along their velocity so motion stays smooth when frames and physics steps
    // do not line up.
    void collect(Scene& scene, float dt, float aspect, FrameScene& out, float lead = 0);
    // Figures further from the eye than this are drawn with their distant level of detail.
    float lod_distance = 16;
    // The player's "less shake" option: the camera's stun shake and the blasts' shake are scaled
    // by this (1: as the game makes them).
    float shake_scale = 1;
    // The models to draw with (shared so a new collector keeps the loaded ones); by default the
    // game's content/models.
    void use_models(std::shared_ptr<ModelLibrary> library);
    ModelLibrary& models();
    // The components of the objects seen in the last collect (the UI layout reads them too).
    PartsIndex& parts() { return parts_; }
    // The UI layout's walk over those objects.
    PartsIndex::Walk& ui_walk() { return ui_walk_; }

  private:
    // Poses `m` and draws it, or `shown` (a level of detail with the same skin) in its place.
    struct Animated;
    // `st`: the figure's own state when the caller has it at hand.
    void add_model(FrameScene& out, const SceneObject& o, ObjectParts& parts, const Model& m,
                   const Mat4& world, float rim, float dt, bool preview = false,
                   const Model* shown = nullptr, Animated* st = nullptr);
    // Where a FlyOver or DropIn draws `o` away from its place, advancing their ages; clears
    // `shown` while it is not drawn.
    Vec3 arrival_offset(ObjectParts& p, const SceneObject& o, float dt, bool& shown);
    // The animation controller of `o` (with its parts `p`) or of its nearest ancestor that has
    // one, found once a frame.
    const AnimationController* controller_of(ObjectParts& p, const SceneObject& o);
    const AnimationController* controller_of(const SceneObject& o) {
        return controller_of(parts_.of(o), o);
    }
    // Where `p`'s object is drawn away from its place this frame.
    Vec3 ahead(const ObjectParts& p) const { return p.lead_frame == frame_ ? p.lead : Vec3{}; }
    // The first of the stored poses of `clip` on `m`'s skeleton, stored now if they are not yet;
    // -1 when the store is full (the figure is then posed every frame).
    int baked(const Model& m, const Clip& clip);
    PartsIndex parts_;
    PartsIndex::Walk walk_;  // the scene's objects in their order
    PartsIndex::Walk ui_walk_;
    const Scene* scene_ = nullptr;
    uint64_t scene_id_ = 0;
    std::shared_ptr<ModelLibrary> library_;
    ClipTable clips_;
    bool clips_read_ = false;
    struct Animated {
        ObjectRef owner;  // the object it poses: a later object at the same address starts anew
        Animator animator;
        unsigned seen = 0;
        int variant = -1;
        // The rules of its model and rig, found when either changes.
        const Model* rules_model = nullptr;
        std::string rig;
        const RigRules* rules = nullptr;
        // Its model by name, and that model's distant level of detail.
        std::string model_name;
        const Model* model = nullptr;
        const Model* lod = nullptr;
        // The clip whose stored poses it was last drawn from.
        const Model* baked_model = nullptr;
        const Clip* baked_clip = nullptr;
        int baked_base = -1;
    };
    std::vector<Mat4> baked_;
    std::map<std::pair<const Model*, const Clip*>, int> baked_at_;
    unsigned baked_store_;
    std::vector<Mat4> skin_;  // one figure's pose while it is made
    struct Figure {
        const SceneObject* object;
        ObjectParts* parts;
    };
    std::vector<Figure> figures_;
    struct Candidate {
        PointLight light;
        float key;
    };
    std::vector<Candidate> lights_;
    // The pose state of `o`: a later object at a freed one's address starts anew.
    Animated& state_of(const SceneObject& o);
    int next_variant_ = 0;
    std::unordered_map<const void*, Animated> animators_;
    unsigned frame_ = 0;
    float preview_turn_ = 0;
    float bob_phase_ = 0;
    // Effects with a shake radius seen this frame, by where they are.
    struct Shaker {
        Vec3 position;
        const ParticleEffect* effect;
    };
    std::vector<Shaker> shakers_;
    unsigned next_seed_ = 0;
    std::vector<RayHit> ground_hits_;  // the debris' ground probes' list, kept between blasts
};

}  // namespace zd::gfx

/*
 * Flattens the live scene into the lists a renderer draws from, posing animated figures on the
 * way. The collector works in two passes: the first walks the objects, ages effects, gathers
 * lights and picks the camera, and the second turns the remembered figures into water, shapes or
 * posed models. The second has to wait because levels of detail depend on the final eye. State
 * kept between frames is checked by stamps compared with a running frame number. A clip playing
 * alone is drawn from a shared store of poses filled on demand; other poses are made for the
 * frame.
 */
#include "platform/desktop/scene_collect.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_controller.h"
#include "platform/log.h"
#include "platform/ui/ui.h"

namespace zd::gfx {

namespace {

constexpr float kPi = 3.14159265f;

size_t slot(UnitMesh m) {
    return static_cast<size_t>(m);
}

// Scales first and then moves, so `offset` is not itself scaled by `size`; both are in the space
// of the object whose world matrix is multiplied in front.
Mat4 scale_matrix(Vec3 offset, Vec3 size) {
    Mat4 m;
    m.at(0, 0) = size.x, m.at(1, 1) = size.y, m.at(2, 2) = size.z;
    m.at(0, 3) = offset.x, m.at(1, 3) = offset.y, m.at(2, 3) = offset.z;
    return m;
}

// Every collector's poses are its own: a renderer keeps one store's poses at a time.
unsigned next_store = 0;

// The scene's per-frame lists emptied, keeping what they hold room for.
void reset(FrameScene& f) {
    // Starting from a default scene puts the camera, moon and overlay fields back to their header
    // values. Moving a vector hands over its storage and clear() keeps it; a list left out here
    // would still be emptied but would allocate again each frame.
    FrameScene fresh;
    for (size_t k = 0; k < f.instances.size(); ++k)
        fresh.instances[k] = std::move(f.instances[k]), fresh.instances[k].clear();
    fresh.models = std::move(f.models), fresh.models.clear();
    fresh.water = std::move(f.water), fresh.water.clear();
    fresh.joints = std::move(f.joints), fresh.joints.clear();
    fresh.previews = std::move(f.previews), fresh.previews.clear();
    fresh.lights = std::move(f.lights), fresh.lights.clear();
    fresh.enemies = std::move(f.enemies), fresh.enemies.clear();
    fresh.sprites = std::move(f.sprites), fresh.sprites.clear();
    f = std::move(fresh);
}

// The clip's poses are stored at these times: every 1 / kBakeRate s and its end.
int bake_frames(const Clip& c) {
    // The 1e-3 keeps rounding from adding a frame to a clip whose length is a whole number of
    // steps. A clip of 0.5 s gives 30 steps and 31 frames, one of 0.51 s gives 32, and an empty
    // one still has a single frame.
    return static_cast<int>(std::ceil(std::max(c.duration, 0.0f) * kBakeRate - 1e-3f)) + 1;
}
float bake_time(const Clip& c, int frame) {
    // The last step may be shorter than the others: for 0.51 s, frame 30 lies at 0.5 s and frame
    // 31 at 0.51 s. Blending must therefore divide by the real gap, as add_model does.
    return std::min(static_cast<float>(frame) / kBakeRate, c.duration);
}

void add_mesh(FrameScene& out, const Mat4& world, const MeshRenderer& m) {
    const Instance base{{}, m.material.color, m.material.emissive};
    auto push = [&](UnitMesh kind, Vec3 offset, Vec3 size) {
        Instance i = base;
        i.model = world * scale_matrix(offset, size);
        out.instances[slot(kind)].push_back(i);
    };
    switch (m.shape) {
        case MeshShape::Box:
            push(UnitMesh::Box, m.offset, m.size);
            break;
        case MeshShape::Sphere:
            push(UnitMesh::Sphere, m.offset, m.size);
            break;
        case MeshShape::Cylinder:
            push(UnitMesh::Cylinder, m.offset, m.size);
            break;
        case MeshShape::Cone:
            push(UnitMesh::Cone, m.offset, m.size);
            break;
        case MeshShape::Plane:
            push(UnitMesh::Plane, m.offset, m.size);
            break;
        case MeshShape::Capsule: {
            // A cylinder between two half-buried spheres.
            float d = std::min(m.size.x, m.size.z);
            // Worked for a size of 0.5 x 2 x 0.5: d is 0.5, the body 1.5, and the spheres sit at
            // 0.75 above and below the middle. A capsule lower than it is wide gets a body of zero
            // height, and both spheres fall on the same spot.
            float body = std::max(m.size.y - d, 0.0f);
            push(UnitMesh::Cylinder, m.offset, {m.size.x, body, m.size.z});
            for (float s : {-0.5f, 0.5f})
                push(UnitMesh::Sphere, m.offset + Vec3{0, s * body, 0}, {m.size.x, d, m.size.z});
            break;
        }
    }
}

// A figure whose model is missing (the library names the file once) stands as a plain capsule of
// its height, so the scene still shows where it is.
void add_placeholder(FrameScene& out, const Mat4& world, const SkinnedMesh& s) {
    MeshRenderer m;
    m.shape = MeshShape::Capsule;
    m.size = {0.5f, s.height, 0.5f};
    // Shapes are centred on their offset, so half the height lifts the capsule until it stands on
    // the object's origin, where a figure has its feet.
    m.offset = {0, s.height * 0.5f, 0};
    m.material = s.material;
    add_mesh(out, world, m);
}

}  // namespace

// Numbers start at 1, which leaves the 0 of a default FrameScene to mean no store.
SceneCollector::SceneCollector() : baked_store_(++next_store) {}

// Animators and the keys of baked_at_ hold bare pointers into the old library's models, so they
// must go with it. The new store number is needed because baked_ stays the same vector at the same
// address and otherwise only grows; without it a renderer could not tell that the old matrices
// were replaced.
void SceneCollector::use_models(std::shared_ptr<ModelLibrary> library) {
    library_ = std::move(library);
    // What was found and stored from the old models is forgotten.
    animators_.clear();
    baked_.clear(), baked_at_.clear();
    baked_store_ = ++next_store;
}

const AnimationController* SceneCollector::controller_of(ObjectParts& p, const SceneObject& o) {
    // The answer is kept for the frame even when it is null, so objects without a controller do
    // not climb their ancestors again. The recursion leaves the same answer in the ancestors it
    // passes, which makes siblings cheap.
    if (p.anim_frame == frame_) return p.anim;
    const AnimationController* a = p.controller;
    if (ObjectParts* up = a ? nullptr : parts_.parent_of(o, p)) a = controller_of(*up, *o.parent());
    p.anim = a, p.anim_frame = frame_;
    return a;
}

// Returns an index into baked_ counted in matrices, not frames: frame k of the clip starts at base
// + k * joints. Poses are appended and stay where they are until use_models, so a base can be kept
// by the caller.
int SceneCollector::baked(const Model& m, const Clip& clip) {
    const auto key = std::make_pair(&m, &clip);
    if (auto it = baked_at_.find(key); it != baked_at_.end()) return it->second;
    // Sixty-four thousand matrices (4 MB): beyond, figures are posed frame by frame.
    constexpr size_t kMaxBaked = 65536;
    const int frames = bake_frames(clip);
    const size_t joints = m.skin_joints.size();
    int& base = baked_at_[key];
    // The -1 is recorded before the room is checked, so a refused clip is not tried again. With 40
    // joints a clip of one second takes 61 * 40 = 2440 matrices, and 26 such clips fit.
    base = -1;
    if (joints == 0 || baked_.size() + static_cast<size_t>(frames) * joints > kMaxBaked)
        return base;
    base = static_cast<int>(baked_.size());
    std::vector<NodePose> pose;
    for (int k = 0; k < frames; ++k) {
        // Each frame starts over from the rest pose, so nothing of the frame before can linger in
        // a node the clip does not move.
        pose = rest_pose(m);
        sample_clip(clip, bake_time(clip, k), pose);
        const std::vector<Mat4> skin = skin_matrices(m, node_globals(m, pose_locals(pose)));
        baked_.insert(baked_.end(), skin.begin(), skin.end());
    }
    return base;
}

std::vector<Mat4> FrameScene::skin_of(const ModelInstance& f) const {
    const size_t n = f.model ? f.model->skin_joints.size() : 0;
    std::vector<Mat4> out;
    if (f.baked_base >= 0 && baked) {
        out.assign(baked->begin() + f.baked_base, baked->begin() + f.baked_base + n);
        // The test is also a bound: add_model leaves the mix at 0 on a clip's last frame, where
        // the next skin would belong to another clip or lie past the end of the store.
        if (f.baked_mix > 0)
            for (size_t j = 0; j < n; ++j)
                for (int k = 0; k < 16; ++k)
                    out[j].m[k] = out[j].m[k] * (1 - f.baked_mix) +
                                  (*baked)[f.baked_base + n + j].m[k] * f.baked_mix;
    } else if (f.joint_base >= 0) {
        out.assign(joints.begin() + f.joint_base, joints.begin() + f.joint_base + n);
    }
    return out;
}

Vec3 SceneCollector::arrival_offset(ObjectParts& parts, const SceneObject& o, float dt,
                                    bool& shown) {
    Vec3 off;
    if (auto* f = parts.fly_over) {
        // An age runs on only if the object was also handled in the frame before; after a gap of
        // even one frame the flight starts over, which lets a reused object arrive again.
        f->age = f->seen == 0 || f->seen + 1 != frame_ ? 0 : f->age + dt;
        f->seen = frame_;
        if (f->age >= f->seconds) shown = false;
        // -1 .. 1 through the flight (`distance` off at its start and its end), 0 over its
        // place; cubed, it slows down over the drop.
        const float span = f->age < f->arrive ? f->arrive : f->seconds - f->arrive;
        // With distance 100, arrive 2 and seconds 5, age 0 gives u = -1 and 100 behind, age 1
        // gives -0.5 and 12.5 behind, age 2 is over the place, and towards age 5 it nears 100
        // ahead. The two halves may differ in length, hence the span chosen above.
        const float u = std::clamp((f->age - f->arrive) / std::max(span, 0.01f), -1.0f, 1.0f);
        off = off + o.forward() * (f->distance * u * u * u) + Vec3{0, f->height, 0};
    }
    if (auto* d = parts.drop_in) {
        d->age = d->seen == 0 || d->seen + 1 != frame_ ? 0 : d->age + dt;
        d->seen = frame_;
        if (d->age < d->delay) shown = false;
        const float s = std::clamp((d->age - d->delay) / d->fall, 0.0f, 1.0f);
        // A fall from rest under constant acceleration: from a height of 10 it is still 7.5 up at
        // half the time and lands at s = 1. It is added to a fly-over's offset if the object has
        // both.
        off.y += d->height * (1 - s * s);
    }
    return off;
}

ModelLibrary& SceneCollector::models() {
    if (!library_) library_ = std::make_shared<ModelLibrary>();
    return *library_;
}

SceneCollector::Animated& SceneCollector::state_of(const SceneObject& o) {
    // References into an unordered_map survive later insertions, so collect can hold this state
    // while others are added; entries are erased only after the figures are done.
    Animated& st = animators_[&o];
    if (st.owner != o.ref()) {
        st = Animated{};
        st.owner = o.ref();
    }
    return st;
}

void SceneCollector::add_model(FrameScene& out, const SceneObject& o, ObjectParts& parts,
                               const Model& m, const Mat4& world, float rim, float dt, bool preview,
                               const Model* shown, Animated* animated) {
    ModelInstance mi;
    mi.model = shown ? shown : &m;
    mi.world = world;
    mi.rim = rim;
    mi.object = &o;
    if (m.skinned()) {
        static const std::string kPreviewRig = "preview";
        const AnimationController* a = controller_of(parts, o);
        Animated& st = animated ? *animated : state_of(o);
        st.seen = frame_;
        // A figure with no controller on itself or an ancestor also uses the preview rig, not only
        // the panel models.
        const std::string& rig = a && !preview ? a->rig : kPreviewRig;
        if (st.rules_model != &m || st.rig != rig) {
            st.rules = clips_.find(m.name, rig);
            st.rules_model = &m, st.rig = rig;
        }
        st.animator.update(m, st.rules, preview ? nullptr : a, dt);
        mi.clip = st.animator.clip();
        // Playing one clip (no cross-fade): drawn from the clip's stored poses.
        if (mi.clip && !preview && st.animator.blend() >= 1) {
            // Remembering the last model and clip spares the map lookup in baked while a figure
            // keeps playing the same clip. A base of -1 is remembered too, and sends the figure to
            // the live pose below.
            if (st.baked_model != &m || st.baked_clip != mi.clip) {
                st.baked_base = baked(m, *mi.clip);
                st.baked_model = &m, st.baked_clip = mi.clip;
            }
            mi.baked_base = st.baked_base;
        }
        if (mi.baked_base >= 0) {
            const Clip& c = *mi.clip;
            const float t = std::clamp(st.animator.time(), 0.0f, c.duration);
            const int last = bake_frames(c) - 1;
            // For a clip of 0.51 s on 40 joints at t = 0.505, k is 30, the base moves on by 1200
            // matrices and the mix is halfway between 0.5 s and 0.51 s. On the last frame t1
            // equals t0, so the mix is 0 and no further pose is read.
            const int k = std::min(static_cast<int>(t * kBakeRate), last);
            const int joints = static_cast<int>(m.skin_joints.size());
            const float t0 = bake_time(c, k), t1 = bake_time(c, std::min(k + 1, last));
            mi.baked_base += k * joints;
            mi.baked_mix = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : 0.0f;
        } else {
            // Kept as an index because the list may move in memory as later figures append to it.
            mi.joint_base = static_cast<int>(out.joints.size());
            st.animator.pose(m, skin_);
            out.joints.insert(out.joints.end(), skin_.begin(), skin_.end());
        }
    }
    (preview ? out.previews : out.models).push_back(mi);
}

// Counts shapes and models only; water, panel previews and sprites are left out.
size_t FrameScene::instance_count() const {
    size_t n = models.size();
    for (auto& v : instances) n += v.size();
    return n;
}

void SceneCollector::collect(Scene& scene, float dt, float aspect, FrameScene& out, float lead) {
    // The id is compared as well as the address, since a new scene may be created where a freed
    // one stood and its objects must not inherit old state.
    if (scene_ != &scene || scene.id() != scene_id_)
        animators_.clear(), parts_.clear(), scene_ = &scene, scene_id_ = scene.id();
    // The parts of freed objects stay behind: once they are as many as the scene's objects, all
    // are found again.
    if (parts_.size() > 2 * scene.object_count() + 256) parts_.clear();
    if (!clips_read_) {
        // Marked before loading, so a table that fails to load is reported once and not every
        // frame.
        clips_read_ = true;
        std::string error;
        if (!clips_.load(models().folder() + "/clips.json", error))
            report_error("models: " + error);
    }
    // Moving this number on makes last frame's stamps for hiding, offsets and controllers stale at
    // once, with no pass to clear them. It must come before anything below compares with it.
    ++frame_;
    parts_.begin(walk_);
    preview_turn_ = std::fmod(preview_turn_ + dt * 40, 360.0f);
    reset(out);
    // Points at the collector's own vector, so the frame's stored poses can be read only while the
    // collector lives. It must follow reset, which puts the pointer back to null.
    out.baked = &baked_;
    out.baked_store = baked_store_;
    shakers_.clear();
    const Camera* best = nullptr;
    const AnimationController* cam_anim = nullptr;
    const CameraMotion* motion = nullptr;
    bool moon_set = false;
    lights_.clear();
    figures_.clear();

    for (SceneObject* o : scene.live_objects()) {
        if (!o->active_in_hierarchy()) continue;
        ObjectParts& parts = parts_.of(*o, walk_);
        const ObjectParts* up = parts_.parent_of(*o, parts);
        // Parents come before their children: a child is drawn where its parent is drawn.
        bool drawn = !(up && up->hidden_frame == frame_);
        if (drawn) {
            Vec3 off = up ? ahead(*up) : Vec3{};
            if (lead > 0)
                if (auto* body = parts.body; body && !body->is_kinematic())
                    off = body->velocity() * lead;
            bool shown = true;
            off = off + arrival_offset(parts, *o, dt, shown);
            drawn = shown;
            // The stored offset already includes the parent's, so a child reads just its direct
            // parent's and the whole chain moves together.
            if (off.x != 0 || off.y != 0 || off.z != 0) parts.lead = off, parts.lead_frame = frame_;
        }
        // A child of a hidden object is stamped in its turn, which carries the hiding down the
        // whole subtree.
        if (!drawn) parts.hidden_frame = frame_;
        const Vec3 at = parts.lead_frame == frame_ ? o->position() + parts.lead : o->position();
        // Overlays, radar dots, hit flashes and cameras are read even from an object hidden by its
        // arrival; effects, lights and figures below need it drawn.
        if (auto* ov = parts.overlay) {
            if (ov->effect == ScreenEffect::NightVision) out.night_vision = true;
            if (ov->effect == ScreenEffect::Scope) out.sniper_scope = true;
        }
        if (auto* m = parts.radar) out.enemies.push_back({at, m->color, m->safe_color});
        if (auto* fl = parts.flash; fl && !fl->trigger.empty())
            if (const AnimationController* a = controller_of(parts, *o))
                out.hit_flash =
                    std::max(out.hit_flash, 1 - a->since_trigger(fl->trigger) / fl->seconds);
        // The greatest depth wins; between equal depths the camera met first stays.
        if (auto* c = parts.camera; c && c->enabled && (!best || c->depth > best->depth)) best = c;
        // Effects age from the frame their object shows (again, for pooled objects); a glowing
        // effect's light fades with it.
        float glow = -1;
        if (drawn)
            for (ParticleEffect* e : parts.effects) {
                const bool fresh = e->seen == 0 || e->seen + 1 != frame_;
                e->age = fresh ? 0 : e->age + dt;
                e->seen = frame_;
                // Set before the debris is settled and the sprites are made, since both are given
                // the effect and should find the values of its new run.
                if (fresh) e->seed = ++next_seed_;
                if (fresh && e->kind == ParticleKind::Debris)
                    settle_debris(*e, at, still_ground(scene.physics(), ground_hits_));
                auto* body = parts.body;
                const float b = emit_sprites(*e, at, o->rotation(),
                                             body ? body->velocity() : Vec3{}, out.sprites);
                if (e->kind == ParticleKind::Flash || e->kind == ParticleKind::Fireball ||
                    e->kind == ParticleKind::Sparks)
                    glow = std::max(glow, b);
                if (e->shake > 0) shakers_.push_back({o->position(), e});
            }
        // A glow of -1 means no glowing effect, so the light burns at full strength; exactly 0
        // means the effect has burnt out and the light is dropped. In between it scales: intensity
        // 2 with glow 0.25 gives 0.5.
        if (auto* l = parts.light; drawn && l && l->enabled && l->intensity > 0 && glow != 0) {
            const float k = l->intensity * (glow < 0 ? 1 : glow);
            Color c{l->color.r * k, l->color.g * k, l->color.b * k, 1};
            if (l->kind == LightKind::Directional) {
                if (!moon_set) out.moon_dir = o->forward(), out.moon_color = c, moon_set = true;
            } else {
                // The sort key stays 0 until the eye is known, after the walk and the camera
                // shake.
                lights_.push_back({{at, l->range, c}, 0});
            }
        }
        auto* mesh = parts.mesh;
        auto* skin = parts.skin;
        if (drawn && ((mesh && mesh->visible) || (skin && skin->visible)))
            figures_.push_back({o, &parts});
    }

    if (best) {
        const SceneObject& co = best->object();
        out.has_camera = true;
        out.eye = co.position() + ahead(parts_.of(co));
        out.rotation = co.rotation();
        out.fov = best->field_of_view;
        out.near_clip = best->near_clip;
        out.far_clip = best->far_clip;
        // The nearest motion wins, starting at the camera itself and climbing its ancestors.
        for (const SceneObject* p = &co; p && !motion; p = p->parent())
            motion = parts_.of(*p).motion;
        cam_anim = controller_of(co);
    }
    // The camera's own motion: a bob while walking, a shake when stunned.
    if (cam_anim && motion) {
        bool run = !motion->run.empty() && cam_anim->get_bool(motion->run);
        bool move = (!motion->walk.empty() && cam_anim->get_bool(motion->walk)) || run;
        // The phase runs on while standing and only the amplitude drops to zero. The sine doubles
        // it, so walking bobs 3.6 times a second and running 5.2 times, at twice the height.
        bob_phase_ += dt * (run ? 2.6f : 1.8f);
        float amp = move ? (run ? 0.05f : 0.025f) : 0.0f;
        out.eye.y += amp * std::sin(2 * kPi * bob_phase_ * 2);
        float stun = motion->shake.empty() ? 1e9f : cam_anim->since_trigger(motion->shake);
        if (stun < 0.6f) {
            // The swing starts at 4 degrees and fades evenly: 2 degrees after 0.3 s, nothing from
            // 0.6 s. Different rates on the three axes keep them from swinging in step.
            float k = 4.0f * (1 - stun / 0.6f) * shake_scale;
            out.rotation = out.rotation *
                           Quat::euler(Vec3{k * std::sin(stun * 61), k * std::sin(stun * 47 + 1),
                                            k * 0.5f * std::sin(stun * 53)});
        }
    }
    // Explosions shake the view by how near they are.
    for (const Shaker& sh : shakers_)
        out.shake = std::max(out.shake, shake_strength(*sh.effect, distance(sh.position, out.eye)));
    // The strongest blast counts, not their sum, so several at once do not throw the view further
    // than one. The wobble steps with the frame number, not with dt.
    if (out.shake > 0) {
        const float k = 3.5f * out.shake * shake_scale, t = frame_ * 0.37f;
        out.rotation =
            out.rotation * Quat::euler(Vec3{k * std::sin(t * 7.1f), k * std::sin(t * 5.3f + 1),
                                            k * 0.4f * std::sin(t * 6.7f + 2)});
    }
    // Built after the bob and both shakes, so they are part of the matrix. With no camera the
    // header's defaults are used.
    out.view_proj = perspective(out.fov, aspect, out.near_clip, out.far_clip) *
                    view_matrix(out.eye, out.rotation);

    // Measured to the edge of the light's reach: one 30 away with range 25 gets 5 and goes before
    // one 10 away with range 2, which gets 8. An eye inside the range gives a negative key.
    for (auto& c : lights_) c.key = distance(c.light.position, out.eye) - c.light.range;
    std::sort(lights_.begin(), lights_.end(),
              [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    for (size_t i = 0; i < lights_.size() && i < static_cast<size_t>(kMaxPointLights); ++i)
        out.lights.push_back(lights_[i].light);

    ModelLibrary& lib = models();
    for (const Figure& fig : figures_) {
        const SceneObject* o = fig.object;
        ObjectParts& parts = *fig.parts;
        const Vec3 at = o->position() + ahead(parts);
        Mat4 world = pose_matrix(at, o->rotation(), o->lossy_scale());
        // Water goes first, then a named model, then the plain shape; a model the library cannot
        // give falls through to the shape.
        if (auto* m = parts.mesh; m && m->visible) {
            if (auto* water = parts.water)
                out.water.push_back(water_surface(world, at, *m, *water));
            else if (const Model* model = m->model.empty() ? nullptr : lib.get(m->model))
                add_model(out, *o, parts, *model, world * pose_matrix(m->offset, Quat{}), 0, dt);
            else
                add_mesh(out, world, *m);
        }
        auto* skin = parts.skin;
        if (!skin || !skin->visible) continue;
        Animated& st = state_of(*o);
        const std::string* name = &skin->mesh;
        if (!skin->variants.empty()) {
            // Looks are dealt out in turn and kept as long as the figure's state lives. With three
            // variants the fourth figure gets the first one again.
            if (st.variant < 0) st.variant = next_variant_++;
            name = &skin->variants[static_cast<size_t>(st.variant) % skin->variants.size()];
        }
        // A name that yielded no model is asked for again each frame; a found model is looked up
        // anew only when the name changes.
        if (!st.model || st.model_name != *name) {
            st.model_name = *name;
            st.model = lib.get(*name);
            st.lod = st.model ? lib.lod_of(*st.model) : nullptr;
        }
        st.seen = frame_;
        if (const Model* model = st.model) {
            // Figures stand at the height the scene gives them, unless they keep their own size.
            const float tall = model->bounds_max.y - std::min(model->bounds_min.y, 0.0f);
            // Height is measured from the origin, or from the lowest point if that lies below it:
            // a top at 1.8 and a bottom at -0.2 make 2, so a wanted height of 1 gives k = 0.5.
            // Models lower than 0.1 keep their scale, which avoids dividing by almost nothing.
            const float k = !skin->fit_height || tall < 0.1f ? 1.0f : skin->height / tall;
            if (parts.ui) {
                // The object's own place and rotation are ignored: the figure stands at the origin
                // of its picture and only turns there.
                add_model(out, *o, parts, *model,
                          pose_matrix({}, Quat::euler(0, preview_turn_, 0), {k, k, k}), 0, dt, true,
                          nullptr, &st);
                continue;
            }
            // Only the drawn mesh changes; the pose is still made from the full model. A null
            // here, near the eye or without a distant level, draws the full model.
            const Model* far = distance(at, out.eye) > lod_distance ? st.lod : nullptr;
            // world * a scale of k: its first three columns scaled.
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 3; ++col) world.at(row, col) *= k;
            add_model(out, *o, parts, *model, world, skin->rim, dt, false, far, &st);
            continue;
        }
        add_placeholder(out, world, *skin);
    }
    // A figure not drawn this frame loses its state, so on its return it starts its animation
    // afresh and is dealt a new variant.
    for (auto it = animators_.begin(); it != animators_.end();)
        it = it->second.seen == frame_ ? std::next(it) : animators_.erase(it);
    out.hit_flash = std::clamp(out.hit_flash, 0.0f, 1.0f);
}

}  // namespace zd::gfx

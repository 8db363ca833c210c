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

Mat4 scale_matrix(Vec3 offset, Vec3 size) {
    Mat4 m;
    m.at(0, 0) = size.x, m.at(1, 1) = size.y, m.at(2, 2) = size.z;
    m.at(0, 3) = offset.x, m.at(1, 3) = offset.y, m.at(2, 3) = offset.z;
    return m;
}

const AnimationController* controller_of(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* a = p->get<AnimationController>()) return a;
    return nullptr;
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
    m.offset = {0, s.height * 0.5f, 0};
    m.material = s.material;
    add_mesh(out, world, m);
}

}  // namespace

Vec3 SceneCollector::arrival_offset(const SceneObject& o, float dt, bool& shown) {
    Vec3 off;
    if (auto* f = const_cast<SceneObject&>(o).get<FlyOver>()) {
        f->age = f->seen == 0 || f->seen + 1 != frame_ ? 0 : f->age + dt;
        f->seen = frame_;
        if (f->age >= f->seconds) shown = false;
        // -1 .. 1 through the flight (`distance` off at its start and its end), 0 over its
        // place; cubed, it slows down over the drop.
        const float span = f->age < f->arrive ? f->arrive : f->seconds - f->arrive;
        const float u = std::clamp((f->age - f->arrive) / std::max(span, 0.01f), -1.0f, 1.0f);
        off = off + o.forward() * (f->distance * u * u * u) + Vec3{0, f->height, 0};
    }
    if (auto* d = const_cast<SceneObject&>(o).get<DropIn>()) {
        d->age = d->seen == 0 || d->seen + 1 != frame_ ? 0 : d->age + dt;
        d->seen = frame_;
        if (d->age < d->delay) shown = false;
        const float s = std::clamp((d->age - d->delay) / d->fall, 0.0f, 1.0f);
        off.y += d->height * (1 - s * s);
    }
    return off;
}

ModelLibrary& SceneCollector::models() {
    if (!library_) library_ = std::make_shared<ModelLibrary>();
    return *library_;
}

void SceneCollector::add_model(FrameScene& out, const SceneObject& o, const Model& m,
                               const Mat4& world, float rim, float dt, bool preview,
                               const Model* shown) {
    ModelInstance mi;
    mi.model = shown ? shown : &m;
    mi.world = world;
    mi.rim = rim;
    mi.object = &o;
    if (m.skinned()) {
        const AnimationController* a = controller_of(o);
        Animated& st = animators_[&o];
        st.seen = frame_;
        const std::string rig = a && !preview ? a->rig : std::string("preview");
        st.animator.update(m, clips_.find(m.name, rig), preview ? nullptr : a, dt);
        mi.clip = st.animator.clip();
        mi.joint_base = static_cast<int>(out.joints.size());
        std::vector<Mat4> skin;
        st.animator.pose(m, skin);
        out.joints.insert(out.joints.end(), skin.begin(), skin.end());
    }
    (preview ? out.previews : out.models).push_back(mi);
}

size_t FrameScene::instance_count() const {
    size_t n = models.size();
    for (auto& v : instances) n += v.size();
    return n;
}

void SceneCollector::collect(Scene& scene, float dt, float aspect, FrameScene& out, float lead) {
    if (scene_ != &scene) animators_.clear(), scene_ = &scene;
    if (!clips_read_) {
        clips_read_ = true;
        std::string error;
        if (!clips_.load(models().folder() + "/clips.json", error))
            report_error("models: " + error);
    }
    ++frame_;
    preview_turn_ = std::fmod(preview_turn_ + dt * 40, 360.0f);
    SpritePool pool = std::move(out.sprites);
    out = FrameScene{};
    out.sprites = std::move(pool);
    out.sprites.clear();
    shakers_.clear();
    const Camera* best = nullptr;
    const AnimationController* cam_anim = nullptr;
    const CameraMotion* motion = nullptr;
    bool moon_set = false;
    struct Candidate {
        PointLight light;
        float key;
    };
    std::vector<Candidate> lights;
    std::vector<const SceneObject*> figures;

    lead_.clear();
    hidden_.clear();
    auto ahead = [&](const SceneObject* o) {
        auto it = lead_.find(o);
        return it == lead_.end() ? Vec3{} : it->second;
    };
    for (SceneObject* o : scene.live_objects()) {
        if (!o->active_in_hierarchy()) continue;
        // Parents come before their children: a child is drawn where its parent is drawn.
        bool drawn = !(o->parent() && hidden_.count(o->parent()));
        if (drawn) {
            Vec3 off = o->parent() ? ahead(o->parent()) : Vec3{};
            if (lead > 0)
                if (auto* body = o->get<RigidBody>(); body && !body->is_kinematic())
                    off = body->velocity() * lead;
            bool shown = true;
            off = off + arrival_offset(*o, dt, shown);
            drawn = shown;
            if (off.x != 0 || off.y != 0 || off.z != 0) lead_[o] = off;
        }
        if (!drawn) hidden_.insert(o);
        if (auto* ov = o->get<ScreenOverlay>()) {
            if (ov->effect == ScreenEffect::NightVision) out.night_vision = true;
            if (ov->effect == ScreenEffect::Scope) out.sniper_scope = true;
        }
        if (auto* m = o->get<RadarMarker>())
            out.enemies.push_back({o->position() + ahead(o), m->color, m->safe_color});
        if (auto* fl = o->get<ScreenFlash>(); fl && !fl->trigger.empty())
            if (const AnimationController* a = controller_of(*o))
                out.hit_flash =
                    std::max(out.hit_flash, 1 - a->since_trigger(fl->trigger) / fl->seconds);
        if (auto* c = o->get<Camera>(); c && c->enabled && (!best || c->depth > best->depth))
            best = c;
        // Effects age from the frame their object shows (again, for pooled objects); a glowing
        // effect's light fades with it.
        float glow = -1;
        for (const auto& comp : o->components()) {
            auto* e = dynamic_cast<ParticleEffect*>(comp.get());
            if (!e || !drawn) continue;
            const bool fresh = e->seen == 0 || e->seen + 1 != frame_;
            e->age = fresh ? 0 : e->age + dt;
            e->seen = frame_;
            if (fresh) e->seed = ++next_seed_;
            if (fresh && e->kind == ParticleKind::Debris)
                settle_debris(*e, o->position() + ahead(o), still_ground(scene.physics()));
            auto* body = o->get<RigidBody>();
            const float b = emit_sprites(*e, o->position() + ahead(o), o->rotation(),
                                         body ? body->velocity() : Vec3{}, out.sprites);
            if (e->kind == ParticleKind::Flash || e->kind == ParticleKind::Fireball ||
                e->kind == ParticleKind::Sparks)
                glow = std::max(glow, b);
            if (e->shake > 0) shakers_.push_back({o->position(), e});
        }
        if (auto* l = o->get<Light>(); drawn && l && l->enabled && l->intensity > 0 && glow != 0) {
            const float k = l->intensity * (glow < 0 ? 1 : glow);
            Color c{l->color.r * k, l->color.g * k, l->color.b * k, 1};
            if (l->kind == LightKind::Directional) {
                if (!moon_set) out.moon_dir = o->forward(), out.moon_color = c, moon_set = true;
            } else {
                lights.push_back({{o->position() + ahead(o), l->range, c}, 0});
            }
        }
        auto* mesh = o->get<MeshRenderer>();
        auto* skin = o->get<SkinnedMesh>();
        if (drawn && ((mesh && mesh->visible) || (skin && skin->visible))) figures.push_back(o);
    }

    if (best) {
        const SceneObject& co = best->object();
        out.has_camera = true;
        out.eye = co.position() + ahead(&co);
        out.rotation = co.rotation();
        out.fov = best->field_of_view;
        out.near_clip = best->near_clip;
        out.far_clip = best->far_clip;
        for (const SceneObject* p = &co; p && !motion; p = p->parent())
            motion = p->get<CameraMotion>();
        cam_anim = controller_of(co);
    }
    // The camera's own motion: a bob while walking, a shake when stunned.
    if (cam_anim && motion) {
        bool run = !motion->run.empty() && cam_anim->get_bool(motion->run);
        bool move = (!motion->walk.empty() && cam_anim->get_bool(motion->walk)) || run;
        bob_phase_ += dt * (run ? 2.6f : 1.8f);
        float amp = move ? (run ? 0.05f : 0.025f) : 0.0f;
        out.eye.y += amp * std::sin(2 * kPi * bob_phase_ * 2);
        float stun = motion->shake.empty() ? 1e9f : cam_anim->since_trigger(motion->shake);
        if (stun < 0.6f) {
            float k = 4.0f * (1 - stun / 0.6f) * shake_scale;
            out.rotation = out.rotation *
                           Quat::euler(Vec3{k * std::sin(stun * 61), k * std::sin(stun * 47 + 1),
                                            k * 0.5f * std::sin(stun * 53)});
        }
    }
    // Explosions shake the view by how near they are.
    for (const Shaker& sh : shakers_)
        out.shake = std::max(out.shake, shake_strength(*sh.effect, distance(sh.position, out.eye)));
    if (out.shake > 0) {
        const float k = 3.5f * out.shake * shake_scale, t = frame_ * 0.37f;
        out.rotation =
            out.rotation * Quat::euler(Vec3{k * std::sin(t * 7.1f), k * std::sin(t * 5.3f + 1),
                                            k * 0.4f * std::sin(t * 6.7f + 2)});
    }
    out.view_proj = perspective(out.fov, aspect, out.near_clip, out.far_clip) *
                    view_matrix(out.eye, out.rotation);

    for (auto& c : lights) c.key = distance(c.light.position, out.eye) - c.light.range;
    std::sort(lights.begin(), lights.end(),
              [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    for (size_t i = 0; i < lights.size() && i < static_cast<size_t>(kMaxPointLights); ++i)
        out.lights.push_back(lights[i].light);

    ModelLibrary& lib = models();
    for (const SceneObject* o : figures) {
        Mat4 world = pose_matrix(o->position() + ahead(o), o->rotation(), o->lossy_scale());
        if (auto* m = o->get<MeshRenderer>(); m && m->visible) {
            if (auto* water = o->get<Water>())
                out.water.push_back(water_surface(world, o->position() + ahead(o), *m, *water));
            else if (const Model* model = m->model.empty() ? nullptr : lib.get(m->model))
                add_model(out, *o, *model, world * pose_matrix(m->offset, Quat{}), 0, dt);
            else
                add_mesh(out, world, *m);
        }
        auto* skin = o->get<SkinnedMesh>();
        if (!skin || !skin->visible) continue;
        const std::string* name = &skin->mesh;
        if (!skin->variants.empty()) {
            Animated& st = animators_[o];
            if (st.variant < 0) st.variant = next_variant_++;
            name = &skin->variants[static_cast<size_t>(st.variant) % skin->variants.size()];
        }
        if (const Model* model = lib.get(*name)) {
            // Figures stand at the height the scene gives them, unless they keep their own size.
            const float tall = model->bounds_max.y - std::min(model->bounds_min.y, 0.0f);
            const float k = !skin->fit_height || tall < 0.1f ? 1.0f : skin->height / tall;
            if (o->get<UiRect>()) {
                add_model(out, *o, *model,
                          pose_matrix({}, Quat::euler(0, preview_turn_, 0), {k, k, k}), 0, dt,
                          true);
                continue;
            }
            const Vec3 at = o->position() + ahead(o);
            const Model* far = distance(at, out.eye) > lod_distance ? lib.lod_of(*model) : nullptr;
            add_model(out, *o, *model, world * pose_matrix({}, Quat{}, {k, k, k}), skin->rim, dt,
                      false, far);
            continue;
        }
        add_placeholder(out, world, *skin);
    }
    for (auto it = animators_.begin(); it != animators_.end();)
        it = it->second.seen == frame_ ? std::next(it) : animators_.erase(it);
    out.hit_flash = std::clamp(out.hit_flash, 0.0f, 1.0f);
}

}  // namespace zd::gfx

// Colliders: shape parameters carried by a scene object. Changes only mark the collider; the
// world rebuilds its Bullet side before the next step or query.
#include "platform/physics/physics_internal.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace zd {

Collider::Collider() = default;

Collider::~Collider() {
    if (internal_ && internal_->world && *internal_->world_alive) internal_->world->forget(*this);
}

Collider& Collider::add_box(SceneObject& o, Vec3 size, Vec3 center) {
    Collider& c = o.add<Collider>();
    c.shape_ = ColliderShape::Box;
    c.size_ = size;
    c.center_ = center;
    c.changed();
    return c;
}

Collider& Collider::add_sphere(SceneObject& o, float radius, Vec3 center) {
    Collider& c = o.add<Collider>();
    c.shape_ = ColliderShape::Sphere;
    c.radius_ = radius;
    c.center_ = center;
    c.changed();
    return c;
}

Collider& Collider::add_capsule(SceneObject& o, float radius, float height, Vec3 center) {
    Collider& c = o.add<Collider>();
    c.shape_ = ColliderShape::Capsule;
    c.radius_ = radius;
    c.height_ = height;
    c.center_ = center;
    c.changed();
    return c;
}

void Collider::set_size(Vec3 s) {
    if (s == size_) return;
    size_ = s;
    changed();
}

void Collider::set_radius(float r) {
    if (r == radius_) return;
    radius_ = r;
    changed();
}

void Collider::set_height(float h) {
    if (h == height_) return;
    height_ = h;
    changed();
}

void Collider::set_center(Vec3 c) {
    if (c == center_) return;
    center_ = c;
    changed();
}

void Collider::set_trigger(bool t) {
    if (t == trigger_) return;
    trigger_ = t;
    changed();
}

void Collider::set_enabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    changed();
}

void Collider::changed() {
    if (!internal_) return;
    internal_->dirty = true;
    if (internal_->world && *internal_->world_alive) internal_->world->queue(*this);
}

void Collider::on_attach() {
    object().scene().physics().add(*this);
}

void Collider::on_detach() {
    if (internal_ && internal_->world && *internal_->world_alive)
        internal_->world->owner.remove(*this);
}

// Out of the world and back with a new serial: after every collider made before.
void Collider::on_renewed() {
    if (!internal_ || !internal_->world || !*internal_->world_alive) return;
    PhysicsWorld& w = internal_->world->owner;
    w.remove(*this);
    internal_->id = 0;
    w.add(*this);
}

// Leaving takes effect at once, so that off and on again before the next step still ends the
// collider's contacts; coming back is picked up before the next step or query.
void Collider::on_active_changed(bool active) {
    if (!active && internal_ && internal_->world && *internal_->world_alive)
        internal_->world->leave(*this);
    changed();
}

// A solid collider of a body is where its body is, and the body (on the same object) hears of the
// move itself: its sync pushes the pose and rebuilds it, colliders too, if the scale changed. A
// move never changes how such a collider stands. Everything else is looked at on the next sync.
void Collider::on_pose_changed() {
    if (!internal_ || !internal_->world || !*internal_->world_alive) return;
    if (internal_->mode == Internal::Mode::InBody && internal_->body) return;
    internal_->world->queue(*this);
}

}  // namespace zd
